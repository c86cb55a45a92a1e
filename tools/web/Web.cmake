# The browser build (emcmake cmake, from tools/web/build.sh): stand-ins for
# the packages that CMakeLists.txt finds on a desktop, and the page that
# carries the game. SDL2, SDL2_mixer, Bullet and FreeType come built for the
# browser from CURBSIDE_WEB_PREFIX (tools/web/deps.sh); the header-only libraries
# are Debian's, reached through links to their folders only, since the rest
# of /usr/include is the desktop's C library.
set(CURBSIDE_WEB_PREFIX "" CACHE PATH "Where tools/web/deps.sh installed SDL2, SDL2_mixer, Bullet and FreeType")
if(NOT EXISTS ${CURBSIDE_WEB_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "CURBSIDE_WEB_PREFIX must name the folder tools/web/deps.sh built")
endif()
set(CURBSIDE_TESTS OFF CACHE BOOL "" FORCE)
set(CURBSIDE_BENCH OFF CACHE BOOL "" FORCE)

# Components register themselves from static initialisers, so the layers'
# archives are linked whole; CMake knows how only for desktop platforms.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# Emscripten's default build aborts on any throw; faults are exceptions.
add_compile_options(-fwasm-exceptions)
# Warnings of clang that the desktop's g++ does not have: typeid of a call's
# result (the call is meant to run), a private field no code reads yet,
# Bullet's own class/struct mix, and the <coroutine> stand-in below.
add_compile_options(-Wno-potentially-evaluated-expression -Wno-unused-private-field -Wno-mismatched-tags
                    -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)
# Headers the browser's toolchain lacks (<coroutine> of libc++ 13, libepoxy).
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/include)

set(web_headers ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${web_headers})
foreach(folder nlohmann glm CLI stb)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing: run tools/install-deps.sh")
  endif()
  file(CREATE_LINK /usr/include/${folder} ${web_headers}/${folder} SYMBOLIC)
endforeach()

function(curbside_web_headers name)
  add_library(${name} INTERFACE IMPORTED)
  target_include_directories(${name} SYSTEM INTERFACE ${ARGN})
endfunction()
curbside_web_headers(nlohmann_json::nlohmann_json ${web_headers})
curbside_web_headers(glm::glm ${web_headers})
curbside_web_headers(CLI11::CLI11 ${web_headers})
curbside_web_headers(PkgConfig::STB ${web_headers}/stb)
curbside_web_headers(PkgConfig::FONTCONFIG)  # the two faces come packed with the page
curbside_web_headers(PkgConfig::ALSA)  # the browser plays through Web Audio
add_library(PkgConfig::FREETYPE INTERFACE IMPORTED)
target_include_directories(PkgConfig::FREETYPE INTERFACE ${CURBSIDE_WEB_PREFIX}/include/freetype2)
target_link_libraries(PkgConfig::FREETYPE INTERFACE ${CURBSIDE_WEB_PREFIX}/lib/libfreetype.a)
add_library(Threads::Threads INTERFACE IMPORTED)  # the game runs on one thread

set(BULLET_INCLUDE_DIRS ${CURBSIDE_WEB_PREFIX}/include/bullet)
# By path: emcc turns -lNAME of a library it has a port of into that port.
set(BULLET_LIBRARIES ${CURBSIDE_WEB_PREFIX}/lib/libBulletDynamics.a ${CURBSIDE_WEB_PREFIX}/lib/libBulletCollision.a
    ${CURBSIDE_WEB_PREFIX}/lib/libLinearMath.a)
# Not a system folder: it must come before emscripten's own SDL headers.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE ${CURBSIDE_WEB_PREFIX}/include/SDL2)
target_link_libraries(PkgConfig::SDL2 INTERFACE ${CURBSIDE_WEB_PREFIX}/lib/libSDL2_mixer.a
                      ${CURBSIDE_WEB_PREFIX}/lib/libSDL2.a)

# The page: curbside.html with curbside.js, curbside.wasm and curbside.data
# (content/ at /content, the two DejaVu faces at /fonts, both made smaller
# first by tools/web/pack.py: minified JSON, Ogg sounds, fewer colours,
# subset fonts), then tools/web/site.py beside them: the manifest, the
# icons, the service worker and the precompressed copies. Saves live in the
# page's IndexedDB, mounted at /data (src/app/web/saves.js).
function(curbside_web_page target)
  set(web ${CMAKE_SOURCE_DIR}/src/app/web)
  set(tools ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  set(fonts /usr/share/fonts/truetype/dejavu)
  foreach(face DejaVuSans.ttf DejaVuSans-Bold.ttf)
    if(NOT EXISTS ${fonts}/${face})
      message(FATAL_ERROR "${fonts}/${face} is missing: run tools/install-deps.sh")
    endif()
  endforeach()
  # Debian's Python, which has the fontTools and brotli of tools/install-deps.sh web.
  find_program(CURBSIDE_DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
  set(package ${CMAKE_BINARY_DIR}/package)
  file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
  # The characters the fonts keep come from the game's source as well.
  file(GLOB_RECURSE source_texts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
  add_custom_command(OUTPUT ${package}/packed
    COMMAND ${CURBSIDE_DEBIAN_PYTHON} ${tools}/pack.py ${CMAKE_SOURCE_DIR}/content ${fonts} ${package}
    COMMAND ${CMAKE_COMMAND} -E touch ${package}/packed
    DEPENDS ${tools}/pack.py ${content_files} ${source_texts}
    COMMENT "Packing the content for the browser" VERBATIM)
  add_custom_target(${target}_package DEPENDS ${package}/packed)
  add_dependencies(${target} ${target}_package)

  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  target_link_options(${target} PRIVATE
    -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sENVIRONMENT=web
    # Runtime functions that SDL's own JavaScript calls (a port of SDL would
    # ask for them itself) and the environment that saves.js sets; in a
    # file, as a "$" on the command line would meet the shell.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${tools}/library-functions.txt
    "-sEXPORTED_RUNTIME_METHODS=[FS]"
    -lidbfs.js
    -sMINIFY_HTML=0
    "SHELL:--shell-file ${web}/shell.html"
    "SHELL:--pre-js ${web}/saves.js"
    "SHELL:--pre-js ${web}/sensors.js"
    "SHELL:--js-library ${web}/pixel_ratio.js"
    "SHELL:--preload-file ${package}/content@/content"
    "SHELL:--preload-file ${package}/fonts@/fonts")
  # The page is relinked when its shell, its scripts or the package change.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/shell.html ${web}/saves.js ${web}/sensors.js
               ${web}/pixel_ratio.js ${tools}/library-functions.txt ${package}/packed)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CURBSIDE_DEBIAN_PYTHON} ${tools}/site.py ${CMAKE_BINARY_DIR}
    COMMENT "Writing the service worker, the manifest and the precompressed files" VERBATIM)
endfunction()

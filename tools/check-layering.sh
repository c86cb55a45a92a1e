#!/usr/bin/env bash
# The layer boundary where the compiler cannot see it. The build gives each
# layer only its own include roots (platform <- game <- app, CMakeLists.txt),
# so a platform file naming a game header, or a game file naming an app
# header, fails to compile. Two ways round that remain, and are checked here:
#  - an include path with a ".." part, or an absolute one, reaches any folder;
#  - the SDL, GL, GLES, EGL and epoxy headers are system headers, found from
#    everywhere: only src/app (and its tests) may include them.
# One include rule of another kind lives here too, since it is checked the
# same way: a game or platform header includes nlohmann/json_fwd.hpp, never
# the whole library (tens of thousands of lines in every file that includes
# it), except Json.h, the reader that the few parsing files include.
set -u
root=${1:-.}
cd "$root" || exit 2
bad=0
sources=(--include='*.h' --include='*.hpp' --include='*.cpp')
if grep -rnE '^\s*#\s*include\s*[<"](/|([^>"]*/)?\.\.(/|[>"]))' "${sources[@]}" src tests bench; then
  echo "include paths are named from an include root: no '..' parts, no absolute paths"; bad=1
fi
if grep -rnE '^\s*#\s*include\s*[<"](SDL|GL/|GLES[0-9]*/|EGL/|KHR/|epoxy/)' "${sources[@]}" src tests |
  grep -vE '^(src|tests)/app/'; then
  echo "only src/app may include SDL or GL"; bad=1
fi
if grep -rnE '^\s*#\s*include\s*[<"]nlohmann/json\.hpp' --include='*.h' src |
  grep -v '^src/platform/core/Json\.h:'; then
  echo "a header in src includes the whole JSON library: it takes nlohmann/json_fwd.hpp, the .cpp the rest"; bad=1
fi
exit $bad

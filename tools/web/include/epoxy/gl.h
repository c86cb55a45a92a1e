// The browser build's <epoxy/gl.h>: WebGL 2 is OpenGL ES 3.0, whose
// functions emscripten links directly, so there is nothing to load. The
// desktop build uses the real libepoxy.
#pragma once
#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() { return false; }
inline int epoxy_gl_version() { return 30; }

// Desktop calls the renderer makes, in WebGL 2's terms.
inline bool epoxy_has_gl_extension(const char*) { return false; }  // no fragment counts in the browser

inline void glMultiDrawElements(GLenum mode, const GLsizei* counts, GLenum type, const void* const* offsets,
                                GLsizei draws) {
  for (GLsizei i = 0; i < draws; ++i) glDrawElements(mode, counts[i], type, offsets[i]);
}

#ifndef GL_SAMPLES_PASSED
#define GL_SAMPLES_PASSED 0x8914
#endif
#ifndef GL_FRAGMENT_SHADER_INVOCATIONS_ARB
#define GL_FRAGMENT_SHADER_INVOCATIONS_ARB 0x82F4
#endif
inline void glGetQueryObjectui64v(GLuint query, GLenum name, GLuint64* value) {
  GLuint narrow = 0;
  glGetQueryObjectuiv(query, name, &narrow);
  *value = narrow;
}

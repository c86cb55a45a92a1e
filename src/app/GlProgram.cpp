/*
 * Builds a GL program from a vertex and a fragment source and looks up its uniforms by name.
 * build() sends both sources through compile(), which puts the version header in front, then links
 * the two and takes the program over once linking has succeeded. location() and the set()
 * overloads build on that program, and set() writes to whichever program is current, so use() has
 * to come first.
 */
#include "app/GlProgram.h"

#include <algorithm>
#include <vector>

#include "platform/core/Log.h"

namespace curbside::app {

namespace {

const char* version_header() {
  return epoxy_is_desktop_gl() ? "#version 330 core\n"
                               : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

// The compiler's or linker's message for a shader or a program.
template <class GetIv, class GetLog>
std::string info_log(GLuint object, GetIv get_iv, GetLog get_log) {
  GLint length = 0;
  get_iv(object, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed char, so an object with no log gives an empty string instead of a read
  // past the end.
  std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
  get_log(object, length, nullptr, log.data());
  return log.data();
}

GLuint compile(const std::string& name, GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  const char* parts[] = {version_header(), source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    platform::log_error("shader " + name + (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                        " does not compile: " + info_log(shader, glGetShaderiv, glGetShaderInfoLog));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (program_) glDeleteProgram(program_);
}

bool GlProgram::build(const std::string& name, const char* vertex, const char* fragment) {
  const GLuint vs = compile(name, GL_VERTEX_SHADER, vertex);
  const GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragment);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  const GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Deleting an attached shader just marks it; GL frees it when the program goes, so this holds
  // whether the link worked or not.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    platform::log_error("shader " + name + " does not link: " + info_log(p, glGetProgramiv, glGetProgramInfoLog));
    glDeleteProgram(p);
    return false;
  }
  program_ = p;
  // Locations belong to one linked program and mean nothing for the next.
  locations_.clear();
  return true;
}

GLint GlProgram::location(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  // An unknown name gives -1, which is cached too; glUniform calls ignore -1.
  const GLint loc = glGetUniformLocation(program_, uniform);
  locations_.emplace(uniform, loc);
  return loc;
}

}  // namespace curbside::app

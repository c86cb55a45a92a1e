#pragma once
// One linked GL shader program with its uniforms found by name. Shader
// sources are written in the common subset of GLSL 3.30 core and GLSL ES
// 3.00; the version line (and ES precision) is put in front here, so the same
// sources can serve a phone later.
#include <string>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace curbside::app {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; on failure logs the compiler's message and returns false.
  bool build(const std::string& name, const char* vertex, const char* fragment);
  bool ready() const { return program_ != 0; }
  void use() const { glUseProgram(program_); }

  GLint location(const char* uniform);
  void set(const char* u, int v) { glUniform1i(location(u), v); }
  void set(const char* u, float v) { glUniform1f(location(u), v); }
  void set(const char* u, const glm::vec2& v) { glUniform2fv(location(u), 1, &v[0]); }
  void set(const char* u, const glm::vec3& v) { glUniform3fv(location(u), 1, &v[0]); }
  void set(const char* u, const glm::vec4& v) { glUniform4fv(location(u), 1, &v[0]); }
  void set(const char* u, const glm::mat3& m) { glUniformMatrix3fv(location(u), 1, GL_FALSE, &m[0][0]); }
  void set(const char* u, const glm::mat4& m) { glUniformMatrix4fv(location(u), 1, GL_FALSE, &m[0][0]); }

 private:
  GLuint program_ = 0;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace curbside::app

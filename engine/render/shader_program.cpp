/*
 * Turns a vertex and a fragment source into a linked GL program. Build() compiles both stages,
 * links them and stores the program's id with the generation of the context it was made in;
 * Uniform() and Use() then work on that id, so Build() must succeed first.
 */
#include "engine/render/shader_program.h"

#include <vector>

#include "engine/render/gl.h"

namespace engine {
namespace {

GLuint Compile(GLenum kind, const std::string& source, std::string& log) {
  GLuint s = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so that a driver reporting no log still gives a valid empty
    // string.
    std::vector<char> buffer(static_cast<size_t>(length > 0 ? length : 1));
    glGetShaderInfoLog(s, static_cast<GLsizei>(buffer.size()), nullptr, buffer.data());
    log = buffer.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  // Once the context has been replaced, the id may name something else there, so it is left alone.
  if (id_ != 0 && generation_ == gl::ContextGeneration()) glDeleteProgram(id_);
}

bool ShaderProgram::Build(const std::string& label, const char* vertex, const char* fragment,
                          const std::string& defines, std::string* error) {
  // GLSL wants #version ahead of any other code, so the sources must not carry their own.
  const std::string head = "#version 330 core\n" + defines;
  std::string log;
  GLuint vs = Compile(GL_VERTEX_SHADER, head + vertex, log);
  if (vs == 0) {
    if (error) *error = label + " vertex shader: " + log;
    return false;
  }
  GLuint fs = Compile(GL_FRAGMENT_SHADER, head + fragment, log);
  if (fs == 0) {
    glDeleteShader(vs);
    if (error) *error = label + " fragment shader: " + log;
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are just marked here; GL frees them with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buffer[2048] = {0};
    glGetProgramInfoLog(p, sizeof buffer, nullptr, buffer);
    glDeleteProgram(p);
    if (error) *error = label + " link: " + buffer;
    return false;
  }
  id_ = p;
  generation_ = gl::ContextGeneration();
  return true;
}

int ShaderProgram::Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

void ShaderProgram::Use() const { glUseProgram(id_); }

}  // namespace engine

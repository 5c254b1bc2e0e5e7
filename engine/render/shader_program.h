#pragma once
// Compiling and linking one GLSL program. The "#version 330 core" line and
// any defines are put in front of the sources here.

#include <cstdint>
#include <string>

namespace engine {

class ShaderProgram {
public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // False with the compiler's or linker's log in `error`.
  bool Build(const std::string& label, const char* vertex, const char* fragment, const std::string& defines,
             std::string* error);
  uint32_t id() const { return id_; }
  // -1 when the program has no such (active) uniform.
  int Uniform(const char* name) const;
  void Use() const;

private:
  uint32_t id_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace engine

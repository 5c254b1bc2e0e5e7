#pragma once
// A reference to an object template (a file under data/templates/), as held
// by editor fields. Instantiate it through Engine::Instantiate.

#include <memory>
#include <string>

namespace engine {

struct TemplateData;

class TemplateRef {
public:
  TemplateRef() = default;
  explicit TemplateRef(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  bool empty() const { return name_.empty(); }
  explicit operator bool() const { return !name_.empty(); }
  friend bool operator==(const TemplateRef& a, const TemplateRef& b) { return a.name_ == b.name_; }

private:
  std::string name_;
};

}  // namespace engine

#pragma once
// A parsed template file, shared by every instance made from it.

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

struct TemplateData {
  std::string name;
  std::string file;
  nlohmann::json object;  // the root object's description
};

}  // namespace engine

/*
 * Turns text, or a whole file, into a JSON document and checks a parsed document's kind and
 * version. The file reader loads everything into memory and hands it to the text parser with the
 * path as label, so a syntax error names its file. Both report failure through an empty result and
 * `error`; the format check instead logs the first problem it meets and stops.
 */
#include "engine/core/json_file.h"

#include <fstream>
#include <sstream>

#include "engine/base/log.h"

namespace engine {

std::optional<Json> ParseJsonText(std::string_view text, const std::string& label, std::string& error) {
  try {
    // Comments are allowed: data files are written by hand.
    return Json::parse(text.begin(), text.end(), nullptr, true, true);
  } catch (const Json::parse_error& e) {
    // The library's message already says where ("at line 3, column 5").
    error = label + ": " + e.what();
    return std::nullopt;
  }
}

std::optional<Json> ReadJsonFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open the file";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file leaves `in.bad()` false; the parser then rejects the empty text as a syntax
  // error.
  if (in.bad()) {
    error = path + ": cannot read the file";
    return std::nullopt;
  }
  return ParseJsonText(text.str(), path, error);
}

bool CheckFormat(const Json& doc, std::string_view format, int maxVersion, const std::string& file) {
  if (!doc.is_object()) {
    Log::Error(file + ": expected a JSON object at the top");
    return false;
  }
  auto f = doc.find("format");
  if (f == doc.end() || !f->is_string() || f->get<std::string>() != format) {
    Log::Error(file + ": not a " + std::string(format) + " file (its \"format\" must be \"" + std::string(format) +
               "\")");
    return false;
  }
  auto v = doc.find("version");
  // A version of 1.0 is refused, since a JSON number with a decimal point parses as floating
  // point.
  if (v == doc.end() || !v->is_number_integer()) {
    Log::Error(file + ": field 'version': missing or not a number");
    return false;
  }
  if (v->get<int>() < 1 || v->get<int>() > maxVersion) {
    Log::Error(file + ": field 'version': version " + std::to_string(v->get<int>()) +
               " is not one this game can read (up to " + std::to_string(maxVersion) + ")");
    return false;
  }
  return true;
}

}  // namespace engine

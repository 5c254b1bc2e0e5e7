#include "engine/core/json_file.h"

#include <fstream>
#include <sstream>

#include "engine/base/log.h"

namespace engine {

namespace {

// Lists and objects nest at most this deep. The shipped files stay under 12;
// anything deeper is a broken file, and the code that walks a document
// (templates inside templates, records inside lists) must not run out of
// stack on it.
constexpr int kMaxDepth = 64;

struct TooDeep {};

}  // namespace

std::optional<Json> ParseJsonText(std::string_view text, const std::string& label, std::string& error) {
  auto limitDepth = [](int depth, Json::parse_event_t event, Json&) {
    if (depth > kMaxDepth && (event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start)) {
      throw TooDeep{};
    }
    return true;
  };
  try {
    // Comments are allowed: data files are written by hand.
    return Json::parse(text.begin(), text.end(), limitDepth, true, true);
  } catch (const Json::parse_error& e) {
    // The library's message already says where ("at line 3, column 5").
    error = label + ": " + e.what();
  } catch (const Json::out_of_range& e) {
    // A number beyond what a double holds (1e400).
    error = label + ": a number is out of range (" + e.what() + ")";
  } catch (const Json::exception& e) {
    error = label + ": " + e.what();
  } catch (const TooDeep&) {
    error = label + ": lists and objects nest deeper than " + std::to_string(kMaxDepth) + " levels";
  }
  return std::nullopt;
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
  if (v == doc.end() || !v->is_number_integer()) {
    Log::Error(file + ": field 'version': missing or not a number");
    return false;
  }
  // Read wide, so that 4294967297 is not taken for 1.
  const long long version = v->is_number_unsigned() && v->get<unsigned long long>() > 1000000 ? -1 : v->get<long long>();
  if (version < 1 || version > maxVersion) {
    Log::Error(file + ": field 'version': version " + v->dump() +
               " is not one this game can read (up to " + std::to_string(maxVersion) + ")");
    return false;
  }
  return true;
}

}  // namespace engine

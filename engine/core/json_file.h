#pragma once
// Reading the game's JSON data files. Every file carries its kind and a
// format version: {"format": "scene", "version": 1, ...}.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::json;

// The parsed file, or nothing with `error` saying why (missing, unreadable,
// or a syntax error with its line and column).
std::optional<Json> ReadJsonFile(const std::string& path, std::string& error);
std::optional<Json> ParseJsonText(std::string_view text, const std::string& label, std::string& error);

// Logs and returns false unless the document is an object of that format
// with a version we can read.
bool CheckFormat(const Json& doc, std::string_view format, int maxVersion, const std::string& file);

}  // namespace engine

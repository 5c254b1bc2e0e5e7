// Reads and checks the city description (data/city/city.json).

#include "career/city/city_config.h"

#include <algorithm>
#include <set>
#include <type_traits>

#include "engine/core/json_file.h"

namespace {

using Json = nlohmann::json;

// A number of the file within lo..hi; a missing key keeps `out` as it is.
template <class T>
bool ReadInRange(const Json& doc, const char* key, T& out, T lo, T hi, std::string& error) {
  auto it = doc.find(key);
  if (it == doc.end()) return true;
  const bool whole = std::is_integral_v<T>;
  // The integer test also accepts unsigned values. A whole-number field refuses 2.0, while a float
  // field takes both 60 and 60.5.
  if (whole ? !it->is_number_integer() : !it->is_number()) {
    error = std::string("'") + key + (whole ? "' must be a whole number" : "' must be a number");
    return false;
  }
  // Compared before any conversion: a huge number must not wrap into range.
  const double v = it->is_number_unsigned() ? static_cast<double>(it->get<unsigned long long>())
                   : it->is_number_integer() ? static_cast<double>(it->get<long long>())
                                             : it->get<double>();
  // Both ends are allowed. Written as a negated "inside" test so that a NaN, for which both
  // comparisons are false, is refused too.
  if (!(v >= static_cast<double>(lo) && v <= static_cast<double>(hi))) {
    error = std::string("'") + key + "' is " + it->dump() + ", outside " + std::to_string(lo) + ".." +
            std::to_string(hi);
    return false;
  }
  // Reached only with a value in range, so the cast can't overflow; on the error paths out keeps
  // its former value.
  out = static_cast<T>(v);
  return true;
}

bool ReadNumber(const Json& doc, const char* key, float& out, float lo, float hi, std::string& error) {
  return ReadInRange(doc, key, out, lo, hi, error);
}

bool ReadInt(const Json& doc, const char* key, int& out, int lo, int hi, std::string& error) {
  return ReadInRange(doc, key, out, lo, hi, error);
}

// Two small whole numbers (grid cells: any value past 1000 is nonsense).
bool ReadCell(const Json& j, int& x, int& z) {
  // Exactly two whole numbers; [3.0, 2] is refused because 3.0 is stored as a floating-point
  // number.
  if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer()) return false;
  for (const Json& v : j) {
    // Unsigned values are compared as unsigned, since a huge one read as signed could turn
    // negative and slip past. Small negatives pass here and are left to the callers, which know
    // the real limits and can word the error better.
    if (v.is_number_unsigned() ? v.get<unsigned long long>() > 1000 : (v.get<long long>() < -1000 || v.get<long long>() > 1000)) {
      return false;
    }
  }
  x = static_cast<int>(j[0].get<long long>());
  z = static_cast<int>(j[1].get<long long>());
  return true;
}

// A text field; a missing one reads as `fallback`, any other type is an error.
bool ReadText(const Json& j, const char* key, std::string& out, const std::string& fallback) {
  auto it = j.find(key);
  if (it == j.end()) {
    out = fallback;
    return true;
  }
  // A key that is present but null is an error as well, not a request for the fallback.
  if (!it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

// Matches exact lower-case words; out is written only on a match.
bool ParseSide(const std::string& s, CitySide& out) {
  static const std::pair<const char*, CitySide> names[] = {
      {"north", CitySide::North}, {"east", CitySide::East}, {"south", CitySide::South}, {"west", CitySide::West}};
  for (const auto& [name, side] : names) {
    if (s == name) {
      out = side;
      return true;
    }
  }
  return false;
}

}  // namespace

const std::vector<std::string>& CityConfig::LandmarkKinds() {
  // BuildLandmark has a branch for each of these except "parking", which takes its final else. A
  // kind added here without a branch there would be drawn as a car park.
  static const std::vector<std::string> kinds = {"depot", "fire_station", "hospital", "helipad",
                                                 "market", "school",       "park",     "parking"};
  return kinds;
}

// Checks run from the header to the sizes to the landmarks, because a landmark's cell is tested
// against the grid read before it. The first fault ends the reading, so error describes one
// problem at a time.
std::optional<CityConfig> CityConfig::FromJson(const Json& doc, std::string& error) {
  if (!doc.is_object()) {
    error = "expected a JSON object at the top";
    return std::nullopt;
  }
  std::string format;
  // The empty fallback makes a missing "format" fail the comparison, so both cases give the same
  // message.
  if (!ReadText(doc, "format", format, "") || format != "city") {
    error = "not a city file (its \"format\" must be \"city\")";
    return std::nullopt;
  }
  auto version = doc.find("version");
  if (version == doc.end() || !version->is_number_integer() || version->get<int>() != 1) {
    error = "'version' must be 1";
    return std::nullopt;
  }
  CityConfig c;
  if (auto it = doc.find("seed"); it != doc.end()) {
    if (!it->is_number_unsigned()) {
      error = "'seed' must be a whole number of 0 or more";
      return std::nullopt;
    }
    // Read straight as 64 bits; passing through a double, as ReadInRange does, would round seeds
    // above 2^53.
    c.seed = it->get<uint64_t>();
  }
  if (auto it = doc.find("grid"); it != doc.end()) {
    if (!ReadCell(*it, c.cellsX, c.cellsZ) || c.cellsX < 1 || c.cellsZ < 1 || c.cellsX > 32 || c.cellsZ > 32) {
      error = "'grid' must be [cells east-west, cells south-north], each 1..32";
      return std::nullopt;
    }
  }
  // The chain stops at the first failure, so its message is not overwritten. Missing keys keep the
  // struct's defaults.
  if (!ReadNumber(doc, "blockSize", c.blockSize, 30.0f, 200.0f, error) ||
      !ReadNumber(doc, "roadWidth", c.roadWidth, 5.0f, 20.0f, error) ||
      !ReadNumber(doc, "pavementWidth", c.pavementWidth, 1.0f, 6.0f, error) ||
      !ReadInt(doc, "closedRoads", c.closedRoads, 0, 100, error) ||
      !ReadInt(doc, "gardens", c.gardens, 0, 100, error)) {
    return std::nullopt;
  }
  // The smallest landmark plans need about 40 m of lot inside the pavements.
  if (c.blockSize - c.roadWidth - 2.0f * c.pavementWidth < 40.0f) {
    // The defaults leave 60 - 9 - 2 x 3 = 45 m and pass; a blockSize of 50 with the same road and
    // pavement leaves 35 m and fails.
    error = "blocks are too small: blockSize - roadWidth - 2 x pavementWidth must be at least 40 m";
    return std::nullopt;
  }

  // These two sets serve only to spot repeats; the landmarks themselves keep the file's order.
  std::set<std::string> names;
  std::set<std::pair<int, int>> cells;
  if (auto it = doc.find("landmarks"); it != doc.end()) {
    if (!it->is_array()) {
      error = "'landmarks' must be a list";
      return std::nullopt;
    }
    for (size_t i = 0; i < it->size(); ++i) {
      const Json& j = (*it)[i];
      const std::string where = "landmark " + std::to_string(i);
      // Presence is tested before j["name"] is read, because indexing a const JSON object with a
      // missing key is undefined in this library.
      if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
        error = where + ": needs a \"name\"";
        return std::nullopt;
      }
      CityLandmarkConfig l;
      l.name = j["name"].get<std::string>();
      // With the name as fallback, "market" needs no kind, but "parking_n" must give one or fail
      // the lookup below.
      if (!ReadText(j, "kind", l.kind, l.name)) {
        error = where + " (" + l.name + "): \"kind\" must be text";
        return std::nullopt;
      }
      const auto& kinds = LandmarkKinds();
      if (std::find(kinds.begin(), kinds.end(), l.kind) == kinds.end()) {
        error = where + " (" + l.name + "): unknown kind \"" + l.kind + "\"";
        return std::nullopt;
      }
      if (!j.contains("cell") || !ReadCell(j["cell"], l.cellX, l.cellZ)) {
        error = where + " (" + l.name + "): \"cell\" must be [x, z]";
        return std::nullopt;
      }
      // ReadCell lets -1 or 900 through, so the grid itself is checked here.
      if (l.cellX < 0 || l.cellZ < 0 || l.cellX >= c.cellsX || l.cellZ >= c.cellsZ) {
        error = where + " (" + l.name + "): cell [" + std::to_string(l.cellX) + ", " + std::to_string(l.cellZ) +
                "] is outside the grid";
        return std::nullopt;
      }
      std::string faces;
      if (!ReadText(j, "faces", faces, "south") || !ParseSide(faces, l.faces)) {
        error = where + " (" + l.name + "): \"faces\" must be north, east, south or west";
        return std::nullopt;
      }
      if (!names.insert(l.name).second) {
        error = where + ": the name \"" + l.name + "\" is used twice";
        return std::nullopt;
      }
      // The size test matters: all_of is true for an empty range, so a plain "n" would otherwise
      // be refused. "n12" is refused; "north" passes.
      if (l.name.size() > 1 && l.name[0] == 'n' &&
          std::all_of(l.name.begin() + 1, l.name.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
        error = where + ": \"" + l.name + "\" looks like a road node's name";
        return std::nullopt;
      }
      if (!cells.insert({l.cellX, l.cellZ}).second) {
        error = where + " (" + l.name + "): its cell already holds another landmark";
        return std::nullopt;
      }
      c.landmarks.push_back(std::move(l));
    }
  }
  return c;
}

std::optional<CityConfig> CityConfig::FromFile(const std::string& path, std::string& error) {
  std::optional<Json> doc = engine::ReadJsonFile(path, error);
  if (!doc) return std::nullopt;
  std::optional<CityConfig> c = FromJson(*doc, error);
  // Adds the path to errors from FromJson; a failure in ReadJsonFile returned earlier with its own
  // message.
  if (!c) error = path + ": " + error;
  return c;
}

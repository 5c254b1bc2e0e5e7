/*
 * Lays out roads as plain numbers, turns them into template JSON and gives each test a private
 * folder to load them from. BlockWriter chains TokenPlans: each new token starts at the Pose where
 * its predecessor ends, and Build then derives back links, exit positions and branch starts from
 * that chain. RoadFixture creates the folder in its constructor, before SetUp starts the engine,
 * and deletes it in its destructor. A test describes a block, passes it to WriteBlock and only
 * then instantiates the template by name.
 */
#pragma once
// Road tests: an engine on a manual clock over a scratch data folder, with
// the framework and road types registered, and a writer for block templates
// laid out from straight and curved tokens, so each test builds exactly the
// road it needs.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/resources.h"
#include "engine/physics/physics_components.h"
#include "engine/render/register_render_components.h"
#include "framework/game_core.h"
#include "framework/game_setup.h"
#include "framework/register_components.h"
#include "road/register_road_components.h"
#include "test_support/engine_fixture.h"

namespace road_test {

using Json = nlohmann::json;

// Position in the ground plane and heading (degrees, clockwise seen from
// above: 90 faces +x).
struct Pose {
  double x = 0, z = 0, heading = 0;

  // Moves lx to the right and lz ahead in this pose's own frame, then adds the turn. From the
  // origin at heading 90, Then(0, 10, 0) gives x = 10, z = 0. The heading is not wrapped, so it
  // can leave the range 0 to 360.
  Pose Then(double lx, double lz, double turn) const {
    const double h = heading * M_PI / 180.0;
    return {x + lx * std::cos(h) + lz * std::sin(h), z - lx * std::sin(h) + lz * std::cos(h), heading + turn};
  }
};

struct TokenPlan {
  std::string name;
  bool curve = false;
  // Metres along a straight token, but the radius of the centre line on a curve, where the length
  // follows from radius and arcAngle.
  double lengthOrRadius = 0;
  double arcAngle = 0;
  // 1 turns left and -1 turns right; it is a factor in End, so other values would distort the arc.
  double curveDir = 1;
  Pose start;
  // Names, not pointers, because the plans sit in a vector that moves them as it grows.
  std::vector<std::string> next;

  Pose End() const {
    if (!curve) return start.Then(0, lengthOrRadius, 0);
    const double t = arcAngle * M_PI / 180.0;
    // The end of an arc seen from its start. Radius 50, angle 90 and curveDir 1 give 50 m to the
    // left, 50 m ahead and a heading 90 degrees smaller.
    return start.Then(-curveDir * lengthOrRadius * (1 - std::cos(t)), lengthOrRadius * std::sin(t),
                      -curveDir * arcAngle);
  }
};

// A block template: tokens chained from the entry, exits at chosen token
// ends, layers and layered objects.
class BlockWriter {
public:
  explicit BlockWriter(std::string name) : name_(std::move(name)) {}

  static constexpr double kWidth = 17.5;

  // A token after `after` (or at the entry), returns its name.
  std::string Straight(const std::string& name, double length, const std::string& after = "") {
    return Add(name, false, length, 0, 1, after);
  }
  std::string Curve(const std::string& name, double radius, double angle, double dir, const std::string& after = "") {
    return Add(name, true, radius, angle, dir, after);
  }
  // An exit at the end of the token.
  BlockWriter& Exit(const std::string& token, Json whiteList = Json::array(), Json blackList = Json::array()) {
    // Only the name is stored here; Build looks the token up, so an unknown name throws there and
    // not at this call. The order of the calls numbers the links Exit0, Exit1 and so on.
    exits_.push_back({token, std::move(whiteList), std::move(blackList)});
    return *this;
  }
  BlockWriter& Layer(const std::string& name, int diffMin, int diffMax) {
    layers_.push_back({{"name", name}, {"diffMin", diffMin}, {"diffMax", diffMax}});
    return *this;
  }
  BlockWriter& Object(const std::string& name, int layersMask, double x, double z) {
    objects_.push_back({name, layersMask, x, z});
    return *this;
  }
  BlockWriter& Frequency(const std::string& f) {
    frequency_ = f;
    return *this;
  }
  BlockWriter& Cache(const std::string& c) {
    cache_ = c;
    return *this;
  }
  BlockWriter& ExcludeFromRelax() {
    excludeFromRelax_ = true;
    return *this;
  }
  BlockWriter& WithRoadMesh() {
    roadMesh_ = true;
    return *this;
  }
  // An unknown name throws std::out_of_range. The reference is good only until the next token is
  // added, which may move the vector's storage.
  const TokenPlan& Token(const std::string& name) const { return tokens_.at(index_.at(name)); }

  // Needs at least one token, because the block's firstToken is read from the front of the list.
  // It changes nothing in the writer, so a test can build, add more and build again.
  Json Build() const {
    Json tokens = Json::array();
    for (const TokenPlan& t : tokens_) {
      Json next = Json::array();
      for (const auto& n : t.next) next.push_back("Tokens/" + n);
      Json prev = Json::array();
      // Back links are found by searching every plan's next list, so the two directions cannot
      // disagree. In a fork, L0 and R0 both get T0 as their only previous token.
      for (const TokenPlan& o : tokens_) {
        for (const auto& n : o.next) {
          if (n == t.name) prev.push_back("Tokens/" + o.name);
        }
      }
      Json mark = {{"type", "Mark"},
                   {"markType", t.curve ? "Curve" : "Rect"},
                   {"lengthOrRadius", t.lengthOrRadius},
                   {"width", kWidth},
                   {"arcAngle", t.arcAngle},
                   {"curveDir", t.curveDir},
                   {"nextLinks", next},
                   {"prevLinks", prev}};
      tokens.push_back({{"name", t.name},
                        {"position", {t.start.x, 0, t.start.z}},
                        {"rotation", {0, t.start.heading, 0}},
                        {"components", {mark, {{"type", "LevelObject"}, {"category", "tokens"}}}}});
    }
    Json links = Json::array();
    Json linkPaths = Json::array({"Links/Entry"});
    links.push_back({{"name", "Entry"}, {"components", {{{"type", "EndlessBlockLink"}}}}});
    for (size_t i = 0; i < exits_.size(); ++i) {
      const TokenPlan& t = Token(exits_[i].token);
      const Pose end = t.End();
      const std::string name = "Exit" + std::to_string(i);
      Json link = {{"type", "EndlessBlockLink"}, {"whiteList", exits_[i].white}, {"blackList", exits_[i].black}};
      // With a single exit there is no branch to choose, so the key is left out. In a fork, the
      // exit at L1 names L0 and the exit at R1 names R0.
      if (exits_.size() > 1) link["firstBranchToken"] = "Tokens/" + BranchStart(exits_[i].token);
      links.push_back({{"name", name}, {"position", {end.x, 0, end.z}}, {"components", {link}}});
      linkPaths.push_back("Links/" + name);
    }
    Json objects = Json::array();
    for (const auto& o : objects_) {
      objects.push_back({{"name", o.name},
                         {"position", {o.x, 0, o.z}},
                         {"components",
                          {{{"type", "EndlessObject"}, {"layersMask", o.mask}},
                           {{"type", "MeshRenderer"}, {"mesh", "box"}}}}});
    }
    Json block = {{"type", "EndlessBlock"},
                  {"links", linkPaths},
                  {"firstToken", "Tokens/" + tokens_.front().name},
                  {"frequency", frequency_},
                  {"cacheSize", cache_},
                  {"excludeFromRelax", excludeFromRelax_},
                  {"layers", layers_}};
    // Json::array states that a list is meant; plain braces round a single value can be read by
    // the library as a copy of that value.
    Json components = Json::array({block});
    if (roadMesh_) components.push_back({{"type", "RoadMesh"}, {"meshKey", name_}});
    Json object = {{"name", name_},
                   {"components", components},
                   {"children",
                    {{{"name", "Tokens"}, {"children", tokens}},
                     {{"name", "Links"}, {"children", links}},
                     {{"name", "Scenery"}, {"children", objects}}}}};
    return {{"format", "template"}, {"version", 1}, {"object", object}};
  }

private:
  struct ExitPlan {
    std::string token;
    Json white, black;
  };
  struct ObjectPlan {
    std::string name;
    int mask;
    double x, z;
  };

  std::string Add(const std::string& name, bool curve, double lr, double angle, double dir, const std::string& after) {
    TokenPlan t;
    t.name = name;
    t.curve = curve;
    t.lengthOrRadius = lr;
    t.arcAngle = angle;
    t.curveDir = dir;
    if (!after.empty()) {
      // `after` must already have been added, or at() throws. The reference is used up before the
      // push_back below, which could leave it dangling.
      TokenPlan& before = tokens_.at(index_.at(after));
      t.start = before.End();
      before.next.push_back(name);
    }
    // The size before the push is the new token's index. Names must be unique: a repeated one
    // would redirect the lookup to the later token while the earlier stays in the list.
    index_[name] = tokens_.size();
    tokens_.push_back(t);
    return name;
  }
  // The token right after the fork on the way to `leaf`.
  std::string BranchStart(const std::string& leaf) const {
    std::string current = leaf;
    for (;;) {
      const TokenPlan* parent = nullptr;
      for (const TokenPlan& o : tokens_) {
        for (const auto& n : o.next) {
          if (n == current) parent = &o;
        }
      }
      if (parent == nullptr) return current;
      if (parent->next.size() > 1) return current;
      current = parent->name;
    }
  }

  std::string name_;
  std::vector<TokenPlan> tokens_;
  std::map<std::string, size_t> index_;
  std::vector<ExitPlan> exits_;
  Json layers_ = Json::array();
  std::vector<ObjectPlan> objects_;
  std::string frequency_ = "Lowest";
  std::string cache_ = "Small";
  bool excludeFromRelax_ = false;
  bool roadMesh_ = false;
};

}  // namespace road_test

class RoadFixture : public EngineFixture {
protected:
  RoadFixture() {
    dataDir_ = std::filesystem::temp_directory_path() /
               ("road_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
    std::filesystem::create_directories(dataDir_ / "templates");
    std::filesystem::create_directories(dataDir_ / "resources");
    std::ofstream(dataDir_ / "build.json") << R"({"format": "build", "version": 1, "scenes": []})";
  }
  ~RoadFixture() override {
    std::error_code ec;
    // The error_code overload reports failure without throwing, which matters because an exception
    // leaving a destructor would end the program.
    std::filesystem::remove_all(dataDir_, ec);
  }
  std::string DataDir() const override { return dataDir_.string(); }

  void SetUp() override {
    EngineFixture::SetUp();
    RegisterFrameworkComponents();
    RegisterRoadComponents();
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    // The cache and the GameSetup instance outlive a single engine, so both are reset before and
    // after each test; otherwise a reused template name could meet an earlier test's data.
    engine::ClearResourceCache();
    GameSetup::SetInstance(nullptr);
  }
  void TearDown() override {
    EngineFixture::TearDown();
    GameSetup::SetInstance(nullptr);
    engine::ClearResourceCache();
  }

  void WriteTemplate(const std::string& name, const road_test::Json& doc) {
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything can load it.
    std::ofstream(dataDir_ / "templates" / (name + ".json")) << doc.dump(1);
  }
  void WriteBlock(const std::string& name, const road_test::BlockWriter& block) { WriteTemplate(name, block.Build()); }

  std::filesystem::path dataDir_;
  static inline int counter_ = 0;
};

// Common road blocks of the chain tests.
namespace road_test {

// A straight block of one token.
inline BlockWriter Straight(const std::string& name, double length, int diffMin = 0, int diffMax = 100) {
  BlockWriter b(name);
  b.Straight("T0", length);
  b.Exit("T0");
  b.Layer("Easy", diffMin, diffMax);
  return b;
}

// A fork: a straight approach, then two roads easing apart, each ending
// parallel to the entry.
inline BlockWriter Fork(const std::string& name, double approach = 40, double radius = 200, double angle = 10,
                        Json whiteList = Json::array()) {
  BlockWriter b(name);
  // With the defaults each arm turns 10 degrees out and 10 back, ending at heading 0, about 6.1 m
  // to its side and 109.5 m ahead of the entry.
  b.Straight("T0", approach);
  b.Curve("L0", radius, angle, 1, "T0");
  b.Curve("L1", radius, angle, -1, "L0");
  b.Curve("R0", radius, angle, -1, "T0");
  b.Curve("R1", radius, angle, 1, "R0");
  b.Exit("L1", whiteList).Exit("R1", whiteList);
  b.Layer("Easy", 0, 100);
  return b;
}

}  // namespace road_test

/*
 * Reads a level file into a LevelScript. The three Declare functions tie JSON keys to members and
 * set the limits on some of them; Load finds the file by mode and number, checks its format
 * header, then fills the script through those declarations. A script comes back only when no error
 * was counted and it has at least one step. Every failure gives an empty optional, so callers must
 * test the result before using it.
 */
#include "career/level_script.h"

#include <cstdio>

#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/json_file.h"

void LevelStep::Declare(engine::FieldSet<LevelStep, LevelStep>& f) {
  f.Field("kind", &LevelStep::kind);
  f.Field("at", &LevelStep::at);
  f.Field("pose", &LevelStep::pose);
  f.Field("height", &LevelStep::height).Range(0, 500);
  f.Field("offset", &LevelStep::offset).Range(-100, 100);
  f.Field("to", &LevelStep::to).Range(0, 2);
  f.Field("keepOthers", &LevelStep::keepOthers);
  // The range starts at -1 so that the default, meaning no objective is shown, can also be written
  // in a file.
  f.Field("message", &LevelStep::message).Range(-1, 63);
  f.Field("filler", &LevelStep::filler);
  f.Field("win", &LevelStep::win);
  f.Field("freeze", &LevelStep::freeze);
  f.Field("release", &LevelStep::release);
  // No range is set here, so code that uses the count must bound it; the fire step, for one,
  // clamps it to 1 to 3.
  f.Field("count", &LevelStep::count);
  f.Field("seed", &LevelStep::seed);
  f.Field("seconds", &LevelStep::seconds);
  f.Field("subtitles", &LevelStep::subtitles);
  // The key differs from the member because "double" is a reserved word in C++.
  f.Field("double", &LevelStep::twoHits);
  f.Field("opening", &LevelStep::opening);
  f.Field("firstTime", &LevelStep::firstTime);
  f.Field("particle", &LevelStep::particle);
  f.Field("hideCurrent", &LevelStep::hideCurrent);
  f.Field("lockStance", &LevelStep::lockStance);
  f.Field("fireButtons", &LevelStep::fireButtons);
  f.Field("cutsceneCamera", &LevelStep::cutsceneCamera);
  f.Field("heliFire", &LevelStep::heliFire);
  f.Field("controls", &LevelStep::controls);
  f.Field("arrow", &LevelStep::arrow);
  f.Field("index", &LevelStep::index);
  f.Field("cameraDistance", &LevelStep::cameraDistance);
}

void LevelStart::Declare(engine::FieldSet<LevelStart, LevelStart>& f) {
  f.Field("role", &LevelStart::role).Range(0, 2);
  f.Field("at", &LevelStart::at);
  f.Field("pose", &LevelStart::pose);
  f.Field("truck", &LevelStart::truck).Range(-1, 63);
  f.Field("onFoot", &LevelStart::onFoot).Range(-1, 63);
  f.Field("heli", &LevelStart::heli).Range(-1, 63);
}

void LevelScript::Declare(engine::FieldSet<LevelScript, LevelScript>& f) {
  f.Field("mode", &LevelScript::mode).Range(1, 5);
  f.Field("level", &LevelScript::level).Range(1, 99);
  f.Field("name", &LevelScript::name);
  f.Field("time", &LevelScript::time).Range(1, 7200);
  f.Field("start", &LevelScript::start);
  f.Field("objectives", &LevelScript::objectives).MaxCount(64);
  f.Field("steps", &LevelScript::steps).MaxCount(500);
}

std::string LevelScript::FileName(int mode, int level) {
  char name[48];
  // The level is padded to two digits, so 3 gives m1_l03 and 12 gives m1_l12; files on disk must
  // be named the same way. Even the longest two ints need only 38 bytes with the terminator, so
  // the name is not cut.
  std::snprintf(name, sizeof name, "levels/m%d_l%02d.json", mode, level);
  return name;
}

std::optional<LevelScript> LevelScript::Load(const std::string& dataDir, int mode, int level) {
  const std::string path = dataDir + "/" + FileName(mode, level);
  std::string error;
  std::optional<engine::Json> doc = engine::ReadJsonFile(path, error);
  if (!doc) {
    engine::Log::Error("LevelScript: " + error);
    return std::nullopt;
  }
  if (!engine::CheckFormat(*doc, "level", 1, path)) return std::nullopt;
  LevelScript script;
  engine::LoadContext ctx(path);
  // "format" and "version" are named separately because they belong to the header checked above
  // and LevelScript declares no fields for them.
  engine::detail::LoadRecord(&script, engine::FieldCodec<LevelScript>::Fields(), *doc, ctx, {"format", "version"});
  // One bad field rejects the whole level, so a script half filled with defaults never reaches the
  // caller.
  if (ctx.errors() > 0) return std::nullopt;
  if (script.steps.empty()) {
    // Nothing to reach: the level could only end when its time runs out.
    engine::Log::Error(path + ": field 'steps': a level needs at least one step");
    return std::nullopt;
  }
  return script;
}

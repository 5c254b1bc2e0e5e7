#pragma once
// The pieces the code-built endless tests (traffic, run, player) set up
// alike, on an engine with a manual clock: the components and services a
// run needs, a one-world game setup of 5 lanes, the master clock, the level
// root and the run-controller object under it, straight road tokens
// 17.5 m wide, the road branch the player car tracks, and 20 ms frames
// (one physics step each). Each fixture builds what it tests from these in
// its own order.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input_service.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/register_render_components.h"
#include "engine/tween/tween_service.h"
#include "framework/game_core.h"
#include "framework/game_setup.h"
#include "framework/register_components.h"
#include "framework/time_manager.h"
#include "math/mathg.h"
#include "player/register_player_components.h"
#include "road/block_records.h"
#include "road/level_root.h"
#include "road/mark.h"
#include "road/register_road_components.h"
#include "road/track_branch.h"
#include "test_support/engine_fixture.h"

class EndlessRoadFixture : public EngineFixture {
protected:
  static constexpr double kFrame = 0.02;
  static constexpr float kRoadWidth = 17.5f;

  void TearDown() override {
    EngineFixture::TearDown();
    GameSetup::SetInstance(nullptr);
  }

  // The game's component types a run is built of, with `more` of them
  // (the run controller's: RegisterRunComponents) after the player's, then
  // physics and render components.
  static void RegisterRunComponentTypes(void (*more)() = nullptr) {
    RegisterFrameworkComponents();
    RegisterRoadComponents();
    RegisterPlayerComponents();
    if (more != nullptr) more();
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
  }
  void AddPhysics() { engine().AddService(std::make_unique<engine::PhysicsWorld>()); }
  // Tweens, and input that reads no SDL events (tests inject them).
  engine::InputService* AddTweensAndInput() {
    engine::TweenService::Install(engine());
    engine::InputServiceConfig input;
    input.useSdl = false;
    auto service = std::make_unique<engine::InputService>(input);
    engine::InputService* out = service.get();
    engine().AddService(std::move(service));
    return out;
  }

  // The game setup: one world of 5 lanes, which the caller may change
  // further; with `current` it is the current world (and its lanes are the
  // traffic lanes).
  GameSetup::WorldInfo& OneWorldSetup(bool current) {
    auto setup = std::make_shared<GameSetup>();
    setup->worldInfo.emplace_back();
    GameSetup::WorldInfo& w = setup->worldInfo.back();
    w.laneCount = 5;
    GameSetup::SetInstance(setup);
    if (current) GameCore::Instance()->SetCurrentWorld(0);
    return w;
  }

  // The master clock's object, then the level root (with its LevelRoot
  // and the bounds of a long straight road when `bounded`).
  engine::GameObject* MakeLevelRoot(bool bounded) {
    engine().CreateObject("Managers")->AddComponent<TimeManager>();
    engine::GameObject* root = engine().CreateObject("LevelRoot");
    if (bounded) {
      auto* levelRoot = root->AddComponent<LevelRoot>();
      levelRoot->worldBoundsMin = Vector3G(-50, -20, -100);
      levelRoot->worldBoundsMax = Vector3G(50, 20, 50000);
    }
    return root;
  }
  engine::GameObject* MakeController(engine::GameObject* root) { return engine().CreateObject("GamePlay", root); }

  // A straight road token `length` m long from `at`, heading `headingDegrees`.
  Mark* MakeToken(const std::string& name, const Vector3G& at, float headingDegrees, float length) {
    engine::GameObject* o = engine().CreateObject(name);
    o->transform().SetPositionAndRotation(at, QuaternionG::Euler(0, headingDegrees, 0));
    Mark* mark = o->AddComponent<Mark>();
    mark->type = Mark::MarkType::Rect;
    mark->lengthOrRadius = length;
    mark->width = kRoadWidth;
    mark->UpdateMatrices();
    return mark;
  }
  // "Road", 5 km from the origin along +z: the branch the player car tracks.
  void MakeRoadBranch() {
    road = MakeToken("Road", Vector3G::zero, 0.0f, 5000.0f);
    branch.AddToken(road);
    blocks.trackBranch = &branch;
  }

  // `o` with its body at `p`, moving along +z at `speed` m/s.
  static void Place(engine::GameObject* o, const Vector3G& p, float speed) {
    auto* body = o->GetComponent<engine::Rigidbody>();
    o->transform().SetPosition(p);
    body->SetPosition(p);
    body->SetVelocity(Vector3G(0.0f, 0.0f, speed));
  }

  void Frames(int n) { Steps(n, kFrame); }
  // Runs frames until `done` holds (at most `limit`); the frames it took,
  // -1 when it never held.
  template <class F>
  int FramesUntil(F done, int limit = 3000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return i;
      Step(kFrame);
    }
    return -1;
  }

  Mark* road = nullptr;
  TrackBranch branch;
  BlocksBranch blocks;
};

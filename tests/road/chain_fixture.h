/*
 * Builds a small game for the road tests: a car object tagged Player, a GameSetup with one world
 * assembled from AmbientPlan entries, and a world object carrying the EndlessTrack. A test makes
 * the car with MakeDriver or MakeFollower, then calls MakeTrack, then StartRun, which messages the
 * world object so that the track lays its first blocks and starts the car. From there Drive moves
 * the test driver and runs frames, while the counting helpers read the track's branches and cache.
 * The pointers the Make functions leave behind are shared by all of this, so a helper called
 * before its Make function would work on null.
 */
#pragma once
// A world with an EndlessTrack over test blocks, driven by the test driver
// (moved by hand: Drive advances it and runs frames) or by a follower whose
// difficulty a test sets directly.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/messaging.h"
#include "framework/game_core.h"
#include "framework/game_setup.h"
#include "framework/messages.h"
#include "road/block_records.h"
#include "road/endless_block.h"
#include "road/endless_track.h"
#include "road/testing/road_test_driver.h"
#include "road/track_branch.h"
#include "road_fixture.h"

// Stands still wherever the test puts it.
class FakeFollower : public TrackFollower {
  ENGINE_COMPONENT(FakeFollower)
public:
  float trackPos = 0;
  float sessionMeters = 0;
  int difficulty = 0;
  BlocksBranch* branch = nullptr;
  BlockNode* block = nullptr;
  int starts = 0, ends = 0;

  float TrackPos() const override { return trackPos; }
  float SessionMeters() const override { return sessionMeters; }
  BlocksBranch* ActiveBranch() const override { return branch; }
  BlockNode* ActiveBlock() const override { return block; }
  int GetDifficultyValue() const override { return difficulty; }
  // Starts on the first block of the given branch; a null branch leaves the block null as well.
  void StartRunning(BlocksBranch* first) override {
    ++starts;
    branch = first;
    block = first != nullptr ? first->head : nullptr;
  }
  // Only the run's pointers are dropped: position, metres and difficulty keep what the test
  // assigned, so they carry over into a second run.
  void EndRunning() override {
    ++ends;
    branch = nullptr;
    block = nullptr;
  }
};
inline ENGINE_DEFINE_COMPONENT(FakeFollower)
inline void FakeFollower::Declare(engine::ComponentDecl<FakeFollower>&) {}

// One ambient of the track. Block ids are counted through the plans in order: with {a1, a2} and
// {b1, b2}, b1 is id 2. An empty start or end name means the ambient has no such block.
struct AmbientPlan {
  TrackID id = TrackID::WORLD1_A;
  std::vector<std::string> blocks;
  std::string startBlock = {};
  std::string endBlock = {};
};

class ChainFixture : public RoadFixture {
protected:
  // The driver is made first: the track finds it by its tag when created.
  RoadTestDriver* MakeDriver(int preferredExit = -1, uint64_t seed = 7) {
    engine::GameObject* car = engine().CreateObject("Player");
    car->SetTag("Player");
    driver = car->AddComponent<RoadTestDriver>();
    driver->driveEachFrame = false;
    driver->preferredExit = preferredExit;
    driver->seed = seed;
    driver->OnCreate();  // reseed with the fields just set
    return driver;
  }
  FakeFollower* MakeFollower() {
    engine::GameObject* car = engine().CreateObject("Player");
    car->SetTag("Player");
    follower = car->AddComponent<FakeFollower>();
    return follower;
  }

  EndlessTrack* MakeTrack(const std::vector<AmbientPlan>& ambients, int randomSetSize = 5, float minDistance = 250,
                          float relaxMin = 1e6f, float relaxMax = 1e6f) {
    auto setup = std::make_shared<GameSetup>();
    GameSetup::WorldInfo world;
    world.xpNeededToUnlock = 0;
    world.coinsNeededToUnlock = 0;
    GameSetup::TrackData& t = world.trackInfo;
    // Drops whatever a fresh WorldInfo already lists, so the ids start at 0 with the first plan's
    // first block.
    t.trackDataList.clear();
    for (const AmbientPlan& a : ambients) {
      EndlessTrackData d;
      d.trackStartID = a.id;
      for (const auto& b : a.blocks) d.blocks.emplace_back(b);
      if (!a.startBlock.empty()) d.startBlock = engine::TemplateRef(a.startBlock);
      if (!a.endBlock.empty()) d.endBlock = engine::TemplateRef(a.endBlock);
      t.trackDataList.push_back(d);
    }
    t.randomSetSize = randomSetSize;
    t.minDistance = minDistance;
    // A block may go once the driver is 10 m past its end: one that ends at 100 stays until 110.
    // The tests use this figure in their own sums.
    t.distForDeletion = 10;
    t.relaxDeltaTimeMin = relaxMin;
    t.relaxDeltaTimeMax = relaxMax;
    t.noRelaxAfterMeters = 1e9f;
    t.stageConfiguration.clear();
    setup->worldInfo.push_back(world);
    // The setup is installed and world 0 selected before the track is added, because the track
    // fills its cache from them before MakeTrack returns.
    GameSetup::SetInstance(setup);
    GameCore::Instance()->SetCurrentWorld(0);
    worldObject = engine().CreateObject("THISISWORLD0");
    track = worldObject->AddComponent<EndlessTrack>();
    return track;
  }

  void StartRun() { engine::SendMessage(worldObject, msg::OnStartGame); }

  // Drives `meters` in steps of `step`, one frame per step.
  void Drive(float meters, float step = 20) {
    // The last step is cut to what remains, so Drive(50) advances 20, 20 and 10. The step must be
    // above zero or the loop would not end.
    for (float done = 0; done < meters; done += step) {
      driver->Advance(std::min(step, meters - done));
      Step(1.0 / 60.0);
    }
  }

  EndlessBlock* BlockOf(engine::GameObject* o) const { return o != nullptr ? o->GetComponent<EndlessBlock>() : nullptr; }
  // Block ids along the first branch, oldest first.
  std::vector<int> FirstBranchIds() const {
    std::vector<int> ids;
    for (BlockNode* n = track->FirstBranch() ? track->FirstBranch()->head : nullptr; n != nullptr; n = n->next) {
      ids.push_back(n->component->id);
    }
    return ids;
  }
  int UsedInstances() const {
    int n = 0;
    for (const auto& list : track->blocksCache) {
      for (const auto& i : list) n += i && i->GetComponent<EndlessBlock>()->used ? 1 : 0;
    }
    return n;
  }
  // Counts the instances in use and the idle ones alike; a rise between two calls means that the
  // track had to make new blocks.
  size_t CachedInstances() const {
    size_t n = 0;
    for (const auto& list : track->blocksCache) n += list.size();
    return n;
  }

  void SetUp() override {
    RoadFixture::SetUp();
    engine::ComponentRegistry::Register<FakeFollower>();
  }

  RoadTestDriver* driver = nullptr;
  FakeFollower* follower = nullptr;
  engine::GameObject* worldObject = nullptr;
  EndlessTrack* track = nullptr;
};

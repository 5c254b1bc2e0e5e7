// The endless block chain: the cache, the choice of the next block (least
// recently used, difficulty, ambient, white and black lists, relax
// stretches), layers, forks and the clearing of the branch not taken,
// recycling behind the driver, ambient changes and repeated runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/render/renderer.h"
#include "road/endless_block_link.h"
#include "road/endless_object.h"
#include "road/mark.h"
#include "road/endless_track_internal.h"
#include "road/track_controller.h"
#include "chain_fixture.h"

namespace {

using road_test::BlockWriter;
using road_test::Fork;
using road_test::Straight;

class ChainTest : public ChainFixture {};

TEST_F(ChainTest, CacheHoldsInstancesAndLruCopiesPerBlock) {
  WriteBlock("hot", Straight("hot", 100).Frequency("Highest").Cache("Big"));
  WriteBlock("cold", Straight("cold", 100));
  WriteBlock("mid", Straight("mid", 100).Frequency("Low").Cache("Medium"));
  MakeFollower();
  MakeTrack({{TrackID::WORLD1_A, {"hot", "cold", "mid"}}});
  // An id stands in the LRU list several times according to its block's frequency: nine times for
  // Highest, three for Low and once when none is given, 13 entries here. The cache size is a
  // separate setting: three instances for Big, two for Medium, one by default.
  EXPECT_EQ(std::count(track->blockIdsLRU.begin(), track->blockIdsLRU.end(), 0), 9);
  EXPECT_EQ(std::count(track->blockIdsLRU.begin(), track->blockIdsLRU.end(), 1), 1);
  EXPECT_EQ(std::count(track->blockIdsLRU.begin(), track->blockIdsLRU.end(), 2), 3);
  ASSERT_EQ(track->blocksCache.size(), 3u);
  EXPECT_EQ(track->blocksCache[0].size(), 3u);
  EXPECT_EQ(track->blocksCache[1].size(), 1u);
  EXPECT_EQ(track->blocksCache[2].size(), 2u);
  for (const auto& list : track->blocksCache) {
    for (const auto& i : list) {
      EXPECT_FALSE(i->activeSelf());
      EXPECT_FALSE(BlockOf(i.get())->used);
    }
  }
  EXPECT_EQ(BlockOf(track->blocksCache[2][1].get())->id, 2);
  EXPECT_NE(worldObject->GetComponent<TrackController>(), nullptr);  // added when missing
}

// A random set of one leaves nothing to chance: the pick is the eligible id nearest the front of
// the LRU list, which then moves to the back. Six draws over three eligible blocks therefore run
// through the same order twice.
TEST_F(ChainTest, SetSizeOneTakesTheLeastRecentlyUsedEligibleBlock) {
  for (const char* n : {"a", "b", "c"}) WriteBlock(n, Straight(n, 100));
  WriteBlock("hard", Straight("hard", 100, 50, 100));
  MakeFollower();
  MakeTrack({{TrackID::WORLD1_A, {"a", "b", "c", "hard"}}}, 1);
  StartRun();
  // Copied after StartRun, because laying the first blocks already draws from the list and
  // reorders it.
  std::vector<int> order(track->blockIdsLRU.begin(), track->blockIdsLRU.end());
  std::erase(order, 3);  // too hard at difficulty 0
  std::vector<int> chosen;
  for (int i = 0; i < 6; ++i) chosen.push_back(track->GetRandomBlockId(0, 0));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(chosen[static_cast<size_t>(i)], order[static_cast<size_t>(i % 3)]);
  follower->difficulty = 70;  // now only the hard block has a layer for it
  EXPECT_EQ(track->GetRandomBlockId(0, 0), 3);
  EXPECT_EQ(track->blockIdsLRU.back(), 3);
}

TEST_F(ChainTest, OtherAmbientsBlocksAreNotDrawn) {
  for (const char* n : {"a1", "a2", "b1", "b2"}) WriteBlock(n, Straight(n, 100));
  MakeFollower();
  MakeTrack({{TrackID::WORLD1_A, {"a1", "a2"}}, {TrackID::WORLD1_B, {"b1", "b2"}}});
  StartRun();
  for (int i = 0; i < 30; ++i) EXPECT_LT(track->GetRandomBlockId(0, 0), 2);
  // Setting the field directly switches the ambient without the end and start blocks that a
  // ChangeAmbient message would bring in. Ids 0 and 1 belong to the first ambient, 2 and 3 to the
  // second.
  track->worldBlockID = TrackID::WORLD1_B;
  for (int i = 0; i < 30; ++i) EXPECT_GE(track->GetRandomBlockId(0, 0), 2);
}

TEST_F(ChainTest, ExitListsDecideWhatMayFollow) {
  BlockWriter white("white");
  white.Straight("T0", 100);
  white.Exit("T0", {"b"}, {"b", "c"});  // the white list wins, even over the black list
  white.Layer("Easy", 0, 100);
  WriteBlock("white", white);
  BlockWriter black("black");
  black.Straight("T0", 100);
  black.Exit("T0", nlohmann::json::array(), {"a", "b"});
  black.Layer("Easy", 0, 100);
  WriteBlock("black", black);
  for (const char* n : {"a", "b", "c"}) WriteBlock(n, Straight(n, 100));
  MakeFollower();
  MakeTrack({{TrackID::WORLD1_A, {"white", "black", "a", "b", "c"}}});
  StartRun();
  auto idOf = [&](const char* n) { return track->TemplateId(n); };
  // The exit lists are read from the last block of the open branch. Putting a cached instance
  // there by hand tests its lists without having to wait for that block to be drawn.
  track->openBranches[0].lastBlock = BlockOf(track->blocksCache[static_cast<size_t>(idOf("white"))][0].get());
  for (int i = 0; i < 20; ++i) EXPECT_EQ(track->GetRandomBlockId(0, 0), idOf("b"));
  track->openBranches[0].lastBlock = BlockOf(track->blocksCache[static_cast<size_t>(idOf("black"))][0].get());
  // This block's white list is empty, so its black list decides: a and b are out, and the rest may
  // follow. The draw is random, hence the many repeats.
  for (int i = 0; i < 40; ++i) {
    const int id = track->GetRandomBlockId(0, 0);
    EXPECT_NE(id, idOf("a"));
    EXPECT_NE(id, idOf("b"));
  }
}

TEST_F(ChainTest, RelaxStretchesUseRelaxLayersAndSkipExcludedBlocks) {
  BlockWriter calm("calm");
  calm.Straight("T0", 100);
  calm.Exit("T0");
  calm.Layer("Busy", 0, 100).Layer("Relax", 0, 100);
  // The masks name layers by bit, in the order the layers were added: 0b01 shows an object in
  // layer 0, Busy, and 0b10 in layer 1, Relax.
  calm.Object("busyOnly", 0b01, 12, 50).Object("relaxOnly", 0b10, -12, 50);
  WriteBlock("calm", calm);
  BlockWriter bare("bare");  // no relax layer: everything hides while relaxing
  bare.Straight("T0", 100);
  bare.Exit("T0");
  bare.Layer("Busy", 0, 100);
  bare.Object("busyOnly", 0b01, 12, 50);
  WriteBlock("bare", bare);
  WriteBlock("wild", Straight("wild", 100).ExcludeFromRelax());
  MakeFollower();
  MakeTrack({{TrackID::WORLD1_A, {"calm", "bare", "wild"}}});
  StartRun();
  auto rendererOn = [](engine::GameObject* block, const char* object) {
    return block->Find(std::string("Scenery/") + object)->GetComponent<engine::Renderer>()->enabled();
  };
  // Outside a relax stretch the relax layer is never picked while another
  // layer covers the difficulty.
  engine::GameObject* calmBlock = track->blocksCache[0][0].get();
  calmBlock->SetActive(true);
  TrackBranch scratch;
  // Lays the block on a scratch branch, emptied each time, so that repeated placing does not pile
  // blocks onto the run's own road.
  auto place = [&](engine::GameObject* block) {
    scratch.Clear();
    track->PlaceBlock(track->openBranches[0], &scratch, nullptr, block, 0);
  };
  for (int i = 0; i < 20; ++i) {
    place(calmBlock);
    EXPECT_EQ(BlockOf(calmBlock)->activeLayer, 0);
    EXPECT_TRUE(rendererOn(calmBlock, "busyOnly"));
    EXPECT_FALSE(rendererOn(calmBlock, "relaxOnly"));
  }
  // Placing a block uses up the stretch, drawing an id does not. The 30 draws leave 150, the calm
  // block takes 100 and leaves 50, and the bare block's 100 m exceed that, so the value becomes -1
  // and not -50.
  track->relaxRailsLength = 150;
  for (int i = 0; i < 30; ++i) EXPECT_NE(track->GetRandomBlockId(0, 0), 2);
  place(calmBlock);
  EXPECT_EQ(BlockOf(calmBlock)->activeLayer, 1);
  EXPECT_TRUE(rendererOn(calmBlock, "relaxOnly"));
  EXPECT_FALSE(rendererOn(calmBlock, "busyOnly"));
  EXPECT_FLOAT_EQ(track->relaxRailsLength, 50);  // the stretch shrinks by the block's length
  engine::GameObject* bareBlock = track->blocksCache[1][0].get();
  bareBlock->SetActive(true);  // as the chain does before placing
  place(bareBlock);
  EXPECT_EQ(BlockOf(bareBlock)->activeLayer, -1);
  EXPECT_FALSE(rendererOn(bareBlock, "busyOnly"));
  EXPECT_FLOAT_EQ(track->relaxRailsLength, -1);  // used up: the stretch is over
}

TEST_F(ChainTest, RelaxLayerIsTheFallbackWhenNoOtherLayerFits) {
  BlockWriter b("b");
  b.Straight("T0", 100);
  b.Exit("T0");
  b.Layer("Relax", 0, 100).Layer("Hard", 60, 100);
  WriteBlock("b", b);
  WriteBlock("easy", Straight("easy", 100));
  MakeFollower();
  MakeTrack({{TrackID::WORLD1_A, {"b", "easy"}}});
  StartRun();
  std::set<int> layers;
  engine::GameObject* block = track->blocksCache[0][0].get();
  for (int i = 0; i < 40; ++i) {
    track->PlaceBlock(track->openBranches[0], track->FirstBranch()->trackBranch, nullptr, block, 0);
    layers.insert(BlockOf(block)->activeLayer);
  }
  // At difficulty 0 the Hard layer, which starts at 60, does not fit and only Relax covers it.
  // Both indices are still expected over the 40 placings: without a fitting ordinary layer, the
  // chosen layer need not cover the difficulty.
  EXPECT_EQ(layers, (std::set<int>{0, 1}));  // the drawn layer, whichever it is
}

TEST_F(ChainTest, NoLayerForTheStartDifficultyStillBuildsTheRoad) {
  // Layers that start at difficulty 1 suit no block at the start of a run.
  for (const char* n : {"a", "b"}) WriteBlock(n, Straight(n, 100, 1, 100));
  MakeFollower();
  MakeTrack({{TrackID::WORLD1_A, {"a", "b"}}});
  // Opened before the run starts, since the warning is logged while the first blocks are being
  // chosen.
  engine::LogCapture log;
  StartRun();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No road block suits difficulty 0"));
  // A misfit is reported but does not stop the run: blocks are laid all the same and the follower
  // is started once. Otherwise a set of blocks without an easy layer would leave the player with
  // no road.
  EXPECT_EQ(FirstBranchIds().size(), 2u);
  EXPECT_EQ(follower->starts, 1);
}

TEST_F(ChainTest, BlocksJoinExitToEntryAndTrackPositionsRunOn) {
  BlockWriter s("s");
  s.Curve("T0", 300, 8, 1);
  s.Curve("T1", 300, 8, -1, "T0");
  s.Exit("T1");
  s.Layer("Easy", 0, 100);
  WriteBlock("s", s);
  WriteBlock("straight", Straight("straight", 80));
  MakeDriver();
  MakeTrack({{TrackID::WORLD1_A, {"s", "straight"}}}, 2, 400);
  StartRun();
  Drive(2000);
  BlocksBranch* first = track->FirstBranch();
  for (BlockNode* n = first->head; n != nullptr && n->next != nullptr; n = n->next) {
    const Vector3G exit = n->component->Exit(0)->transform().position();
    const Vector3G entry = n->next->component->links[0]->transform().position();
    EXPECT_NEAR(Vector3G::Distance(exit, entry), 0, 1e-3f);
    // Each block's end lies its own length beyond the end of the block before it. Block s has id 0
    // and is made of two equal curves, so it adds twice its first token's length; the straight has
    // one token and adds that once.
    EXPECT_NEAR(n->next->component->GetMaxEndTrackPosition() - n->component->GetMaxEndTrackPosition(),
                n->next->component->firstToken->Length() * (n->next->component->id == 0 ? 2 : 1), 1e-2f);
  }
  EXPECT_NEAR(driver->TrackPos(), 2000, 0.05f);
  // The driver stays on the road: its place is the branch's point at its track position.
  Vector3G p, t;
  first->trackBranch->EvaluateAt(driver->TrackPos(), 0, p, t);
  EXPECT_NEAR(Vector3G::Distance(p, driver->transform().position()), 0, 0.01f);
}

TEST_F(ChainTest, ForksOpenABranchPerExitAndTheOneNotTakenIsCleared) {
  WriteBlock("fork", Fork("fork", 40, 200, 10, {"s"}));
  WriteBlock("s", Straight("s", 100));
  // The driver prefers exit 1, which makes exit 0 the branch to be cleared.
  MakeDriver(1);
  MakeTrack({{TrackID::WORLD1_A, {"fork", "s"}}}, 1, 250);
  engine::LogCapture log;
  StartRun();
  // Drive until a fork is on the road.
  EndlessBlock* fork = nullptr;
  // Only branch tails are searched, because a fork ends its branch and the road goes on in the
  // branches of its exits. The limit of 200 rounds turns a road that does not fork into a failed
  // assertion instead of an endless loop.
  for (int i = 0; i < 200 && fork == nullptr; ++i) {
    for (BlocksBranch* b : track->branches) {
      if (b->tail != nullptr && b->tail->component->IsFork()) fork = b->tail->component.get();
    }
    if (fork == nullptr) Drive(20);
  }
  ASSERT_NE(fork, nullptr);
  ASSERT_EQ(track->openBranches.size(), 2u);
  EXPECT_TRUE(log.Contains("Link #0 got branch #0"));
  EXPECT_TRUE(log.Contains("Link #1 got branch #1"));
  BlocksBranch* notTaken = fork->Exit(0)->branch;
  BlocksBranch* taken = fork->Exit(1)->branch;
  ASSERT_NE(notTaken, nullptr);
  ASSERT_NE(taken, nullptr);
  // Both new branches must hang on the same previous branch, the one that the fork closes.
  EXPECT_EQ(notTaken->prev, taken->prev);
  // Both exits start where the fork's token ends, and their exits are where
  // the fork says.
  EXPECT_FLOAT_EQ(notTaken->trackBranch->startLength, taken->trackBranch->startLength);
  EXPECT_NEAR(fork->GetEndTrackPosition(0), fork->GetEndTrackPosition(1), 1e-3f);

  // Grow both, then drive past the fork: the branch of exit 0 goes.
  std::vector<engine::Ref<engine::GameObject>> notTakenBlocks;
  Drive(100);
  // The blocks are noted while the branch still exists; after the clearing there is no list left
  // to walk.
  for (BlockNode* n = notTaken->head; n != nullptr; n = n->next) notTakenBlocks.emplace_back(n->block.get());
  ASSERT_FALSE(notTakenBlocks.empty());
  // Saved now, because the fork block is itself recycled during the drive below. The drive goes 50
  // m past this point: the 10 m after which a block may go, and 40 m more, which at 10 m a frame
  // gives the track several frames to clear up.
  const float forkEnd = fork->GetMaxEndTrackPosition();
  while (driver->TrackPos() < forkEnd + 10 + 40) Drive(10, 10);
  EXPECT_EQ(driver->ActiveBranch(), taken);
  EXPECT_TRUE(log.Contains("Clearing branch #"));
  for (const auto& b : notTakenBlocks) {
    EXPECT_FALSE(b->activeSelf());
    EXPECT_FALSE(BlockOf(b.get())->used);
  }
  // From here on notTaken is only compared as an address and not followed, since the track has
  // dropped that branch.
  EXPECT_EQ(std::find(track->branches.begin(), track->branches.end(), notTaken), track->branches.end());
  for (const OpenBranch& o : track->openBranches) EXPECT_NE(o.branch, notTaken);
  EXPECT_FALSE(fork->gameObject()->activeSelf());  // the fork block itself was recycled
  // A recycled fork must forget its exits' branches, or its next use would start out linked to a
  // road that is gone.
  EXPECT_EQ(fork->Exit(1)->branch, nullptr);
}

TEST_F(ChainTest, ForksStraightAfterForksStillMakeOneRoad) {
  // Every block forks, so every branch starts with a fork.
  WriteBlock("fork", Fork("fork", 30));
  MakeDriver();
  MakeTrack({{TrackID::WORLD1_A, {"fork"}}}, 1, 250);
  StartRun();
  Drive(5000);
  EXPECT_EQ(driver->StuckFrames(), 0);
  // Standing still at a fork would also keep the driver on a valid road, so the test asks for real
  // progress: no stuck frames, many branch changes and the full 5000 m.
  EXPECT_GE(driver->BranchChanges(), 15);
  EXPECT_NEAR(driver->TrackPos(), 5000, 0.1f);
  Vector3G p, t;
  // The point is taken from the driver's own branch, not from the track's first one, because the
  // first may still be a stretch that the driver has left behind.
  driver->ActiveBranch()->trackBranch->EvaluateAt(driver->TrackPos(), 0, p, t);
  EXPECT_NEAR(Vector3G::Distance(p, driver->transform().position()), 0, 0.01f);
}

TEST_F(ChainTest, BlocksBehindAreRecycledOnePerFrame) {
  WriteBlock("a", Straight("a", 100).Cache("Big"));
  WriteBlock("b", Straight("b", 100).Cache("Big"));
  MakeDriver();
  MakeTrack({{TrackID::WORLD1_A, {"a", "b"}}}, 1, 650);
  StartRun();
  Drive(3000);
  // By 3000 m the cache has grown to what this road needs. The count is compared again after
  // another long drive at the end.
  const size_t warm = CachedInstances();
  // The window of 660 m can touch at most eight blocks of 100 m: six or seven that fill it, and a
  // part of one at either end.
  EXPECT_LE(UsedInstances(), 8);  // 650 m ahead and 10 m behind, in 100 m blocks
  for (BlockNode* n = track->FirstBranch()->head; n != nullptr; n = n->next) {
    // Allows a lag of one block length, since a block that is due may still be waiting for its
    // frame.
    EXPECT_GT(n->component->GetMaxEndTrackPosition() + 10, driver->TrackPos() - 100);
  }
  // A jump far ahead, still on the road: the blocks left behind go one per
  // frame.
  driver->Advance(550);
  // The jump of 550 m stays within the 650 m laid ahead, and no frame ran during it, so about five
  // blocks are overdue at once.
  int frames = 0;
  while (track->FirstBranch()->head->component->GetMaxEndTrackPosition() + 10 < driver->TrackPos() && frames < 50) {
    const size_t before = FirstBranchIds().size();
    Step(1.0 / 60.0);
    // The check is one-sided because the same frame may also add blocks at the front; the branch
    // may grow, but it may not shrink by more than one.
    EXPECT_GE(FirstBranchIds().size() + 1, before);  // at most one block goes per frame
    ++frames;
  }
  EXPECT_GT(frames, 3);
  Drive(5000);
  EXPECT_EQ(CachedInstances(), warm);  // nothing new was made after the warm-up
}

TEST_F(ChainTest, AmbientChangeInsertsTheEndAndStartBlocks) {
  for (const char* n : {"a1", "a2", "b1", "b2", "endA", "startB"}) WriteBlock(n, Straight(n, 100));
  MakeFollower();
  MakeTrack({{TrackID::WORLD1_A, {"a1", "a2"}, "", "endA"}, {TrackID::WORLD1_B, {"b1", "b2"}, "startB", ""}});
  StartRun();
  // Both caches are indexed by ambient, in plan order: the end block belongs to ambient 0, which
  // is left, and the start block to ambient 1, which is entered.
  engine::GameObject* endA = track->lastAmbientBlocksCache[0].get();
  engine::GameObject* startB = track->firstAmbientBlocksCache[1].get();
  ASSERT_NE(endA, nullptr);
  ASSERT_NE(startB, nullptr);
  engine::SendMessage(worldObject, msg::ChangeAmbient, TrackID::WORLD1_B);
  EXPECT_EQ(track->worldBlockID, TrackID::WORLD1_B);
  BlocksBranch* first = track->FirstBranch();
  auto pushAndTail = [&]() {
    // Pushing by hand adds one block at a time without moving the follower, so the order at the
    // tail can be checked block by block.
    track->PushBlock(0, 0);
    return first->tail->block.get();
  };
  EXPECT_EQ(pushAndTail(), endA);
  EXPECT_EQ(pushAndTail(), startB);
  // After the two joining blocks the road draws from the new ambient's own list again, ids 2 and
  // 3.
  for (int i = 0; i < 4; ++i) {
    EndlessBlock* b = BlockOf(pushAndTail());
    EXPECT_GE(b->id, 2);
    EXPECT_LE(b->id, 3);
  }
  // Leaving ambient A again while its end block is still on the road skips
  // that block.
  engine::LogCapture log;
  // The way back to A brings no end block, as B has none. The second change would need endA, but
  // its one instance is still on the road, so lastblock stays null and the log line appears all
  // the same.
  engine::SendMessage(worldObject, msg::ChangeAmbient, TrackID::WORLD1_A);
  engine::SendMessage(worldObject, msg::ChangeAmbient, TrackID::WORLD1_B);
  EXPECT_EQ(track->lastblock.get(), nullptr);
  EXPECT_TRUE(log.Contains("Loaded Last Block WORLD1_A"));
}

TEST_F(ChainTest, AmbientIdsReduceToTheWorldsAmbients) {
  WriteBlock("a", Straight("a", 100));
  MakeFollower();
  MakeTrack({{TrackID::WORLD2_A, {"a"}}, {TrackID::WORLD2_B, {"a"}}});
  // The world number is dropped and the letter kept: WORLD2_B and WORLD3_B both become WORLD1_B. A
  // letter beyond the world's own ambients still yields one that exists, with a warning.
  EXPECT_EQ(track->ReduceAmbient(TrackID::WORLD2_B), TrackID::WORLD1_B);
  EXPECT_EQ(track->ReduceAmbient(TrackID::WORLD3_B), TrackID::WORLD1_B);
  engine::LogCapture log;
  EXPECT_EQ(track->ReduceAmbient(TrackID::WORLD2_D), TrackID::WORLD1_B);  // this world has two ambients
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "not part of this world"));
}

TEST_F(ChainTest, ASecondRunReusesTheCachedInstances) {
  WriteBlock("fork", Fork("fork"));
  WriteBlock("s", Straight("s", 100).Cache("Big"));
  MakeDriver();
  MakeTrack({{TrackID::WORLD1_A, {"fork", "s"}}}, 2, 250);
  StartRun();
  Drive(2000);
  const size_t instances = CachedInstances();
  const size_t objects = engine().ObjectCount();
  // Ending the run gives every instance back and empties the branches but keeps the objects, which
  // is what lets the next run start without making any.
  engine::SendMessage(worldObject, msg::OnGameover);
  EXPECT_FALSE(track->gameStarted);
  EXPECT_EQ(UsedInstances(), 0);
  EXPECT_TRUE(track->branches.empty());
  EXPECT_FALSE(driver->IsRunning());
  std::set<engine::GameObject*> before;
  for (const auto& l : track->blocksCache) {
    for (const auto& i : l) before.insert(i.get());
  }
  StartRun();
  EXPECT_TRUE(driver->IsRunning());
  EXPECT_EQ(CachedInstances(), instances);
  // Compared right after the start, before the second drive, so a difference could only come from
  // ending one run and starting the next.
  EXPECT_EQ(engine().ObjectCount(), objects);
  for (BlockNode* n = track->FirstBranch()->head; n != nullptr; n = n->next) {
    EXPECT_TRUE(before.count(n->block.get()));  // taken from the cache, not made anew
  }
  Drive(2000);
  EXPECT_NEAR(driver->TrackPos(), 2000, 0.1f);
}

TEST_F(ChainTest, ATrackMadeAfterTheEngineIsSeededAgainShufflesItsBlocksAlike) {
  // What a second engine of the same seed in one process does: the seed
  // stream starts over, and the new track's road must be the first's.
  std::vector<std::string> names;
  for (int i = 0; i < 12; ++i) names.push_back("b" + std::to_string(i));
  for (const std::string& n : names) WriteBlock(n, Straight(n, 100));
  MakeFollower();
  // Seeding comes directly before MakeTrack both times, since the order is shuffled while the
  // track is made and anything drawn in between would shift it.
  engine::Random::SeedAll(99);
  MakeTrack({{TrackID::WORLD1_A, names}});
  const std::vector<int> first(track->blockIdsLRU.begin(), track->blockIdsLRU.end());
  engine().Destroy(worldObject);
  // This frame runs before the seed is set again, so whatever the old track still does in it
  // cannot draw from the new stream.
  Step(1.0 / 60.0);
  engine::Random::SeedAll(99);
  MakeTrack({{TrackID::WORLD1_A, names}});
  const std::vector<int> second(track->blockIdsLRU.begin(), track->blockIdsLRU.end());
  EXPECT_EQ(first, second);
  std::vector<int> sorted = first;
  std::sort(sorted.begin(), sorted.end());
  // Guards against both orders being equal merely because nothing was shuffled. With twelve blocks
  // a true shuffle gives the sorted order about once in 479 million, and the fixed seed makes the
  // result the same on every run.
  EXPECT_NE(first, sorted) << "the blocks were shuffled at all";
}

TEST_F(ChainTest, DestroyAllFromSceneLeavesNoBlocks) {
  WriteBlock("s", Straight("s", 100).Cache("Big"));
  MakeDriver();
  MakeTrack({{TrackID::WORLD1_A, {"s"}}});
  StartRun();
  Drive(500);
  std::vector<engine::Ref<engine::GameObject>> all;
  // These references do not keep the blocks alive: they turn false once the objects are destroyed,
  // and the loop below relies on that.
  for (const auto& l : track->blocksCache) all.insert(all.end(), l.begin(), l.end());
  track->DestroyAllFromScene();
  for (const auto& b : all) EXPECT_FALSE(b);
  EXPECT_FALSE(track->gameStarted);
}

}  // namespace

namespace {

class ChainEdgeTest : public ChainFixture {};

TEST_F(ChainEdgeTest, AChangeBeforeThePreviousReachedTheRoadFreesItsEndBlock) {
  for (const char* n : {"a1", "b1", "endA"}) WriteBlock(n, road_test::Straight(n, 100));
  MakeFollower();
  MakeTrack({{TrackID::WORLD1_A, {"a1"}, "", "endA"}, {TrackID::WORLD1_B, {"b1"}}});
  StartRun();
  engine::GameObject* endA = track->lastAmbientBlocksCache[0].get();
  // The change reserves endA at once by marking it used, although no block has been pushed yet.
  engine::SendMessage(worldObject, msg::ChangeAmbient, TrackID::WORLD1_B);
  EXPECT_EQ(track->lastblock.get(), endA);
  EXPECT_TRUE(BlockOf(endA)->used);
  engine::SendMessage(worldObject, msg::ChangeAmbient, TrackID::WORLD1_A);
  // Going back before endA reached the road must release it. If it stayed marked as used, later
  // changes away from A would find their only end block taken and skip it.
  EXPECT_FALSE(BlockOf(endA)->used);  // not reserved for good
  EXPECT_EQ(track->lastblock.get(), nullptr);
}

TEST_F(ChainEdgeTest, TheSingleAmbientTrackRunsItsOwnBlocks) {
  WriteBlock("fork", road_test::Fork("fork", 40, 200, 10, {"s"}));
  WriteBlock("s", road_test::Straight("s", 120));
  RoadTestDriver* d = MakeDriver();
  engine::GameObject* host = engine().CreateObject("Internal");
  auto* internal = host->AddComponent<EndlessTrackInternal>();
  internal->blocks = {engine::TemplateRef("fork"), engine::TemplateRef("s")};
  // This track is handed its controller directly and takes its blocks and distance from its own
  // fields, so no GameSetup or MakeTrack is needed.
  internal->controller = d;
  internal->minDistance = 250;
  Step(1.0 / 60.0);  // the cache is filled at the first frame
  EXPECT_EQ(internal->blocksCache.size(), 2u);
  engine::SendMessage(host, msg::OnStartGame);
  ASSERT_TRUE(d->IsRunning());
  for (int i = 0; i < 200; ++i) {
    d->Advance(20);
    Step(1.0 / 60.0);
  }
  // 200 steps of 20 m make 4000 m; a shortfall would mean that the road ran out under the driver.
  EXPECT_NEAR(d->TrackPos(), 4000, 0.1f);
  EXPECT_EQ(d->StuckFrames(), 0);
  EXPECT_LT(internal->nextRelaxTime, 0);  // no relax timer in this variant
  // Forks are part of this road, so the limit covers blocks on branches not yet cleared as well as
  // those ahead on the driver's own.
  EXPECT_LE(internal->LiveBlockCount(), 10);
  engine::SendMessage(host, msg::OnGameover);
  EXPECT_EQ(internal->LiveBlockCount(), 0);
  EXPECT_FALSE(d->IsRunning());
}

}  // namespace

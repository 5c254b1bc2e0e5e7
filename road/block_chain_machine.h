#pragma once
// BlockChainMachine: the endless block chain shared by the world's track
// (EndlessTrack, with ambients) and its single-ambient variant
// (EndlessTrackInternal). It keeps block instances ahead of the driver:
// places a block at the open end of every branch the driver comes within
// `minDistance` of, removes blocks the driver has left `distForDeletion`
// behind (at most one per frame), follows forks (a block with several exits
// starts one branch per exit) and clears the branch not taken once the fork
// is behind. The next block is drawn among the least recently used ones
// that suit the difficulty, the ambient and the exit's lists; its layer of
// roadside objects is chosen by difficulty, or its relax layer during a
// relax stretch.
//
// Every record the chain links (block nodes, block branches, token
// branches) is owned by a block instance or by the machine's pools, so a
// warmed-up run allocates nothing.

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/template_ref.h"
#include "framework/singleton.h"
#include "road/block_records.h"
#include "road/track_branch.h"
#include "road/track_follower.h"

namespace engine {
class GameObject;
class Random;
}  // namespace engine
class EndlessBlock;
class EndlessTrack;

template <class Base>
class BlockChainMachine : public Base {
public:
  // ---- tuning (editor data, or the world's configuration) ----
  int randomSetSize = 5;
  engine::Ref<TrackFollower> controller;
  float minDistance = 25.0f;
  float distForDeletion = 10.0f;
  float relaxDeltaTimeMin = 35.0f;
  float relaxDeltaTimeMax = 45.0f;
  float noRelaxAfterMeters = 2000.0f;

  // ---- state ----
  std::vector<engine::TemplateRef> blocks;  // by block id
  bool gameStarted = false;
  std::vector<std::vector<engine::Ref<engine::GameObject>>> blocksCache;  // per block id, its instances
  std::vector<BlocksBranch*> branches;  // live branches; the first is where removal happens
  std::vector<OpenBranch> openBranches;
  std::list<int> blockIdsLRU;  // least recently used first
  float nextRelaxTime = -1.0f;
  float relaxRailsLength = -1.0f;

  BlocksBranch* FirstBranch() const { return branches.empty() ? nullptr : branches.front(); }
  TrackFollower* Controller() const { return controller.get(); }
  bool IsRelaxing() const { return relaxRailsLength > 0.0f; }

  // ---- the chain's steps, each replaceable ----
  virtual void PushBlock(int openBranchIndex, int exitIndex);
  // True when that was the branch's last block (the branch is gone).
  virtual bool PopBlock(BlocksBranch* branch);
  // Places `next` after exit `exitIndex` of `previous` (or at the origin),
  // picks its layer, tells it it moved and adds its tokens to `trackBranch`.
  // Returns the token branches its forks started.
  virtual const std::vector<TrackBranch*>& PlaceBlock(OpenBranch& open, TrackBranch* trackBranch,
                                                      engine::GameObject* previous, engine::GameObject* next,
                                                      int exitIndex);
  // -1 when no block at all can follow (no blocks).
  virtual int GetRandomBlockId(int openBranchIndex, int exitIndex);
  virtual engine::GameObject* GetFreeBlock(int id, bool flag) = 0;
  // The block that starts a branch (the run's first, or the first after a
  // fork exit).
  virtual engine::GameObject* GetBranchStartBlock(int id) { return GetFreeBlock(id, true); }
  virtual bool IsInCurrentAmbient(int /*id*/) const { return true; }
  virtual void ClearUnlinkedBranches();
  int FindOpenBranchIndex(const BlocksBranch* branch) const;
  // Orders the list by a random byte per element.
  void Shuffle(std::list<int>& ids);
  // The class-wide generator that shuffles, seeded from the engine's seed
  // stream (from the clock unless the engine was seeded), again each time
  // that stream is seeded anew.
  static engine::Random& Rng();

  // The template's id (its last index in `blocks`), or -1.
  int TemplateId(const std::string& templateName) const;
  // The first instance of the block: its frequency, layers and relax flag.
  EndlessBlock* Prototype(int id) const;
  size_t BranchRecordsCreated() const { return branchStore_.size() + trackBranches_.Created(); }
  int LiveBlockCount() const;

protected:
  // Registers block `id` with its instances and LRU copies.
  void AddCachedBlock(int id, const engine::TemplateRef& templ);
  // A cached copy of the template, inactive; its exit lists resolved to ids.
  virtual engine::GameObject* MakeInstance(const engine::TemplateRef& templ);
  void ResolveLinkLists(engine::GameObject* instance) const;
  void StartChain();
  void UpkeepChain();
  // Gives every branch record back; the instances stay where they are.
  void ReleaseChain();
  void ReleaseInstance(engine::GameObject* instance);
  BlocksBranch* AcquireBranch();
  void RetireBranch(BlocksBranch* branch);
  void RemoveBranch(BlocksBranch* branch);
  int PickLayer(const EndlessBlock& block) const;
  // After a block is placed: a fork closes the open branch and opens one per
  // exit; any other block becomes the open end.
  void AfterPlacement(int openBranchIndex, BlocksBranch* branch, EndlessBlock* placed,
                      const std::vector<TrackBranch*>& newBranches);
  // Walks the LRU list for a block when no block passes every test.
  int FallbackBlockId(EndlessBlock* last, int exitIndex);

  std::map<std::string, int, std::less<>> templateIds_;
  TrackBranchPool trackBranches_;
  std::vector<std::unique_ptr<BlocksBranch>> branchStore_;
  std::vector<BlocksBranch*> freeBranches_;
  std::vector<BlocksBranch*> retired_;  // gone from the road but still the driver's
  std::vector<std::list<int>::iterator> slots_;
  std::vector<TrackBranch*> newBranches_;
};

extern template class BlockChainMachine<Singleton<EndlessTrack>>;
extern template class BlockChainMachine<engine::Component>;

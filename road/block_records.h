#pragma once
// The records the block chain strings together: a block instance's node in
// its branch, a branch of blocks (with the token branch the driver follows),
// and an open branch end that can still be extended. EndlessTrackInternal
// names them; EndlessTrack and the driver use them.
//
// Nodes belong to their block instance and branches to the track's pools,
// so the chain makes none of them once a run has warmed up.

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"

class EndlessBlock;
class EndlessObject;
class TrackBranch;

struct BlockNode {
  explicit BlockNode(engine::GameObject* blockObject);

  engine::Ref<engine::GameObject> block;
  BlockNode* prev = nullptr;
  BlockNode* next = nullptr;
  engine::Ref<EndlessBlock> component;
  std::vector<engine::Ref<EndlessObject>> objects;

  engine::Transform* transform() const { return block ? &block->transform() : nullptr; }
};

struct BlocksBranch {
  BlockNode* head = nullptr;  // oldest block
  BlockNode* tail = nullptr;  // newest block
  BlocksBranch* prev = nullptr;  // the branch this one continues
  std::vector<BlocksBranch*> links;  // per exit of the last block, set at a fork
  TrackBranch* trackBranch = nullptr;

  bool HasBlocks() const { return head != nullptr; }
  void Reset();
};

struct OpenBranch {
  BlocksBranch* branch = nullptr;
  engine::Ref<EndlessBlock> lastBlock;
  int lastBlockLinkIndex = 0;
};

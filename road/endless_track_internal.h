#pragma once
// EndlessTrackInternal: the single-ambient block chain, built from its own
// list of block templates at its first frame. It has no ambients, start or
// end blocks, and no relax timer (so no relax stretch ever starts); a block
// with no free instance gets a new one. It also names the records the chain
// strings together.

#include <vector>

#include "engine/core/template_ref.h"
#include "road/block_chain_machine.h"
#include "road/block_records.h"

class EndlessTrackInternal : public BlockChainMachine<engine::Component> {
  ENGINE_COMPONENT(EndlessTrackInternal)
public:
  using BlockNode = ::BlockNode;
  using BlocksBranch = ::BlocksBranch;
  using OpenBranch = ::OpenBranch;

  // The editor's block templates are `blocks`.

  void OnStartGame();
  void OnGameover();

  engine::GameObject* GetFreeBlock(int id, bool flag) override;

  void OnFirstFrame() override;
  void OnUpdate() override;

private:
  bool cacheFilled_ = false;
};

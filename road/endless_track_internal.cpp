/*
 * Keeps a pool of block instances for each template and drives the chain from engine events. The
 * first frame fills the pool, a start message begins the chain and sets the controller running on
 * its first branch, updates maintain the chain, and game over releases it. gameStarted gates both
 * starting and updating, while cacheFilled_ lets the pool be filled once, whether the first frame
 * or the start message comes first.
 */
#include "road/endless_track_internal.h"

#include "engine/core/component_decl.h"
#include "framework/messages.h"
#include "road/block_chain_machine_impl.h"

template class BlockChainMachine<engine::Component>;

ENGINE_DEFINE_COMPONENT(EndlessTrackInternal)

void EndlessTrackInternal::Declare(engine::ComponentDecl<EndlessTrackInternal>& d) {
  d.Field("blocks", &EndlessTrackInternal::blocks);
  d.Field("randomSetSize", &EndlessTrackInternal::randomSetSize);
  d.Field("controller", &EndlessTrackInternal::controller);
  d.Field("minDistance", &EndlessTrackInternal::minDistance);
  d.Field("distForDeletion", &EndlessTrackInternal::distForDeletion);
  d.Field("relaxDeltaTimeMin", &EndlessTrackInternal::relaxDeltaTimeMin);
  d.Field("relaxDeltaTimeMax", &EndlessTrackInternal::relaxDeltaTimeMax);
  d.Field("noRelaxAfterMeters", &EndlessTrackInternal::noRelaxAfterMeters);
  d.Handle<&EndlessTrackInternal::OnStartGame>(msg::OnStartGame);
  d.Handle<&EndlessTrackInternal::OnGameover>(msg::OnGameover);
}

void EndlessTrackInternal::OnFirstFrame() {
  if (cacheFilled_) return;
  cacheFilled_ = true;
  // One list per template, indexed by template id. An empty template keeps its empty list, so with
  // templates A, none, B the id of B is still 2.
  blocksCache.assign(blocks.size(), {});
  for (size_t i = 0; i < blocks.size(); ++i) templateIds_[blocks[i].name()] = static_cast<int>(i);
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (!blocks[i].empty()) AddCachedBlock(static_cast<int>(i), blocks[i]);
  }
  // A separate pass, so link lists are resolved only once the instances of all the templates are
  // cached.
  for (const auto& list : blocksCache) {
    for (const auto& instance : list) ResolveLinkLists(instance.get());
  }
  Shuffle(blockIdsLRU);
}

void EndlessTrackInternal::OnStartGame() {
  if (!cacheFilled_) OnFirstFrame();
  if (gameStarted) return;
  StartChain();
  if (TrackFollower* c = Controller()) c->StartRunning(FirstBranch());
}

void EndlessTrackInternal::OnUpdate() {
  if (gameStarted) UpkeepChain();
}

void EndlessTrackInternal::OnGameover() {
  // The controller stops running before the blocks and the chain under it are released.
  if (TrackFollower* c = Controller()) c->EndRunning();
  // The test comes before the decrement, so the unsigned index runs 2, 1, 0 for three lists and
  // the loop is skipped for none.
  for (size_t i = blocksCache.size(); i-- > 0;) {
    for (const auto& instance : blocksCache[i]) ReleaseInstance(instance.get());
  }
  ReleaseChain();
  relaxRailsLength = -1.0f;
  nextRelaxTime = -1.0f;
  gameStarted = false;
}

engine::GameObject* EndlessTrackInternal::GetFreeBlock(int id, bool /*flag*/) {
  if (id < 0 || id >= static_cast<int>(blocksCache.size())) return nullptr;
  auto& list = blocksCache[static_cast<size_t>(id)];
  for (const auto& instance : list) {
    EndlessBlock* b = instance ? instance->GetComponent<EndlessBlock>() : nullptr;
    if (b != nullptr && !b->used) {
      // Marked before it is handed out, so a second request for the same id gets another instance.
      b->used = true;
      instance->SetActive(true);
      return instance.get();
    }
  }
  road_log::Write(engine::LogLevel::Info, "New block #%d", id);
  engine::GameObject* instance = MakeInstance(blocks[static_cast<size_t>(id)]);
  if (instance == nullptr) return nullptr;
  instance->GetComponent<EndlessBlock>()->used = true;
  instance->SetActive(true);
  // The new instance joins the pool, so later requests can reuse it once it is no longer used.
  list.emplace_back(instance);
  return instance;
}

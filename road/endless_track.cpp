/*
 * Supplies the chain with block instances for the current ambient and drives it during a run.
 * OnCreate copies the world's setup, joins the ambients' blocks into one list whose index is the
 * block id, and fills the caches. GetFreeBlock then hands out instances whose used flag is clear,
 * and OnGameover releases them for the next run. ChangeAmbient only sets worldBlockID, lastblock
 * and ambientJustChanged; the following GetFreeBlock calls turn these into an end block, a start
 * block and then ordinary blocks.
 */
#include "road/endless_track.h"

#include "engine/core/component_decl.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "framework/game_core.h"
#include "framework/messages.h"
#include "framework/time_manager.h"
#include "road/block_chain_machine_impl.h"
#include "road/track_controller.h"

// The template's member bodies come from block_chain_machine_impl.h, so they are compiled here for
// this base class.
template class BlockChainMachine<Singleton<EndlessTrack>>;

ENGINE_DEFINE_COMPONENT(EndlessTrack)

void EndlessTrack::Declare(engine::ComponentDecl<EndlessTrack>& d) {
  d.Field("randomSetSize", &EndlessTrack::randomSetSize);
  d.Field("minDistance", &EndlessTrack::minDistance);
  d.Field("distForDeletion", &EndlessTrack::distForDeletion);
  d.Field("relaxDeltaTimeMin", &EndlessTrack::relaxDeltaTimeMin);
  d.Field("relaxDeltaTimeMax", &EndlessTrack::relaxDeltaTimeMax);
  d.Field("noRelaxAfterMeters", &EndlessTrack::noRelaxAfterMeters);
  d.Handle<&EndlessTrack::OnStartGame>(msg::OnStartGame);
  d.Handle<&EndlessTrack::OnGameover>(msg::OnGameover);
  d.Handle<&EndlessTrack::ChangeAmbient>(msg::ChangeAmbient);
}

TrackID EndlessTrack::ReduceAmbient(TrackID id) const {
  int v = static_cast<int>(id);
  // Ids go in groups of four: 6 becomes 2, 9 becomes 1 and 14 becomes 2. Taking off 12 first
  // leaves at most one more step, so 21 goes to 9 and then to 1.
  if (v >= 12) v -= 12;
  if (v >= 8) {
    v -= 8;
  } else if (v >= 4) {
    v -= 4;
  }
  const int count = static_cast<int>(worldBlockList.size());
  if (v < 0) v = 0;
  // In a world with three ambients, id 7 reduces to 3 and is then lowered to 2. With no ambients
  // there is nothing to clamp to, so users of the index still check its bounds.
  if (count > 0 && v >= count) {
    road_log::Write(engine::LogLevel::Warning, "Ambient %d is not part of this world (it has %d); using %d",
                    static_cast<int>(id), count, count - 1);
    v = count - 1;
  }
  return static_cast<TrackID>(v);
}

float EndlessTrack::MasterTime() const {
  TimeManager* tm = TimeManager::Instance();
  return tm != nullptr ? tm->MasterSource()->TotalTime() : 0.0f;
}

// ---- setting up ----

void EndlessTrack::ReadWorldSetup() {
  GameCore* core = GameCore::Instance();
  // Without a game core the component's own field values stay in force.
  if (core == nullptr) return;
  const GameSetup::TrackData& info = core->CurrentWorldInfo().trackInfo;
  worldBlockList = info.trackDataList;
  worldBlockID = info.worldBlockID;
  stageConfiguration = info.stageConfiguration;
  randomSetSize = info.randomSetSize;
  minDistance = info.minDistance;
  distForDeletion = info.distForDeletion;
  relaxDeltaTimeMin = info.relaxDeltaTimeMin;
  relaxDeltaTimeMax = info.relaxDeltaTimeMax;
  noRelaxAfterMeters = info.noRelaxAfterMeters;
  if (!worldBlockList.empty()) {
    // Edits this track's copy of the list. Block id 0 falls back to the default block when the
    // first ambient lists no blocks or leaves its first slot empty.
    std::vector<engine::TemplateRef>& first = worldBlockList.front().blocks;
    if (first.empty()) first.emplace_back();
    if (first.front().empty()) first.front() = core->defaultEndlessBlock;
  }
}

void EndlessTrack::OnCreate() {
  ReadWorldSetup();
  // OnStartGame takes the starting ambient from this component, so one is added if the object
  // lacks it.
  if (gameObject()->GetComponent<TrackController>() == nullptr) gameObject()->AddComponent<TrackController>();
  if (engine::GameObject* player = gameObject()->engine().FindWithTag("Player")) {
    controller = player->GetComponent<TrackFollower>();
  }
  for (const TrackData& ambient : worldBlockList) {
    MinMaxIndexes range;
    // Ids run on across ambients: with 5 and 3 blocks the ranges are 0-4 and 5-7. An ambient
    // without blocks after these gets 8-7, which contains no id.
    range.minIndex = static_cast<int>(blocks.size());
    for (const engine::TemplateRef& b : ambient.blocks) {
      blocks.push_back(b);
      blocksData.push_back(BlockData{ambient.trackStartID, 0});
    }
    range.maxIndex = static_cast<int>(blocks.size()) - 1;
    ambientsBlockListIndexes.push_back(range);
    // These four lists grow by one entry per ambient, so an index into worldBlockList is valid in
    // each of them.
    firstAmbientBlocksCache.emplace_back();
    lastAmbientBlocksCache.emplace_back();
    firstAmbientBlocksData.push_back(BlockData{ambient.trackStartID, 0});
    lastAmbientBlocksData.push_back(BlockData{ambient.trackStartID, 0});
  }
  if (worldBlockList.empty()) {
    engine::Log::Error("EndlessTrack: the world has no ambients; no road can be built");
  }
  // Needs the ambient list read above; from here on worldBlockID serves as an index into it.
  worldBlockID = ReduceAmbient(worldBlockID);
  FillCache();
  engine::RenderSettings::RefreshEnvironmentLighting();
}

engine::GameObject* EndlessTrack::CreateInstanceForCache(const engine::TemplateRef& templ, const BlockData& data) {
  engine::GameObject* instance = MakeInstance(templ);
  // An offset of 0 leaves the light-map indices as the template has them.
  if (instance == nullptr || data.lightmapserializedObjectffset == 0) return instance;
  std::vector<engine::Renderer*> renderers;
  instance->GetComponentsInChildren<engine::Renderer>(renderers, true);
  for (engine::Renderer* r : renderers) {
    // Indices above 253 are not shifted: with an offset of 4, 10 becomes 14 while 254 stays.
    if (r->lightmapIndex <= 253) r->lightmapIndex += data.lightmapserializedObjectffset;
  }
  return instance;
}

void EndlessTrack::FillCache() {
  blocksCache.assign(blocks.size(), {});
  // A template listed more than once keeps the id of its last entry.
  for (size_t i = 0; i < blocks.size(); ++i) templateIds_[blocks[i].name()] = static_cast<int>(i);
  for (size_t i = 0; i < blocks.size(); ++i) {
    // An empty slot keeps its id and an empty cache list, so blocks and blocksCache stay aligned.
    if (blocks[i].empty()) continue;
    AddCachedBlock(static_cast<int>(i), blocks[i]);
  }
  // Exit lists name blocks by template; every id is known now.
  for (const auto& list : blocksCache) {
    for (const auto& instance : list) ResolveLinkLists(instance.get());
  }
  Shuffle(blockIdsLRU);
  for (size_t k = 0; k < worldBlockList.size(); ++k) {
    // Made up front to spare an ambient change the work; the two getters create the instance later
    // if its slot is still empty.
    if (!worldBlockList[k].endBlock.empty()) {
      lastAmbientBlocksCache[k] = CreateInstanceForCache(worldBlockList[k].endBlock, lastAmbientBlocksData[k]);
    }
    if (!worldBlockList[k].startBlock.empty()) {
      firstAmbientBlocksCache[k] = CreateInstanceForCache(worldBlockList[k].startBlock, firstAmbientBlocksData[k]);
    }
  }
}

// ---- runs ----

void EndlessTrack::OnStartGame() {
  if (gameStarted) {
    engine::Log::Warning("EndlessTrack: a run is already going; the start is ignored");
    return;
  }
  // The player may not have been there when the track was created, so it is looked up again.
  if (!controller) {
    if (engine::GameObject* player = gameObject()->engine().FindWithTag("Player")) {
      controller = player->GetComponent<TrackFollower>();
    }
  }
  if (TrackController* stages = gameObject()->GetComponent<TrackController>()) {
    // OnGameover puts worldBlockID back to the first ambient, so each run takes it from the stage
    // controller anew. It must be set before StartChain, because the choice of blocks depends on
    // it.
    worldBlockID = ReduceAmbient(stages->CurrentAmbient());
  } else {
    worldBlockID = ReduceAmbient(worldBlockID);
  }
  StartChain();
  nextRelaxTime = MasterTime() + engine::Random::Global().Range(relaxDeltaTimeMin, relaxDeltaTimeMax);
  // Comes after StartChain, which has to build the branch the follower is given.
  if (TrackFollower* c = Controller()) c->StartRunning(FirstBranch());
}

void EndlessTrack::OnUpdate() {
  if (!gameStarted) return;
  UpkeepChain();
  TrackFollower* c = Controller();
  // Relax stretches stop once the session reaches noRelaxAfterMeters, and a nextRelaxTime of -1
  // means none is scheduled.
  if (c != nullptr && c->SessionMeters() < noRelaxAfterMeters && nextRelaxTime > 0.0f) {
    const float now = MasterTime();
    if (nextRelaxTime <= now) {
      relaxRailsLength = 100.0f;
      // Counted from now rather than from the missed due time, so one long frame cannot bring
      // several at once. Due at 50, noticed at 50.3 and with a range of 20-30, the next falls
      // between 70.3 and 80.3.
      nextRelaxTime = now + engine::Random::Global().Range(relaxDeltaTimeMin, relaxDeltaTimeMax);
    }
  }
}

void EndlessTrack::OnGameover() {
  // The follower stops first, while the branches it walks are still in place.
  if (TrackFollower* c = Controller()) c->EndRunning();
  for (size_t i = blocksCache.size(); i-- > 0;) {
    for (const auto& instance : blocksCache[i]) ReleaseInstance(instance.get());
  }
  for (const auto& instance : firstAmbientBlocksCache) ReleaseInstance(instance.get());
  for (const auto& instance : lastAmbientBlocksCache) ReleaseInstance(instance.get());
  ReleaseChain();
  // Drops only the pending references; the instances stay in their ambient caches for the next
  // run.
  firstblock.reset();
  lastblock.reset();
  relaxRailsLength = -1.0f;
  nextRelaxTime = -1.0f;
  ambientJustChanged = false;
  spawnFirstAmbientBlock = false;
  worldBlockID = TrackID::WORLD1_A;
  gameStarted = false;
}

void EndlessTrack::DestroyAllFromScene() {
  engine::Engine& engine = gameObject()->engine();
  // The chain is let go first, because its nodes are owned by the blocks destroyed below.
  ReleaseChain();
  gameStarted = false;
  for (auto& list : blocksCache) {
    for (auto& instance : list) {
      if (instance) engine.Destroy(instance.get());
      // Only the reference is cleared. The lists keep their sizes, so ids and ambient indices
      // still fit.
      instance.reset();
    }
  }
  for (auto& instance : firstAmbientBlocksCache) {
    if (instance) engine.Destroy(instance.get());
    instance.reset();
  }
  for (auto& instance : lastAmbientBlocksCache) {
    if (instance) engine.Destroy(instance.get());
    instance.reset();
  }
  firstblock.reset();
  lastblock.reset();
}

// ---- ambients ----

void EndlessTrack::ChangeAmbient(TrackID next) {
  // A change that comes before the previous one reached the road drops the
  // blocks it had set aside, which would otherwise stay reserved for good.
  if (ambientJustChanged && lastblock) {
    if (EndlessBlock* b = lastblock->GetComponent<EndlessBlock>()) b->used = false;
  }
  // Must run before worldBlockID changes, since it looks up the end block of the ambient still
  // current. The result is null when that ambient has no end block or its only instance is in use.
  lastblock = GetAmbientLastBlock();
  ambientJustChanged = true;
  worldBlockID = ReduceAmbient(next);
}

bool EndlessTrack::IsInCurrentAmbient(int id) const {
  const int k = AmbientIndex();
  if (k < 0 || k >= static_cast<int>(ambientsBlockListIndexes.size())) return false;
  const MinMaxIndexes& r = ambientsBlockListIndexes[static_cast<size_t>(k)];
  return id >= r.minIndex && id <= r.maxIndex;
}

void EndlessTrack::MarkUsedAndShow(engine::GameObject* instance, bool show) {
  if (instance == nullptr) return;
  // The flag reserves the instance, whether or not it is shown yet.
  if (EndlessBlock* b = instance->GetComponent<EndlessBlock>()) b->used = true;
  if (show) instance->SetActive(true);
}

engine::GameObject* EndlessTrack::GetAmbientFirstBlock(int id, bool startGame) {
  const int k = AmbientIndex();
  engine::GameObject* instance = nullptr;
  if (k >= 0 && k < static_cast<int>(worldBlockList.size())) {
    auto& slot = firstAmbientBlocksCache[static_cast<size_t>(k)];
    if (!slot && !worldBlockList[static_cast<size_t>(k)].startBlock.empty()) {
      slot = CreateInstanceForCache(worldBlockList[static_cast<size_t>(k)].startBlock,
                                    firstAmbientBlocksData[static_cast<size_t>(k)]);
    }
    EndlessBlock* b = slot ? slot->GetComponent<EndlessBlock>() : nullptr;
    // Each ambient has a single start block instance, so one that is still in use cannot be given
    // out again.
    if (b != nullptr && !b->used) instance = slot.get();
  }
  // At the start of a run an ordinary block stands in for a missing start block; during an ambient
  // change the caller gets null. GetFreeBlock calls this with startGame false, so the two cannot
  // call each other endlessly.
  if (instance == nullptr) return startGame ? GetFreeBlock(id, false) : nullptr;
  MarkUsedAndShow(instance, true);
  return instance;
}

engine::GameObject* EndlessTrack::GetAmbientLastBlock() {
  const int k = AmbientIndex();
  if (k < 0 || k >= static_cast<int>(worldBlockList.size())) return nullptr;
  if (worldBlockList[static_cast<size_t>(k)].endBlock.empty()) return nullptr;
  auto& slot = lastAmbientBlocksCache[static_cast<size_t>(k)];
  if (!slot) {
    slot = CreateInstanceForCache(worldBlockList[static_cast<size_t>(k)].endBlock,
                                  lastAmbientBlocksData[static_cast<size_t>(k)]);
  }
  EndlessBlock* b = slot ? slot->GetComponent<EndlessBlock>() : nullptr;
  if (b == nullptr) return nullptr;
  // The ambient's only end block is still reserved or on the road, so this change goes without
  // one.
  if (b->used) {
    const auto& names = engine::EnumNames<TrackID>::values;
    const int ambient = static_cast<int>(worldBlockList[static_cast<size_t>(k)].trackStartID);
    const char* name = ambient >= 0 && ambient < static_cast<int>(names.size()) ? names[static_cast<size_t>(ambient)].second : "?";
    road_log::Write(engine::LogLevel::Info, "Loaded Last Block %s", name);
    return nullptr;
  }
  // Reserved but left hidden until GetFreeBlock puts it on the road.
  MarkUsedAndShow(slot.get(), false);
  return slot.get();
}

engine::GameObject* EndlessTrack::TakeCachedInstance(int id) {
  if (id < 0 || id >= static_cast<int>(blocksCache.size())) return nullptr;
  auto& list = blocksCache[static_cast<size_t>(id)];
  for (const auto& instance : list) {
    EndlessBlock* b = instance ? instance->GetComponent<EndlessBlock>() : nullptr;
    // The first instance not in use wins, so a longer list is touched only when the earlier ones
    // are taken.
    if (b != nullptr && !b->used) {
      MarkUsedAndShow(instance.get(), true);
      return instance.get();
    }
  }
  // Every instance is on the road: one more, kept in the cache from now on.
  engine::GameObject* instance = CreateInstanceForCache(blocks[static_cast<size_t>(id)], blocksData[static_cast<size_t>(id)]);
  if (instance == nullptr) return nullptr;
  instance->transform().SetPosition(Vector3G::zero);
  MarkUsedAndShow(instance, true);
  // Joining the list lets later calls reuse the instance and lets OnGameover release it with the
  // rest.
  list.emplace_back(instance);
  return instance;
}

engine::GameObject* EndlessTrack::GetFreeBlock(int id, bool flag) {
  // With both special blocks available, the first call after a change returns the old ambient's
  // end block, the second the new one's start block, and the third an ordinary block. The first
  // two ignore id.
  if (ambientJustChanged) {
    ambientJustChanged = false;
    spawnFirstAmbientBlock = true;
    // A start block still waiting from an earlier change is given back before its reference is
    // replaced, or it would stay reserved for the rest of the run.
    if (firstblock) {
      if (EndlessBlock* b = firstblock->GetComponent<EndlessBlock>()) b->used = false;
    }
    firstblock = GetAmbientFirstBlock(id, false);
    // GetAmbientFirstBlock has just shown it, but the end block goes first, so it is hidden until
    // its turn.
    if (firstblock) firstblock->SetActive(false);
    engine::GameObject* chosen = lastblock.get();
    // With no end block to place, the start block takes its turn at once. If that is missing too,
    // the code falls through to an ordinary block.
    if (chosen == nullptr) {
      spawnFirstAmbientBlock = false;
      chosen = firstblock.get();
      firstblock.reset();
    }
    if (chosen != nullptr) {
      MarkUsedAndShow(chosen, true);
      lastblock.reset();
      return chosen;
    }
  } else if (spawnFirstAmbientBlock && firstblock) {
    spawnFirstAmbientBlock = false;
    engine::GameObject* chosen = firstblock.get();
    MarkUsedAndShow(chosen, true);
    firstblock.reset();
    return chosen;
  }
  // The flag can still be set here only while firstblock is empty, as when the new ambient had no
  // free start block.
  if (flag) spawnFirstAmbientBlock = false;
  return TakeCachedInstance(id);
}

/*
 * Builds, extends and recycles the chain of road blocks. StartChain takes all branch records back,
 * opens one branch and pushes two blocks; UpkeepChain then pops what lies behind, clears branches
 * without a parent and pushes blocks at open ends. A push draws an id from the LRU list, links the
 * instance's node into its branch, lets PlaceBlock position it and collect its tokens, and ends in
 * AfterPlacement, which moves the open end or splits it at a fork. Branch records circulate
 * between freeBranches_, branches and, while the driver is still on one, retired_. AddCachedBlock
 * has to fill the cache and the LRU list before StartChain, or there is nothing to draw.
 */
#pragma once
// The definitions of BlockChainMachine, included by the two tracks' sources
// that instantiate it.

#include <algorithm>
#include <utility>

#include "engine/base/random.h"
#include "engine/core/engine.h"
#include "engine/core/messaging.h"
#include "engine/render/renderer.h"
#include "framework/messages.h"
#include "math/quaterniong.h"
#include "road/block_chain_machine.h"
#include "road/endless_block.h"
#include "road/endless_block_link.h"
#include "road/endless_object.h"
#include "road/mark.h"
#include "road/road_log.h"

// The statics exist once per instantiation of the template, so the two tracks each have a
// generator of their own.
template <class Base>
engine::Random& BlockChainMachine<Base>::Rng() {
  static engine::Random rng;
  // Needed beside the count: if Seedings() were still 0 at the first call, it would match the
  // initial value and leave the generator unseeded.
  static bool drawn = false;
  static uint64_t seedings = 0;
  // Drawn again once the engine's seed stream started over (a later engine
  // in the same process), so a seeded engine always lays the same road.
  if (!drawn || seedings != engine::Random::Seedings()) {
    rng.Seed(engine::Random::NewSeed());
    drawn = true;
    seedings = engine::Random::Seedings();
  }
  return rng;
}

template <class Base>
int BlockChainMachine<Base>::TemplateId(const std::string& templateName) const {
  auto it = templateIds_.find(templateName);
  return it == templateIds_.end() ? -1 : it->second;
}

// Answers null for an id out of range, for a block without instances and for one whose references
// are all empty, so callers can pass any id unchecked.
template <class Base>
EndlessBlock* BlockChainMachine<Base>::Prototype(int id) const {
  if (id < 0 || id >= static_cast<int>(blocksCache.size())) return nullptr;
  for (const auto& instance : blocksCache[static_cast<size_t>(id)]) {
    if (instance) return instance->template GetComponent<EndlessBlock>();
  }
  return nullptr;
}

// Counts by the active flag of the instances and does not look at `used`.
template <class Base>
int BlockChainMachine<Base>::LiveBlockCount() const {
  int n = 0;
  for (const auto& list : blocksCache) {
    for (const auto& instance : list) {
      if (instance && instance->activeSelf()) ++n;
    }
  }
  return n;
}

// Keys are drawn once per element before sorting, so the comparison stays consistent. Equal keys
// keep their old order: ids 4, 7, 9 with keys 200, 13, 200 become 7, 4, 9.
template <class Base>
void BlockChainMachine<Base>::Shuffle(std::list<int>& ids) {
  std::vector<std::pair<uint32_t, int>> keyed;
  keyed.reserve(ids.size());
  for (int id : ids) keyed.emplace_back(Rng().NextU32() & 0xFFu, id);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Refilling the list invalidates iterators into it, such as those left in slots_;
  // GetRandomBlockId empties slots_ before it collects again.
  ids.clear();
  for (const auto& k : keyed) ids.push_back(k.second);
}

// Names are looked up in templateIds_ as it stands at the call, so a template has to be registered
// before a list naming it is resolved. An unknown name becomes -1, which matches no block but
// still makes a white list count as non-empty.
template <class Base>
void BlockChainMachine<Base>::ResolveLinkLists(engine::GameObject* instance) const {
  EndlessBlock* block = instance != nullptr ? instance->GetComponent<EndlessBlock>() : nullptr;
  if (block == nullptr) return;
  for (const auto& ref : block->links) {
    EndlessBlockLink* link = ref.get();
    if (link == nullptr) continue;
    // Cleared first so that resolving the same instance again does not double its lists.
    link->whiteListIds.clear();
    link->blackListIds.clear();
    for (const auto& t : link->whiteList) link->whiteListIds.push_back(TemplateId(t.name()));
    for (const auto& t : link->blackList) link->blackListIds.push_back(TemplateId(t.name()));
  }
}

// Returns null when the template cannot be instantiated or has no EndlessBlock; in the second case
// the useless object is destroyed first.
template <class Base>
engine::GameObject* BlockChainMachine<Base>::MakeInstance(const engine::TemplateRef& templ) {
  engine::GameObject* instance = this->gameObject()->engine().Instantiate(templ);
  if (instance == nullptr) return nullptr;
  EndlessBlock* block = instance->GetComponent<EndlessBlock>();
  if (block == nullptr) {
    engine::Log::Error("Block template '" + templ.name() + "' has no EndlessBlock");
    this->gameObject()->engine().Destroy(instance);
    return nullptr;
  }
  block->used = false;
  block->toDelete = false;
  // Relies on the name being in templateIds_ already; otherwise the instance would carry id -1.
  block->id = TemplateId(templ.name());
  ResolveLinkLists(instance);
  for (const auto& object : block->Node().objects) {
    if (object) object->CollectParts();
  }
  instance->SetActive(false);
  return instance;
}

template <class Base>
void BlockChainMachine<Base>::AddCachedBlock(int id, const engine::TemplateRef& templ) {
  // Ids may arrive in any order: a gap stays an empty list, for which Prototype returns null.
  if (static_cast<int>(blocksCache.size()) <= id) blocksCache.resize(static_cast<size_t>(id) + 1);
  // Has to come before MakeInstance, which looks the id up by this name.
  templateIds_[templ.name()] = id;
  auto& list = blocksCache[static_cast<size_t>(id)];
  engine::GameObject* first = MakeInstance(templ);
  if (first == nullptr) {
    engine::Log::Error("Block #" + std::to_string(id) + " ('" + templ.name() + "') cannot be made; it is never placed");
    return;
  }
  list.emplace_back(first);
  const EndlessBlock* proto = first->GetComponent<EndlessBlock>();
  // The copies weight the draw, since each is an entry of its own in the LRU list: Lowest (0)
  // gives 1 copy, Medium (2) gives 5, Highest (4) gives 9.
  const int copies = 2 * static_cast<int>(proto->frequency) + 1;
  for (int i = 0; i < copies; ++i) blockIdsLRU.push_back(id);
  // Small (0) means 1 instance and Big (2) means 3. The loop starts at 1 because the first
  // instance is already in the list.
  const int instances = static_cast<int>(proto->cacheSize) + 1;
  for (int i = 1; i < instances; ++i) {
    if (engine::GameObject* o = MakeInstance(templ)) list.emplace_back(o);
  }
}

// Reuses a free record before making one. The store holds pointers to records, so a BlocksBranch*
// stays valid when the store grows.
template <class Base>
BlocksBranch* BlockChainMachine<Base>::AcquireBranch() {
  if (!freeBranches_.empty()) {
    BlocksBranch* b = freeBranches_.back();
    freeBranches_.pop_back();
    return b;
  }
  branchStore_.push_back(std::make_unique<BlocksBranch>());
  branchStore_.back()->links.reserve(4);
  // Room for every record in both lists, so handing one back later does not allocate.
  freeBranches_.reserve(branchStore_.size());
  retired_.reserve(branchStore_.size());
  return branchStore_.back().get();
}

// Takes a branch that is already off the road. While the driver is on it the record goes to
// retired_, untouched, and UpkeepChain recycles it later.
template <class Base>
void BlockChainMachine<Base>::RetireBranch(BlocksBranch* branch) {
  TrackFollower* c = Controller();
  if (c != nullptr && c->ActiveBranch() == branch) {
    // The driver still reads it; it goes back once the driver has left it.
    retired_.push_back(branch);
    return;
  }
  // Released before Reset, while the record still holds its token branch.
  trackBranches_.Release(branch->trackBranch);
  branch->Reset();
  freeBranches_.push_back(branch);
}

// Takes the branch out of both lists and cuts its children loose before the record can be reused.
// A child with a null `prev` is then up for ClearUnlinkedBranches.
template <class Base>
void BlockChainMachine<Base>::RemoveBranch(BlocksBranch* branch) {
  std::erase(branches, branch);
  const int open = FindOpenBranchIndex(branch);
  if (open >= 0) openBranches.erase(openBranches.begin() + open);
  for (BlocksBranch* b : branches) {
    if (b->prev == branch) b->prev = nullptr;
  }
  RetireBranch(branch);
}

// -1 is a normal answer: a branch that ended in a fork has no open end any more.
template <class Base>
int BlockChainMachine<Base>::FindOpenBranchIndex(const BlocksBranch* branch) const {
  for (size_t i = 0; i < openBranches.size(); ++i) {
    if (openBranches[i].branch == branch) return static_cast<int>(i);
  }
  return -1;
}

// Clears this node's own links but not those of its neighbours, so it suits taking a whole chain
// apart, not removing one block from a live branch.
template <class Base>
void BlockChainMachine<Base>::ReleaseInstance(engine::GameObject* instance) {
  if (instance == nullptr) return;
  if (EndlessBlock* block = instance->GetComponent<EndlessBlock>()) {
    block->used = false;
    BlockNode& node = block->Node();
    node.prev = nullptr;
    node.next = nullptr;
  }
  engine::BroadcastMessage(instance, msg::OnPopFromTrack, engine::Receivers::Optional);
  instance->SetActive(false);
}

// Unlike RetireBranch, this does not ask whether the driver is still on a branch, so the driver's
// ActiveBranch() must not be relied on until it is set to one of the new chain.
template <class Base>
void BlockChainMachine<Base>::ReleaseChain() {
  for (BlocksBranch* b : branches) {
    trackBranches_.Release(b->trackBranch);
    b->Reset();
    freeBranches_.push_back(b);
  }
  for (BlocksBranch* b : retired_) {
    trackBranches_.Release(b->trackBranch);
    b->Reset();
    freeBranches_.push_back(b);
  }
  branches.clear();
  retired_.clear();
  openBranches.clear();
}

template <class Base>
void BlockChainMachine<Base>::StartChain() {
  ReleaseChain();
  gameStarted = true;
  // Records for more branches than a road ahead ever holds at once (a fork
  // in every block up to the horizon), made now rather than mid-run.
  constexpr size_t kBranchRecords = 24;
  branches.reserve(kBranchRecords);
  openBranches.reserve(kBranchRecords);
  newBranches_.reserve(8);
  slots_.reserve(16);
  // Counts records made so far, not free ones, so a later start adds nothing once 24 exist.
  while (branchStore_.size() < kBranchRecords) {
    branchStore_.push_back(std::make_unique<BlocksBranch>());
    branchStore_.back()->links.reserve(4);
    freeBranches_.push_back(branchStore_.back().get());
  }
  freeBranches_.reserve(branchStore_.size());
  retired_.reserve(branchStore_.size());
  // The token branches are held until 24 exist; giving each back at once would let the pool hand
  // out the same one again and the count would not grow.
  std::vector<TrackBranch*> spare;
  while (trackBranches_.Created() < kBranchRecords) spare.push_back(trackBranches_.Acquire());
  for (TrackBranch* t : spare) trackBranches_.Release(t);
  BlocksBranch* first = AcquireBranch();
  first->trackBranch = trackBranches_.Acquire();
  branches.push_back(first);
  // No last block yet, so the first draw is not limited by any exit's lists.
  openBranches.push_back(OpenBranch{first, nullptr, 0});
  // Index 0 also serves the second push if the first block is a fork: its closed end is erased and
  // the first of the new ends moves into the slot.
  PushBlock(0, 0);
  PushBlock(0, 0);
}

// Expected once per frame while the chain runs; without a controller it does nothing. The order
// matters: popping a fork orphans its branches, and these are cleared before open ends are
// extended.
template <class Base>
void BlockChainMachine<Base>::UpkeepChain() {
  TrackFollower* c = Controller();
  if (c == nullptr) return;
  // Branches the driver has left since they went off the road.
  for (size_t i = retired_.size(); i-- > 0;) {
    BlocksBranch* b = retired_[i];
    if (c->ActiveBranch() == b) continue;
    // The walk runs from the back, so an erase shifts only entries already looked at.
    retired_.erase(retired_.begin() + static_cast<std::ptrdiff_t>(i));
    trackBranches_.Release(b->trackBranch);
    b->Reset();
    freeBranches_.push_back(b);
  }
  const float trackPos = c->TrackPos();

  // 1. Removal: the oldest block of the first branch, once it is far enough
  // behind; at most one per frame.
  if (BlocksBranch* first = FirstBranch(); first != nullptr && first->head != nullptr) {
    EndlessBlock* head = first->head->component.get();
    if (head != nullptr) {
      // With distForDeletion 10 and a block ending at 120, the mark is set once the driver is past
      // 130. It stays set until OnMove clears it at the next placement.
      if (!head->toDelete && trackPos > head->GetMaxEndTrackPosition() + distForDeletion) head->toDelete = true;
      if (head->toDelete) PopBlock(first);
    }
  }
  // 2. The branches a passed fork left without a parent.
  ClearUnlinkedBranches();
  // 3. Extension, last open branch first; a fork appends branches that wait
  // for the next frame.
  for (int i = static_cast<int>(openBranches.size()) - 1; i >= 0; --i) {
    // PushBlock is replaceable and may change the list, so the index is checked again.
    if (i >= static_cast<int>(openBranches.size())) continue;
    EndlessBlock* last = openBranches[static_cast<size_t>(i)].lastBlock.get();
    // With minDistance 25 and a last block ending at 120, the next one is pushed once the driver
    // is past 95. Each open end gets at most one block per call.
    if (last != nullptr && trackPos > last->GetMaxEndTrackPosition() - minDistance) {
      PushBlock(i, openBranches[static_cast<size_t>(i)].lastBlockLinkIndex);
    }
  }
}

// Adds one block to open end `o`. If no id or instance can be had it returns with the chain
// unchanged, and UpkeepChain tries again on a later call; an id already drawn has moved to the
// back of the LRU list by then.
template <class Base>
void BlockChainMachine<Base>::PushBlock(int o, int e) {
  if (o < 0 || o >= static_cast<int>(openBranches.size())) return;
  BlocksBranch* branch = openBranches[static_cast<size_t>(o)].branch;
  const int id = GetRandomBlockId(o, e);
  if (id < 0) return;

  // Read before linking, because linking the first node sets the head.
  const bool starts = branch->head == nullptr;
  engine::GameObject* object = starts ? GetBranchStartBlock(id) : GetFreeBlock(id, true);
  EndlessBlock* block = object != nullptr ? object->GetComponent<EndlessBlock>() : nullptr;
  if (block == nullptr) return;
  BlockNode* node = &block->Node();
  node->next = nullptr;

  engine::GameObject* previous = nullptr;
  int exit = e;
  if (!starts) {
    BlockNode* oldTail = branch->tail;
    node->prev = oldTail;
    oldTail->next = node;
    branch->tail = node;
    previous = oldTail->block.get();
  } else {
    node->prev = nullptr;
    branch->head = node;
    branch->tail = node;
    // The exit is the branch's place in the parent's links: with links {A, B}, branch B starts at
    // exit 1, whatever `e` was. Without a parent `previous` stays null and the block goes to the
    // origin.
    if (BlocksBranch* parent = branch->prev) {
      // The branch continues the parent's fork through its own exit.
      auto it = std::find(parent->links.begin(), parent->links.end(), branch);
      exit = it != parent->links.end() ? static_cast<int>(it - parent->links.begin()) : 0;
      previous = parent->tail != nullptr ? parent->tail->block.get() : nullptr;
    }
  }
  // The result may refer to newBranches_, which the next PlaceBlock clears, so it is used up at
  // once by AfterPlacement.
  const std::vector<TrackBranch*>& created =
      PlaceBlock(openBranches[static_cast<size_t>(o)], branch->trackBranch, previous, object, exit);
  AfterPlacement(o, branch, block, created);
}

template <class Base>
void BlockChainMachine<Base>::AfterPlacement(int o, BlocksBranch* branch, EndlessBlock* placed,
                                             const std::vector<TrackBranch*>& created) {
  if (!placed->IsFork()) {
    OpenBranch& open = openBranches[static_cast<size_t>(o)];
    open.lastBlock = placed;
    open.lastBlockLinkIndex = 0;
    // Without a fork there is no child branch to carry them, so they return to the pool.
    for (TrackBranch* t : created) trackBranches_.Release(t);
    return;
  }
  // A fork, also as the first block of a branch: the branch closes here and
  // every exit opens a branch of its own.
  openBranches.erase(openBranches.begin() + o);
  // One place per exit, indexed by exit number; PushBlock reads the exit back from this position.
  // An exit that gets no branch stays null.
  branch->links.assign(static_cast<size_t>(placed->ExitCount()), nullptr);
  for (size_t i = 0; i < created.size(); ++i) {
    TrackBranch* t = created[i];
    // Token branches are matched to exits by their first token, because their order need not be
    // the order of the exits.
    Mark* first = t->Token(t->FirstLiveIndex());
    int exit = -1;
    for (int j = 0; j < placed->ExitCount(); ++j) {
      EndlessBlockLink* link = placed->Exit(j);
      if (link != nullptr && first != nullptr && link->firstBranchToken == first) {
        exit = j;
        break;
      }
    }
    if (exit < 0) {
      road_log::Write(engine::LogLevel::Error, "Block '%s': no exit starts with token branch #%d",
                      placed->gameObject()->name().c_str(), static_cast<int>(i));
      trackBranches_.Release(t);
      continue;
    }
    BlocksBranch* child = AcquireBranch();
    branch->links[static_cast<size_t>(exit)] = child;
    placed->Exit(exit)->branch = child;
    road_log::Write(engine::LogLevel::Info, "Link #%d got branch #%d", exit, static_cast<int>(i));
    child->prev = branch;
    child->trackBranch = t;
    // The fork counts as the child's last block, so its end position decides when the child is
    // extended and its exit's lists limit the first block.
    openBranches.push_back(OpenBranch{child, placed, exit});
    branches.push_back(child);
  }
}

// Removes the oldest block. After a true result the record may already be back in the free list,
// so the caller must not use `branch` again.
template <class Base>
bool BlockChainMachine<Base>::PopBlock(BlocksBranch* branch) {
  BlockNode* node = branch->head;
  if (node == nullptr) {
    RemoveBranch(branch);
    return true;
  }
  if (EndlessBlock* block = node->component.get()) block->used = false;
  if (engine::GameObject* object = node->block.get()) {
    engine::BroadcastMessage(object, msg::OnPopFromTrack, engine::Receivers::Optional);
    object->SetActive(false);
  }
  // Saved first, since the node's links are cleared for its next use.
  BlockNode* next = node->next;
  node->next = nullptr;
  node->prev = nullptr;
  if (next != nullptr) {
    branch->head = next;
    next->prev = nullptr;
    // The tokens before the new head are behind the road now.
    EndlessBlock* nextBlock = next->component.get();
    Mark* firstToken = nextBlock != nullptr ? nextBlock->firstToken.get() : nullptr;
    // An index means something only within its own token branch, so the token must belong to this
    // one before its index is used.
    if (firstToken != nullptr && branch->trackBranch != nullptr && firstToken->trackBranch == branch->trackBranch) {
      branch->trackBranch->ForgetTokensBefore(firstToken->trackBranchIndex);
    }
    return false;
  }
  // The last block is gone, so the children lose their parent; ClearUnlinkedBranches then drops
  // those the driver did not take.
  for (BlocksBranch* child : branch->links) {
    if (child != nullptr) child->prev = nullptr;
  }
  branch->head = nullptr;
  branch->tail = nullptr;
  RemoveBranch(branch);
  return true;
}

// Clears parentless branches, sparing the driver's own and one whose newest block the driver is
// on.
template <class Base>
void BlockChainMachine<Base>::ClearUnlinkedBranches() {
  TrackFollower* c = Controller();
  BlocksBranch* active = c != nullptr ? c->ActiveBranch() : nullptr;
  BlockNode* activeBlock = c != nullptr ? c->ActiveBlock() : nullptr;
  // Children are appended behind their parent, so when clearing a branch orphans its children the
  // walk has already passed them; they are dealt with at the next call.
  for (int i = static_cast<int>(branches.size()) - 1; i >= 0; --i) {
    if (i >= static_cast<int>(branches.size())) continue;
    BlocksBranch* b = branches[static_cast<size_t>(i)];
    if (b->prev != nullptr || b == active) continue;
    if (b->head == nullptr) {
      // An exit's branch that never got a block and lost its fork: nothing
      // can ever extend it again.
      RemoveBranch(b);
      continue;
    }
    if (b->tail == activeBlock) continue;
    road_log::Write(engine::LogLevel::Info, "Clearing branch #%d", i);
    // Pops until the branch reports itself gone, so a whole branch goes in one call; the bound
    // ends the loop if a replaced PopBlock never returns true.
    for (int guard = 0; guard < 1024 && !PopBlock(b); ++guard) {
    }
  }
}

// Collects up to randomSetSize of the oldest LRU entries that pass every test, picks one and moves
// it to the back. Copies of one block can fill several slots.
template <class Base>
int BlockChainMachine<Base>::GetRandomBlockId(int o, int e) {
  TrackFollower* c = Controller();
  const int d = c != nullptr ? c->GetDifficultyValue() : 0;
  EndlessBlock* last = openBranches[static_cast<size_t>(o)].lastBlock.get();
  EndlessBlockLink* exit = last != nullptr ? last->Exit(e) : nullptr;
  // At least 1, as the modulo below needs a non-zero size.
  const int setSize = std::max(1, randomSetSize);
  slots_.clear();
  for (auto it = blockIdsLRU.begin(); it != blockIdsLRU.end() && static_cast<int>(slots_.size()) < setSize; ++it) {
    const int id = *it;
    EndlessBlock* proto = Prototype(id);
    if (proto == nullptr) continue;
    // A relax stretch ignores difficulty and asks only whether the block may appear in it.
    if (IsRelaxing()) {
      if (proto->excludeFromRelax) continue;
    } else {
      bool suits = false;
      for (const EndlessBlock::Layer& l : proto->layers) {
        if (!l.IsRelax() && d >= l.diffMin && d <= l.diffMax) {
          suits = true;
          break;
        }
      }
      if (!suits) continue;
    }
    if (!IsInCurrentAmbient(id)) continue;
    if (exit != nullptr) {
      // A non-empty white list decides alone; the black list counts only when the white list is
      // empty.
      if (!exit->whiteListIds.empty()) {
        if (std::find(exit->whiteListIds.begin(), exit->whiteListIds.end(), id) == exit->whiteListIds.end()) continue;
      } else if (std::find(exit->blackListIds.begin(), exit->blackListIds.end(), id) != exit->blackListIds.end()) {
        continue;
      }
    }
    slots_.push_back(it);
  }
  if (slots_.empty()) return FallbackBlockId(last, e);
  // Slots past the candidates are empty; scanning on from them lands on the
  // first candidate, which is therefore favoured.
  const int start = engine::Random::Global().Range(0, setSize);
  auto chosen = slots_.front();
  for (int s = 0; s < setSize; ++s) {
    const int slot = (start + s) % setSize;
    if (slot < static_cast<int>(slots_.size())) {
      chosen = slots_[static_cast<size_t>(slot)];
      break;
    }
  }
  const int id = *chosen;
  // Splicing moves the one chosen copy without allocating; other copies of the block keep their
  // places.
  blockIdsLRU.splice(blockIdsLRU.end(), blockIdsLRU, chosen);
  return id;
}

// Takes the first match in LRU order, with no random draw, and ignores difficulty and the relax
// flag.
template <class Base>
int BlockChainMachine<Base>::FallbackBlockId(EndlessBlock* last, int e) {
  // No block passes every test (no layer covers the difficulty, or an exit
  // lists only blocks of another ambient). The road must go on: keep to the
  // ambient and the exit's lists if any block allows it, else the ambient,
  // else the least recently used block of all.
  EndlessBlockLink* exit = last != nullptr ? last->Exit(e) : nullptr;
  auto allowed = [exit](int id) {
    if (exit == nullptr) return true;
    if (!exit->whiteListIds.empty()) {
      return std::find(exit->whiteListIds.begin(), exit->whiteListIds.end(), id) != exit->whiteListIds.end();
    }
    return std::find(exit->blackListIds.begin(), exit->blackListIds.end(), id) == exit->blackListIds.end();
  };
  auto chosen = blockIdsLRU.end();
  // Pass 0 checks the ambient and the exit's lists, pass 1 the ambient, pass 2 just that the block
  // has an instance.
  for (int pass = 0; pass < 3 && chosen == blockIdsLRU.end(); ++pass) {
    for (auto it = blockIdsLRU.begin(); it != blockIdsLRU.end(); ++it) {
      if (Prototype(*it) == nullptr) continue;
      if (pass < 2 && !IsInCurrentAmbient(*it)) continue;
      if (pass < 1 && !allowed(*it)) continue;
      chosen = it;
      break;
    }
  }
  if (chosen == blockIdsLRU.end()) {
    road_log::Write(engine::LogLevel::Error, "No road block can be placed: the track has no usable blocks");
    return -1;
  }
  road_log::Write(engine::LogLevel::Warning, "No road block suits difficulty %d here; using block #%d",
                  Controller() != nullptr ? Controller()->GetDifficultyValue() : 0, *chosen);
  const int id = *chosen;
  // Moved to the back as in a normal draw, so repeated fallbacks take turns among the blocks.
  blockIdsLRU.splice(blockIdsLRU.end(), blockIdsLRU, chosen);
  return id;
}

// Returns -1 when the block has no layers, or when a relax stretch meets a block without a relax
// layer.
template <class Base>
int BlockChainMachine<Base>::PickLayer(const EndlessBlock& block) const {
  const int k = static_cast<int>(block.layers.size());
  if (k == 0) return -1;
  if (IsRelaxing()) {
    for (int i = 0; i < k; ++i) {
      if (block.layers[static_cast<size_t>(i)].IsRelax()) return i;
    }
    return -1;
  }
  TrackFollower* c = Controller();
  const int d = c != nullptr ? c->GetDifficultyValue() : 0;
  // The walk from a random start takes the first layer that fits. With 3 layers of which 0 and 2
  // fit, start 0 gives layer 0, while starts 1 and 2 give layer 2.
  const int start = engine::Random::Global().Range(0, k);
  for (int i = 0; i < k; ++i) {
    const int index = (start + i) % k;
    const EndlessBlock::Layer& l = block.layers[static_cast<size_t>(index)];
    if (!l.IsRelax() && d >= l.diffMin && d <= l.diffMax) return index;
  }
  // No layer covers the difficulty, so the random start stands, whatever kind of layer it is.
  return start;
}

template <class Base>
const std::vector<TrackBranch*>& BlockChainMachine<Base>::PlaceBlock(OpenBranch& /*open*/, TrackBranch* trackBranch,
                                                                      engine::GameObject* previous,
                                                                      engine::GameObject* next, int e) {
  newBranches_.clear();
  EndlessBlock* block = next->GetComponent<EndlessBlock>();
  EndlessBlock* before = previous != nullptr ? previous->GetComponent<EndlessBlock>() : nullptr;
  const float start = before != nullptr ? before->GetEndTrackPosition(e) : 0.0f;

  // Blocks are only translated: every link faces the same way.
  engine::Transform& t = next->transform();
  // Reset before the entry link is measured, so that its rotation and offset do not include a turn
  // left on the instance.
  t.SetRotation(QuaternionG::identity);
  Vector3G position = Vector3G::zero;
  if (EndlessBlockLink* exit = before != nullptr ? before->Exit(e) : nullptr) {
    const Vector3G exitPos = exit->transform().position();
    const QuaternionG exitRot = exit->transform().rotation();
    Vector3G entryPos = Vector3G::zero;
    QuaternionG entryRot = QuaternionG::identity;
    if (EndlessBlockLink* entry = block->links.empty() ? nullptr : block->links[0].get()) {
      // An offset from the block's own origin, so the place where the recycled instance last stood
      // does not matter.
      entryPos = entry->transform().position() - t.position();
      entryRot = entry->transform().rotation();
    }
    // Puts the entry onto the exit. Without rotation, an exit at 100 and an entry offset of -5
    // along an axis give 105, and the entry lands on 100.
    position = exitPos - exitRot * (entryRot.inverse() * entryPos);
  }
  t.SetPosition(position);

  // Chosen before the broadcast, so that OnMove receivers find the new layer.
  block->activeLayer = PickLayer(*block);
  // EndlessBlock::OnMove clears toDelete; a recycled block that kept its mark would be popped as
  // soon as it became the head.
  engine::BroadcastMessage(next, msg::OnMove, engine::Receivers::Optional);
  // Also records the exits' track positions, which the relax count below and the next placement
  // read.
  block->AddToBranch(trackBranch, trackBranches_, newBranches_);

  if (IsRelaxing()) {
    // Takes the block's length off the stretch: with 50 left, a block from 200 to 230 leaves 20.
    // Another 30 would give -10, stored as -1, and the stretch is over.
    relaxRailsLength -= block->GetMaxEndTrackPosition() - start;
    if (relaxRailsLength < 0.0f) relaxRailsLength = -1.0f;
  }
  return newBranches_;
}

/*
 * Walks a block's tokens into track branches and answers questions about its exits and difficulty
 * range. AddToBranch runs FillBranch from firstToken, which extends the given branch up to a fork
 * and then recurses into branches taken from the pool; the resulting lengths become
 * endTrackPositions. The position getters read those, so they give 0 until the block has been
 * added to a branch, and the latest placement's values after that. The chain records' constructor
 * and reset are defined here too, since a block owns its own node.
 */
#include "road/endless_block.h"

#include <algorithm>

#include "engine/core/component_decl.h"
#include "framework/messages.h"
#include "road/endless_block_link.h"
#include "road/endless_object.h"
#include "road/mark.h"
#include "road/track_branch.h"

ENGINE_DEFINE_COMPONENT(EndlessBlock)

void EndlessBlock::Layer::Declare(engine::FieldSet<Layer, Layer>& f) {
  f.Field("name", &Layer::name);
  f.Field("perc", &Layer::perc);
  f.Field("diffMin", &Layer::diffMin);
  f.Field("diffMax", &Layer::diffMax);
}

void EndlessBlock::Declare(engine::ComponentDecl<EndlessBlock>& d) {
  d.Field("links", &EndlessBlock::links);
  d.Field("firstToken", &EndlessBlock::firstToken);
  d.Field("frequency", &EndlessBlock::frequency);
  d.Field("cacheSize", &EndlessBlock::cacheSize);
  d.Field("excludeFromRelax", &EndlessBlock::excludeFromRelax);
  d.Field("layers", &EndlessBlock::layers);
  d.Handle<&EndlessBlock::OnMove>(msg::OnMove);
}

BlockNode::BlockNode(engine::GameObject* blockObject) : block(blockObject) {
  // A node made for no object stays empty: component is null and objects has no entries.
  if (blockObject == nullptr) return;
  component = blockObject->GetComponent<EndlessBlock>();
  std::vector<EndlessObject*> found;
  blockObject->GetComponentsInChildren<EndlessObject>(found, true);
  objects.assign(found.begin(), found.end());
}

void BlocksBranch::Reset() {
  head = nullptr;
  tail = nullptr;
  prev = nullptr;
  links.clear();
  trackBranch = nullptr;
}

void EndlessBlock::OnCreate() {
  endTrackPositions.assign(static_cast<size_t>(ExitCount()), 0.0f);
  node_ = std::make_unique<BlockNode>(gameObject());
}

BlockNode& EndlessBlock::Node() {
  // Covers a call that comes before OnCreate has built the node. The component keeps ownership, so
  // the reference lasts no longer than the block.
  if (!node_) node_ = std::make_unique<BlockNode>(gameObject());
  return *node_;
}

EndlessBlockLink* EndlessBlock::Exit(int exitIndex) const {
  // Exit numbers skip the entry at links[0]. With three links, exit 0 is links[1], exit 1 is
  // links[2], and exit 2 gives null.
  const size_t i = static_cast<size_t>(exitIndex) + 1;
  if (exitIndex < 0 || i >= links.size()) return nullptr;
  return links[i].get();
}

float EndlessBlock::GetEndTrackPosition(int exitIndex) const {
  if (exitIndex < 0 || exitIndex >= static_cast<int>(endTrackPositions.size())) return 0.0f;
  return endTrackPositions[static_cast<size_t>(exitIndex)];
}

float EndlessBlock::GetMaxEndTrackPosition() const {
  float m = 0.0f;
  for (float p : endTrackPositions) m = std::max(m, p);
  return m;
}

int EndlessBlock::GetDifficultyMin() const {
  if (layers.empty()) return 0;
  // Starting at 100 also caps the answer: layers that all begin above 100 still report 100.
  int m = 100;
  for (const Layer& l : layers) m = std::min(m, l.diffMin);
  return m;
}

int EndlessBlock::GetDifficultyMax() const {
  if (layers.empty()) return 100;
  int m = 0;
  for (const Layer& l : layers) m = std::max(m, l.diffMax);
  return m;
}

bool EndlessBlock::IsDifficultyInRange(int layerIndex, int difficulty) const {
  if (layerIndex < 0 || layerIndex >= static_cast<int>(layers.size())) return false;
  const Layer& l = layers[static_cast<size_t>(layerIndex)];
  return difficulty >= l.diffMin && difficulty <= l.diffMax;
}

bool EndlessBlock::IsDifficultyInRange(int difficulty) const {
  // Tests the span over all layers, not the layers one by one. With layers 20-40 and 60-80 the
  // span is 20-80, so 50 passes although neither layer covers it. A block without layers accepts
  // 0-100.
  return difficulty >= GetDifficultyMin() && difficulty <= GetDifficultyMax();
}

void EndlessBlock::AddToBranch(TrackBranch* branch, TrackBranchPool& pool, std::vector<TrackBranch*>& newBranches) {
  if (branch == nullptr) return;
  // The list may already hold other branches, so this block's own ones are those from this index
  // on.
  const size_t before = newBranches.size();
  FillBranch(firstToken.get(), branch, pool, newBranches);
  const size_t created = newBranches.size() - before;
  // Sizes the list again if the links have changed since OnCreate; otherwise an exit that gets no
  // position below keeps its previous one.
  if (endTrackPositions.size() != static_cast<size_t>(ExitCount())) {
    endTrackPositions.assign(static_cast<size_t>(ExitCount()), 0.0f);
  }
  // Read after FillBranch, so the length includes the tokens just added.
  const float end = branch->startLength + branch->Length();
  if (created > 0) {
    for (size_t k = 0; k < created && k < endTrackPositions.size(); ++k) {
      // Exit k is matched with the k-th branch created. If the branch ends at 160 and the new ones
      // are 40 and 55 long, the exits lie at 200 and 215.
      endTrackPositions[k] = end + newBranches[before + k]->Length();
    }
  } else if (!endTrackPositions.empty()) {
    endTrackPositions[0] = end;
  }
}

void EndlessBlock::FillBranch(Mark* start, TrackBranch* branch, TrackBranchPool& pool,
                              std::vector<TrackBranch*>& newBranches) {
  // Bounded by the token count, so a token loop in bad data cannot spin.
  int guard = 0;
  for (Mark* token = start; token != nullptr && guard < 4096; ++guard) {
    // Added before its links are looked at, so a last or forking token still counts towards this
    // branch's length.
    branch->AddToken(token);
    if (token->nextLinks.empty()) return;
    if (token->nextLinks.size() == 1) {
      token = token->nextLinks[0].get();
      continue;
    }
    for (const engine::Ref<Mark>& link : token->nextLinks) {
      TrackBranch* fresh = pool.Acquire();
      // The fork token is already in, and the recursion adds only to the fresh branch, so all
      // siblings start at the same position.
      fresh->startLength = branch->startLength + branch->Length();
      newBranches.push_back(fresh);
      FillBranch(link.get(), fresh, pool, newBranches);
    }
    return;
  }
}

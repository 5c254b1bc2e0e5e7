/*
 * Turns chains of linked marks into branches and lays these out along one common track coordinate.
 * Each node collects its marks on creation and registers with the Track on its parent object.
 * Track::Build then finds the root branches, links the nodes, assigns start positions and length
 * scales, and measures the whole. EvaluateAt relies on that layout to find the branch covering a
 * position, so Build has to run after the nodes are created and before positions are evaluated.
 */
#include "road/fixed_track.h"

#include <algorithm>
#include <string>

#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "road/mark.h"
#include "road/mark_manager.h"

ENGINE_DEFINE_COMPONENT(BranchNode)
ENGINE_DEFINE_COMPONENT(Track)

void BranchNode::Declare(engine::ComponentDecl<BranchNode>& d) {
  d.Field("startToken", &BranchNode::startToken);
  d.Field("endToken", &BranchNode::endToken);
  d.Field("mask", &BranchNode::mask);
}

void Track::Declare(engine::ComponentDecl<Track>& d) { d.Field("startTransforms", &Track::startTransforms); }

void BranchNode::OnCreate() {
  engine::GameObject* parent = gameObject()->parent();
  track_ = parent != nullptr ? parent->GetComponent<Track>() : nullptr;
  branch.Clear();
  branch.startLength = 0.0f;
  branch.mask = mask;
  Mark* first = startToken.get();
  Mark* last = endToken.get();
  // Along the first next link, up to and including the end token.
  int guard = 0;
  // The counter bounds the walk at 4096 marks, since links that form a ring without passing the
  // end token would otherwise never finish.
  for (Mark* t = first; t != nullptr && guard < 4096; ++guard) {
    branch.AddToken(t);
    if (t == last || t->nextLinks.empty()) break;
    t = t->nextLinks[0].get();
  }
  // The tail is the mark where the walk stopped, which is not the end token if the links ran out
  // first. An empty branch has no tail and leaves both flags false.
  Mark* tail = branch.Count() > 0 ? branch.Token(branch.Count() - 1) : nullptr;
  noThrough = tail != nullptr && tail->nextLinks.empty();
  loop = false;
  // A loop needs the link in both directions: the first mark names the tail as previous and the
  // tail names the first as next.
  if (first != nullptr && tail != nullptr) {
    const bool back = std::any_of(first->prevLinks.begin(), first->prevLinks.end(),
                                  [tail](const engine::Ref<Mark>& m) { return m == tail; });
    const bool forth = std::any_of(tail->nextLinks.begin(), tail->nextLinks.end(),
                                   [first](const engine::Ref<Mark>& m) { return m == first; });
    loop = back && forth;
  }
  if (track_) track_->Register(this);
}

void BranchNode::OnDestroy() {
  if (track_) track_->Unregister(this);
}

void BranchNode::Initialize() {
  prevLinks.clear();
  nextLinks.clear();
  // Without a Track on the parent, or without marks, the node simply stays unlinked.
  if (!track_ || branch.Count() == 0) return;
  Mark* first = branch.Token(0);
  Mark* last = branch.Token(branch.Count() - 1);
  // Maps a neighbouring mark to the node owning its branch. Several marks can lead to the same
  // node, which is listed once; marks whose branch has no registered node are passed over.
  auto add = [this](std::vector<BranchNode*>& out, Mark* token) {
    if (token == nullptr) return;
    BranchNode* node = track_->NodeOf(token->trackBranch);
    if (node != nullptr && std::find(out.begin(), out.end(), node) == out.end()) out.push_back(node);
  };
  for (const auto& m : first->prevLinks) add(prevLinks, m.get());
  for (const auto& m : last->nextLinks) add(nextLinks, m.get());
}

void Track::Register(BranchNode* node) {
  // The branch address identifies a node, so registering the same one twice has no effect.
  if (node == nullptr || NodeOf(&node->branch) != nullptr) return;
  nodes_.emplace_back(node);
}

void Track::Unregister(BranchNode* node) {
  // Handles that no longer resolve are swept out along with the node. The roots are raw pointers,
  // so the node has to leave that list too.
  std::erase_if(nodes_, [node](const engine::Ref<BranchNode>& n) { return !n || n == node; });
  std::erase(roots_, node);
}

BranchNode* Track::NodeOf(const TrackBranch* branch) const {
  for (const auto& n : nodes_) {
    if (n && &n->branch == branch) return n.get();
  }
  return nullptr;
}

void Track::Build() {
  roots_.clear();
  MarkManager* marks = MarkManager::Instance();
  for (const auto& start : startTransforms) {
    if (!start || marks == nullptr) continue;
    MarkManager::TokenHit hit;
    // A start object with no mark found at its position contributes no root.
    if (!marks->GetToken(start->transform().position(), hit)) continue;
    BranchNode* node = NodeOf(hit.token->trackBranch);
    if (node != nullptr && std::find(roots_.begin(), roots_.end(), node) == roots_.end()) roots_.push_back(node);
  }
  // Nodes are linked before the layout below, which walks nextLinks, and even when no root was
  // found.
  for (const auto& n : nodes_) {
    if (n) n->Initialize();
  }
  if (roots_.empty()) {
    trackLength = 0.0f;
    startOffsets.clear();
    return;
  }
  roots_.front()->branch.startLength = 0.0f;
  // Forward from the roots, breadth first: siblings are scaled to the
  // longest of them, and a branch starts no earlier than its predecessor ends.
  std::vector<BranchNode*> queue(roots_.begin(), roots_.end());
  std::vector<BranchNode*> done;
  for (size_t head = 0; head < queue.size(); ++head) {
    BranchNode* n = queue[head];
    done.push_back(n);
    float longest = 0.0f;
    // Siblings of 40 and 50 give a longest of 50, hence scales of 1.25 and 1. Both then span 50
    // units of track, so starting at 100 they both end at 150.
    for (BranchNode* m : n->nextLinks) longest = std::max(longest, m->branch.Length());
    const float end = n->branch.startLength + n->branch.Length() * n->branch.LengthScale();
    for (BranchNode* m : n->nextLinks) {
      // A branch already queued keeps its first placement, which also makes the walk end on cyclic
      // networks.
      if (std::find(done.begin(), done.end(), m) != done.end() ||
          std::find(queue.begin(), queue.end(), m) != queue.end()) {
        continue;  // a loop back to the start keeps its place
      }
      // A branch of zero length keeps its scale, which avoids dividing by zero.
      if (m->branch.Length() > 0.0f) m->branch.SetLengthScale(longest / m->branch.Length());
      m->branch.startLength = std::max(m->branch.startLength, end);
      queue.push_back(m);
    }
  }
  startOffsets.clear();
  for (size_t i = 0; i < roots_.size(); ++i) {
    startOffsets.push_back(roots_[i]->branch.startLength);
    engine::Log::Info("startOffsets[" + std::to_string(i) + "] = " + std::to_string(startOffsets.back()));
  }
  trackLength = 0.0f;
  for (const auto& n : nodes_) {
    if (n) trackLength = std::max(trackLength, n->branch.startLength + n->branch.Length() * n->branch.LengthScale());
  }
  engine::Log::Info("Track length: " + std::to_string(trackLength));
}

Mark* Track::EvaluateAt(TrackBranch* first, float s, float t, int mask, Vector3G& position, Vector3G& tangent) {
  // Both outputs are zeroed first, so they hold defined values when no branch is found and null is
  // returned.
  position = Vector3G::zero;
  tangent = Vector3G::zero;
  BranchNode* start = NodeOf(first);
  if (start == nullptr) return nullptr;
  if (!startOffsets.empty()) s += startOffsets.front();
  if (trackLength > 0.0f) {
    // With a track length of 100, 130 becomes 30 and -10 becomes 90, while exactly 100 stays 100.
    // A position of 250 becomes 150, which is past the end of every branch, so the result is null.
    if (s > trackLength) s -= trackLength;
    if (s < 0.0f) s += trackLength;
  }
  // Searches depth first through links in both directions, so a position before the starting
  // branch can be found too. The seen list stops it from circling in a loop.
  std::vector<BranchNode*> stack{start};
  std::vector<BranchNode*> seen;
  while (!stack.empty()) {
    BranchNode* n = stack.back();
    stack.pop_back();
    if (std::find(seen.begin(), seen.end(), n) != seen.end()) continue;
    seen.push_back(n);
    // A branch rejected by the mask is not expanded either, so those behind it are reached only by
    // another route.
    if ((n->branch.mask & mask) == 0) continue;
    const float from = n->branch.startLength;
    const float to = from + n->branch.Length() * n->branch.LengthScale();
    if (s >= from && s <= to) return n->branch.EvaluateAt(s, t, position, tangent);
    for (BranchNode* m : n->nextLinks) stack.push_back(m);
    for (BranchNode* m : n->prevLinks) stack.push_back(m);
  }
  return nullptr;
}

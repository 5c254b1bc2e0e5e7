/*
 * Finds the tokens under a world point by walking the links breadth first from a start token and
 * testing the point in each token's own coordinates. The start is the caller's token, else the
 * branch's first live one, else one from the level root's index. The single-hit forms stop the
 * same walk at its first hit. The walk's lists are members reused by each call, so one walk must
 * finish before the next begins.
 */
#include "road/mark_manager.h"

#include <algorithm>

#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "math/boundsg.h"
#include "road/level_object.h"
#include "road/level_root.h"
#include "road/mark.h"
#include "road/track_branch.h"

ENGINE_DEFINE_COMPONENT(MarkManager)

void MarkManager::Declare(engine::ComponentDecl<MarkManager>& d) {
  d.Field("longitudinalExt", &MarkManager::longitudinalExt);
  d.Field("trasversalExt", &MarkManager::trasversalExt);
}

void MarkManager::OnCreate() {
  std::vector<Mark*> all;
  gameObject()->engine().FindObjectsOfType<Mark>(all, true);
  // A snapshot, inactive tokens included. The walk follows links and does not read this list, so
  // tokens created later can still be found.
  tokens.assign(all.begin(), all.end());
}

Mark* MarkManager::FindStartToken(const Vector3G& world) {
  LevelRoot* root = LevelRoot::Existing();
  if (root == nullptr) return nullptr;
  found_.clear();
  root->Query(BoundsG(world, Vector3G::zero), "tokens", -1, found_);
  // When no token's box meets the point, the whole tree is searched. The result may then be far
  // away, but it still gives the walk a place to enter the network.
  if (found_.empty() && root->RootCell() != nullptr) root->Query(root->RootCell()->Bounds(), "tokens", -1, found_);
  for (LevelObject* o : found_) {
    if (Mark* m = o->GetComponent<Mark>()) return m;
  }
  return nullptr;
}

int MarkManager::GetTokens(const Vector3G& world, Mark* start, TrackBranch* branch, bool exitAtFirst, int branchMask,
                           std::vector<TokenHit>& out) {
  // Cleared before the early return, so a search without a start leaves an empty order and not the
  // previous one.
  visitOrder_.clear();
  if (start == nullptr && branch != nullptr && branch->Count() > 0) start = (*branch)[branch->FirstLiveIndex()];
  if (start == nullptr) start = FindStartToken(world);
  if (start == nullptr) return 0;

  int hits = 0;
  queue_.clear();
  visited_.clear();
  // Keeps the ids sorted for binary search and returns false for one already there. Tokens are
  // marked when queued, so loops in the road end and a token reached by two routes is tested once.
  auto visit = [this](Mark* m) {
    auto it = std::lower_bound(visited_.begin(), visited_.end(), m->uniqueId);
    if (it != visited_.end() && *it == m->uniqueId) return false;
    visited_.insert(it, m->uniqueId);
    return true;
  };
  visited_.push_back(start->uniqueId);
  queue_.push_back(start);
  // The queue is read by index and never popped. With no hit, or when all hits are wanted, the
  // walk covers every token linked to the start.
  for (size_t head = 0; head < queue_.size(); ++head) {
    Mark* token = queue_[head];
    visitOrder_.push_back(token->uniqueId);
    float l = 0.0f, t = 0.0f;
    token->WorldToToken(world, l, t);
    const bool inside = l >= -longitudinalExt && l <= 1.0f + longitudinalExt && t >= -1.0f - trasversalExt &&
                        t <= 1.0f + trasversalExt;
    // The filters only decide what counts as a hit. The walk still passes through tokens of other
    // branches to reach those behind them.
    const bool onBranch = branch == nullptr || token->trackBranch == branch;
    const bool maskOk = token->trackBranch == nullptr || (token->trackBranch->mask & branchMask) != 0;
    if (inside && onBranch && maskOk) {
      TokenHit hit;
      hit.token = token;
      hit.longitudinal = l;
      hit.trasversal = t;
      token->TokenToWorld(l, t, hit.position, hit.tangent);
      out.push_back(hit);
      ++hits;
      if (exitAtFirst) break;
    }
    // Next links go first: a start A with next B and C and previous Z is visited as A, B, C, Z.
    for (const auto* links : {&token->nextLinks, &token->prevLinks}) {
      for (const engine::Ref<Mark>& link : *links) {
        Mark* m = link.get();
        if (m != nullptr && visit(m)) queue_.push_back(m);
      }
    }
  }
  return hits;
}

bool MarkManager::GetToken(const Vector3G& world, Mark* start, TrackBranch* branch, TokenHit& hit) {
  hits_.clear();
  GetTokens(world, start, branch, true, -1, hits_);
  if (hits_.empty()) {
    // Reset on a miss, so the caller does not keep the token of an earlier search.
    hit = TokenHit();
    return false;
  }
  hit = hits_.front();
  return true;
}

bool MarkManager::GetToken(const Vector3G& world, TokenHit& hit) { return GetToken(world, nullptr, nullptr, hit); }
bool MarkManager::GetToken(const Vector3G& world, Mark* start, TokenHit& hit) {
  return GetToken(world, start, nullptr, hit);
}

std::vector<MarkManager::TokenHit> MarkManager::GetTokens(const Vector3G& world) { return GetTokens(world, nullptr); }

std::vector<MarkManager::TokenHit> MarkManager::GetTokens(const Vector3G& world, Mark* start) {
  std::vector<TokenHit> hits;
  GetTokens(world, start, nullptr, false, -1, hits);
  return hits;
}

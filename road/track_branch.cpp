/*
 * Strings road tokens end to end and converts between a track position and a place on a token.
 * AddToken gives each token its start from the running length, EvaluateAt searches those starts,
 * and GetTrackPosition goes the other way. Lengths are stored unscaled; startLength and the scale
 * enter at conversion. The pool resets released branches and hands them out again.
 */
#include "road/track_branch.h"

#include <algorithm>

#include "road/mark.h"

namespace {
constexpr size_t kInitialTokens = 32;
}

TrackBranch::TrackBranch() { branchTokens.reserve(kInitialTokens); }

// A zero scale gets a zero inverse, so EvaluateAt maps every position to key 0 instead of dividing
// by zero.
void TrackBranch::SetLengthScale(float scale) {
  lenScale = scale;
  invLenScale = scale != 0.0f ? 1.0f / scale : 0.0f;
}

Mark* TrackBranch::operator[](int index) const {
  const int i = index - base_;
  if (i < static_cast<int>(head_) || i >= static_cast<int>(branchTokens.size())) return nullptr;
  return branchTokens[static_cast<size_t>(i)].token.get();
}

float TrackBranch::TokenStart(int index) const {
  const int i = index - base_;
  if (i < static_cast<int>(head_) || i >= static_cast<int>(branchTokens.size())) return -1.0f;
  return branchTokens[static_cast<size_t>(i)].startLength;
}

void TrackBranch::Clear() {
  length = 0.0f;
  branchTokens.clear();
  head_ = 0;
  base_ = 0;
}

void TrackBranch::AddToken(Mark* token) {
  if (token == nullptr) return;
  // Indices survive this: with 32 entries, 20 of them forgotten, base_ goes from 0 to 20, 12
  // entries stay and Count() is still 32.
  if (head_ > 0 && branchTokens.size() == branchTokens.capacity()) {
    // Drop the forgotten entries instead of growing the storage.
    branchTokens.erase(branchTokens.begin(), branchTokens.begin() + static_cast<std::ptrdiff_t>(head_));
    base_ += static_cast<int>(head_);
    head_ = 0;
  }
  // Link before push_back, while Count() is still the new token's index.
  token->LinkToTrack(this, Count());
  branchTokens.push_back({token, length});
  length += token->Length();
}

void TrackBranch::ForgetTokensBefore(int index) {
  const int i = std::clamp(index - base_, 0, static_cast<int>(branchTokens.size()));
  // head_ moves forward only; the entries keep their references until AddToken compacts or Clear
  // runs.
  if (static_cast<size_t>(i) > head_) head_ = static_cast<size_t>(i);
}

Mark* TrackBranch::EvaluateAt(float trackPosition, float trasversal, Vector3G& position, Vector3G& tangent) const {
  position = Vector3G::zero;
  tangent = Vector3G::zero;
  if (head_ >= branchTokens.size()) return nullptr;
  const float key = (trackPosition - startLength) * invLenScale;
  auto first = branchTokens.begin() + static_cast<std::ptrdiff_t>(head_);
  auto it = std::lower_bound(first, branchTokens.end(), key,
                             [](const BranchToken& b, float k) { return b.startLength < k; });
  // An exact match or not, the token before the found place is the one: a
  // point on a boundary belongs to the end of the earlier token.
  std::ptrdiff_t index = (it - first) - 1;
  // With starts 0 and 10 and lengths 10 and 20, key 15 gives the second token at 0.25, key 10 the
  // first at 1; key 0 would give -1 and is clamped to the first.
  index = std::clamp<std::ptrdiff_t>(index, 0, (branchTokens.end() - first) - 1);
  const BranchToken& entry = *(first + index);
  Mark* token = entry.token.get();
  if (token == nullptr) return nullptr;
  const float len = token->Length();
  float l = len != 0.0f ? (key - entry.startLength) / len : 0.0f;
  l = std::clamp(l, 0.0f, 1.0f);
  token->TokenToWorld(l, trasversal, position, tangent);
  return token;
}

float TrackBranch::GetTrackPosition(const Mark* token, float longitudinal) const {
  if (token == nullptr) return startLength;
  const float start = TokenStart(token->trackBranchIndex);
  return startLength + lenScale * (std::max(start, 0.0f) + token->Length() * longitudinal);
}

TrackBranch* TrackBranchPool::Acquire() {
  if (!free_.empty()) {
    TrackBranch* b = free_.back();
    free_.pop_back();
    return b;
  }
  all_.push_back(std::make_unique<TrackBranch>());
  // Room for every branch made, so Release never has to allocate.
  free_.reserve(all_.size());
  return all_.back().get();
}

void TrackBranchPool::Release(TrackBranch* branch) {
  if (branch == nullptr) return;
  branch->Clear();
  branch->startLength = 0.0f;
  branch->mask = -1;
  branch->SetLengthScale(1.0f);
  free_.push_back(branch);
}

#pragma once
// TrackBranch: road tokens strung into a one-dimensional track with a
// running length, so that one number - the track position in metres -
// locates a point on the road. Branches start where their parent forked, so
// track positions run on continuously along every path.
//
// Token indices are stable for the life of the branch. Tokens the road has
// left behind can be forgotten (ForgetTokensBefore): the chain keeps a
// branch for as long as the road runs straight on, and forgetting is what
// keeps its storage from growing with the distance driven.

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "math/vector3g.h"

class Mark;

class TrackBranch {
public:
  struct BranchToken {
    engine::Ref<Mark> token;
    float startLength = 0.0f;  // unscaled, within the branch
    friend bool operator<(const BranchToken& a, const BranchToken& b) { return a.startLength < b.startLength; }
  };

  TrackBranch();

  float startLength = 0.0f;
  int mask = -1;

  float Length() const { return length; }
  float LengthScale() const { return lenScale; }
  void SetLengthScale(float scale);
  // Tokens ever added (forgotten ones included): indices run 0 .. Count-1.
  int Count() const { return base_ + static_cast<int>(branchTokens.size()); }
  // Null for a forgotten token or an index out of range.
  Mark* operator[](int index) const;
  Mark* Token(int index) const { return (*this)[index]; }
  // The unscaled start of a token within the branch, or -1.
  float TokenStart(int index) const;

  void Clear();
  // Links the token to this branch at the next index and extends the branch.
  void AddToken(Mark* token);
  // The point at track position s, across at t, and its token. Before the
  // branch it is the start of the first token, past it the end of the last.
  Mark* EvaluateAt(float trackPosition, float trasversal, Vector3G& position, Vector3G& tangent) const;
  // The token must be on this branch.
  float GetTrackPosition(const Mark* token, float longitudinal) const;

  // Forgets the tokens before `index`; they are not evaluated again.
  void ForgetTokensBefore(int index);
  int FirstLiveIndex() const { return base_ + static_cast<int>(head_); }

  friend bool operator<(const TrackBranch& a, const TrackBranch& b) { return a.startLength < b.startLength; }

private:
  float lenScale = 1.0f;
  float invLenScale = 1.0f;
  float length = 0.0f;
  // Storage: entries before head_ are forgotten; entry i has index base_ + i.
  std::vector<BranchToken> branchTokens;
  size_t head_ = 0;
  int base_ = 0;
};

// TrackBranches handed out and taken back, so that forks in a long run make
// no new ones once the road has warmed up.
class TrackBranchPool {
public:
  TrackBranch* Acquire();
  // Cleared and kept for reuse. Tokens that still name it keep doing so
  // until another branch takes them.
  void Release(TrackBranch* branch);
  size_t Created() const { return all_.size(); }

private:
  std::vector<std::unique_ptr<TrackBranch>> all_;
  std::vector<TrackBranch*> free_;
};

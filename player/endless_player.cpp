/*
 * Follows the player's car along the road's tokens and keeps its block, branch and distance
 * current. StartRunning puts it on a branch's first live token; from then on OnLateUpdate calls
 * Track, which measures the car against its token and steps forward while it is past the end. A
 * step may enter a new block through EnterBlockOf, and the end of a branch leads to
 * TakeNextBranch, which asks NextBranch for an exit. UpdateRoadPoint then turns the result into a
 * world point and a distance. After EndRunning, Track does nothing until the next start.
 */
#include "player/endless_player.h"

#include <algorithm>
#include <cstdio>

#include <string>

#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/messaging.h"
#include "framework/messages.h"
#include "road/block_records.h"
#include "road/endless_block.h"
#include "road/endless_block_link.h"
#include "road/mark.h"
#include "road/track_branch.h"

ENGINE_DEFINE_COMPONENT(EndlessPlayer)

namespace {
const engine::Message<> kOnTutorialEnd{"OnTutorialEnd"};
const engine::Message<> kOnDie{"OnDie"};
const engine::Message<> kOnDieFinal{"OnDieFinal"};

engine::GameObject* MainCameraObject() { return engine::Engine::Current().FindWithTag("MainCamera"); }
}  // namespace

void EndlessPlayer::Declare(engine::ComponentDecl<EndlessPlayer>& d) {
  d.Handle<&EndlessPlayer::OnTutorialEnd>(kOnTutorialEnd);
  d.Handle<&EndlessPlayer::OnDie>(kOnDie);
  d.Handle<&EndlessPlayer::OnDieFinal>(kOnDieFinal);
  d.Handle<&EndlessPlayer::OnInit>(msg::OnInit);
  d.Handle<&EndlessPlayer::OnGameover>(msg::OnGameover);
}

// NextBranch asks this for each candidate exit, so an override returning false sends the search on
// to a later link.
bool EndlessPlayer::SelectBranch(EndlessBlock* /*block*/, int /*linkIndex*/) { return true; }

void EndlessPlayer::StartRunning(BlocksBranch* firstBranch) {
  activeBranch = firstBranch;
  blockBranch_ = firstBranch;
  prevBlock = nullptr;
  activeBlock = firstBranch != nullptr ? firstBranch->head : nullptr;
  if (activeBlock != nullptr && activeBlock->transform() != nullptr) {
    blockWorld = activeBlock->transform()->localToWorldMatrix();
  }
  gameObject()->SetActive(true);
  // The branch, block and blockWorld are set by now, so receivers can read them; the token fields
  // are filled in afterwards.
  engine::SendMessage(gameObject(), msg::OnStartRunning, engine::Receivers::Optional);
  engine::SendMessage(gameObject(), msg::OnBlockChanged, engine::Receivers::Optional);
  // The branch's first token that is still on the road (the chain forgets
  // the ones it has left behind).
  TrackBranch* branch = firstBranch != nullptr ? firstBranch->trackBranch : nullptr;
  lastTokenIndex = branch != nullptr ? branch->FirstLiveIndex() : 0;
  lastToken = branch != nullptr ? branch->Token(lastTokenIndex) : nullptr;
  if (Mark* token = lastToken.get()) {
    // Converting to token coordinates and back gives tokenPos and tokenTan their values before the
    // first Track.
    token->WorldToToken(transform().position(), tokenLongitudinal, tokenTrasversal);
    token->TokenToWorld(tokenLongitudinal, tokenTrasversal, tokenPos, tokenTan);
  }
  if (engine::GameObject* camera = MainCameraObject()) {
    engine::SendMessage(camera, msg::OnStartRunning, engine::Receivers::Optional);
    engine::SendMessage(camera, msg::OnBlockChanged, engine::Receivers::Optional);
  }
  sessionMeters = 0.0f;
  died = false;
}

void EndlessPlayer::EndRunning() {
  // Sent while the branch, block and distances still hold the run's values, which are cleared
  // below.
  engine::SendMessage(gameObject(), msg::OnEndRunning, engine::Receivers::Optional);
  if (engine::GameObject* camera = MainCameraObject()) {
    engine::SendMessage(camera, msg::OnEndRunning, engine::Receivers::Optional);
  }
  activeBranch = nullptr;
  blockBranch_ = nullptr;
  prevBlock = nullptr;
  activeBlock = nullptr;
  startTrackPos = 0.0f;
  sessionMeters = 0.0f;
  tokenLongitudinal = 0.0f;
  tokenTrasversal = 0.0f;
  lastTokenIndex = 0;
  trackPos = 0.0f;
  gameObject()->SetActive(false);
}

void EndlessPlayer::OnLateUpdate() { Track(); }

void EndlessPlayer::EnterBlockOf(const Mark* token) {
  // Within a branch the next block is the active one's successor; after a
  // fork the fork block has none, and the new branch's first block follows.
  BlockNode* upcoming = nullptr;
  if (activeBlock != nullptr && activeBlock->next != nullptr) {
    upcoming = activeBlock->next;
  } else if (blockBranch_ != activeBranch && activeBranch != nullptr) {
    upcoming = activeBranch->head;
  }
  if (upcoming == nullptr || token == nullptr) return;
  EndlessBlock* block = upcoming->component.get();
  // Only a block's first token marks the crossing; any other token leaves the active block as it
  // is.
  if (block == nullptr || block->firstToken.get() != token) return;
  prevBlock = activeBlock;
  activeBlock = upcoming;
  blockBranch_ = activeBranch;
  // Taken once on entry and kept while the car stays on the block.
  if (engine::Transform* t = upcoming->transform()) blockWorld = t->localToWorldMatrix();
  engine::SendMessage(gameObject(), msg::OnBlockChanged, engine::Receivers::Optional);
}

BlocksBranch* EndlessPlayer::NextBranch(int* linkIndex) {
  if (activeBranch == nullptr) return nullptr;
  // The branch ends at a fork, its last block; its exits lead on.
  BlockNode* forkNode = activeBranch->tail != nullptr ? activeBranch->tail : activeBlock;
  EndlessBlock* fork = forkNode != nullptr ? forkNode->component.get() : nullptr;
  if (fork == nullptr) return nullptr;
  // The search starts at link 1, so a fork with 3 links offers exits 1 and 2, and the first usable
  // one wins.
  for (int i = 1; i < static_cast<int>(fork->links.size()); ++i) {
    EndlessBlockLink* link = fork->links[i].get();
    if (link == nullptr || !SelectBranch(fork, i)) continue;
    // An exit whose branch the chain has not started (or has cleared) leads
    // nowhere yet.
    BlocksBranch* next = link->branch;
    if (next == nullptr || next->trackBranch == nullptr) continue;
    // TakeNextBranch uses this token without checking it for null, so an exit lacking one must not
    // be returned.
    if (next->trackBranch->Token(next->trackBranch->FirstLiveIndex()) == nullptr) continue;
    if (linkIndex != nullptr) *linkIndex = i;
    return next;
  }
  return nullptr;
}

bool EndlessPlayer::TakeNextBranch() {
  int i = 0;
  BlocksBranch* next = NextBranch(&i);
  if (next == nullptr) return false;
  Mark* first = next->trackBranch->Token(next->trackBranch->FirstLiveIndex());
  // The branch, index and token change together before the message goes out. blockBranch_ keeps
  // the old branch until EnterBlockOf moves the car off the fork block.
  activeBranch = next;
  lastTokenIndex = next->trackBranch->FirstLiveIndex();
  lastToken = first;
  // Formatted in place: a fork must not cost the frame an allocation.
  char line[160];
  const int n = std::snprintf(line, sizeof line, "Choosed link #%d, Token %s", i - 1,
                              first->gameObject()->name().c_str());
  // snprintf returns the length it wanted, or a negative number on error. Clamping to 0..159 keeps
  // the view inside the buffer: a wanted length of 200 logs 159 characters.
  engine::Log::Info(std::string_view(line, static_cast<size_t>(std::clamp(n, 0, static_cast<int>(sizeof line) - 1))));
  engine::SendMessage(gameObject(), msg::OnBranchChanged, engine::Receivers::Optional);
  EnterBlockOf(first);
  return true;
}

void EndlessPlayer::Track() {
  if (activeBranch == nullptr || activeBranch->trackBranch == nullptr) return;
  TrackBranch* branch = activeBranch->trackBranch;
  // The chain may have dropped tokens since the last frame: with index 5 and a first live index of
  // 8, the walk resumes at 8.
  if (lastTokenIndex < branch->FirstLiveIndex()) lastTokenIndex = branch->FirstLiveIndex();
  Mark* token = branch->Token(lastTokenIndex);
  if (token == nullptr) return;
  lastToken = token;
  const Vector3G p = transform().position();
  float l = 0.0f, t = 0.0f;
  token->WorldToToken(p, l, t);
  // Above 1 the car is past the token's end, so 1.3 steps on and measures again from the next
  // token. The walk only goes forward; a car that rolls back keeps its token.
  for (int steps = 0; l > 1.0f && steps < kMaxTokenStepsPerFrame; ++steps) {
    if (lastTokenIndex + 1 < branch->Count()) {
      Mark* next = branch->Token(lastTokenIndex + 1);
      // Leaving before the index moves keeps the index, the token and the measured l and t
      // describing the same place.
      if (next == nullptr) break;
      ++lastTokenIndex;
      token = next;
      lastToken = token;
      EnterBlockOf(token);
    } else {
      // At the end of the branch with no way on: stay on its last token,
      // past its end, until the chain opens one.
      if (!TakeNextBranch()) break;
      // TakeNextBranch replaced activeBranch and lastToken, so the local copies must be reloaded
      // before measuring again.
      branch = activeBranch->trackBranch;
      token = lastToken.get();
    }
    token->WorldToToken(p, l, t);
  }
  tokenLongitudinal = l;
  tokenTrasversal = t;
  UpdateRoadPoint();
}

void EndlessPlayer::UpdateRoadPoint() {
  Mark* token = lastToken.get();
  if (token == nullptr || activeBranch == nullptr || activeBranch->trackBranch == nullptr) return;
  token->TokenToWorld(tokenLongitudinal, tokenTrasversal, tokenPos, tokenTan);
  trackPos = activeBranch->trackBranch->GetTrackPosition(token, tokenLongitudinal);
  // Death freezes the session distance while trackPos goes on being updated. With startTrackPos at
  // 120, a trackPos of 500 gives 380.
  if (!died) sessionMeters = trackPos - startTrackPos;
}

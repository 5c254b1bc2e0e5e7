#pragma once
// TweenService owns every tween of one engine and moves them each frame, in
// the services' update (after the components' OnUpdate, so a tween made in
// OnUpdate or OnEnable shows its first step in the same frame).
//
// Game-time tweens advance by Time::deltaTime() (frozen at time scale 0),
// real-time ones by Time::unscaledDeltaTime(); either is multiplied by the
// tween's own time scale. Tweens made during the update (by callbacks) first
// move in the next frame.
//
// The service is not created on demand: the app (and test fixtures) add it
// with TweenService::Install. Creating a tween without one logs an error once
// and hands back an inert handle. (Adding a service from inside another
// service's frame call would disturb the engine's service list.)

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/service.h"
#include "engine/tween/tween.h"

namespace engine {

class Engine;
class Object;
class TweenNode;

class TweenService final : public Service {
public:
  TweenService();
  ~TweenService() override;
  TweenService(const TweenService&) = delete;
  TweenService& operator=(const TweenService&) = delete;

  // Adds a TweenService to the engine unless it has one; returns it.
  static TweenService& Install(Engine& engine);
  // The current engine's service, or null (logged once per engine).
  static TweenService* Current();

  void OnUpdate() override;

  // Playing (or waiting) top-level tweens and sequences.
  int ActiveCount() const;
  bool IsTweening(const Object* target) const;
  // Each returns how many top-level tweens it ended.
  int Kill(const Object* target, bool complete);
  int Kill(std::string_view stringId, bool complete);
  int KillAll(bool complete);

  // ---- used by the handles and Tweens ----
  TweenNode* Create();
  TweenNode* Find(TweenId id) const;
  void CompleteNode(TweenNode* node);
  void RestartNode(TweenNode* node);
  void KillNode(TweenNode* node, bool complete);

private:
  template <class Match>
  int KillWhere(Match match, bool complete);
  void RunPending(TweenNode* node);
  void Sweep();

  std::vector<std::unique_ptr<TweenNode>> slots_;  // [0] unused
  std::vector<uint32_t> freeSlots_;
  std::vector<uint32_t> order_;  // top-level nodes, oldest first
  int updating_ = 0;
};

}  // namespace engine

#pragma once
// RunObject and RunObjectManager: an obstacle on the road that, when hit,
// hides its own look and shows an animated double in its place (a pile of
// rubbish bursting, say). A car - the player's or traffic - driving into
// its trigger hits it. The doubles are made once per kind and kept in a
// small cache on the manager, which sits on the world object; a block that
// leaves the road ("OnPopFromTrack") gives its double back. When a kind's
// cache is used up the hit shows no double (the obstacle only hides).
//
// ExplosionActuate: a trigger that makes the player's car throw debris
// ("PlayDebris" to the car) when it drives in.

#include <array>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/template_ref.h"

namespace engine {
class Collider;
class GameObject;
template <class T, class Erased>
class FieldSet;
template <class E>
struct EnumNames;
}  // namespace engine
class RunObjectManager;

class RunObject : public engine::Component {
  ENGINE_COMPONENT(RunObject)
public:
  enum class ObjectType : int { Trash = 0, ToDo = 1, Void = 2 };

  ObjectType type = ObjectType::Trash;
  engine::Ref<engine::GameObject> animatedInstance;
  bool animationStarted = false;

  void ObstacleHit();
  void OnPopFromTrack();
  void OnFirstFrame() override;
  void OnTriggerEnter(engine::Collider* other) override;

  // Obstacles hit, for the whole process (the autopilot reports them).
  static inline int hitsTotal = 0;

private:
  RunObjectManager* Manager();
  engine::Ref<RunObjectManager> objectManager;
};

class RunObjectManager : public engine::Component {
  ENGINE_COMPONENT(RunObjectManager)
public:
  struct AnimatedObstacle {
    RunObject::ObjectType type = RunObject::ObjectType::Void;
    engine::TemplateRef templ;
    int cacheSize = 3;
    std::vector<engine::Ref<engine::GameObject>> cache;
    std::vector<int> freeIndices;  // a stack

    static void Declare(engine::FieldSet<AnimatedObstacle, AnimatedObstacle>& f);
  };

  std::vector<AnimatedObstacle> animatedObstacles;

  // False when no entry has the obstacle's kind or its cache is used up.
  bool PlaceAnimatedObstacle(RunObject* obj);
  void FreeAnimatedObstacle(RunObject::ObjectType type, engine::GameObject* instance);
  int FreeCount(RunObject::ObjectType type) const;

  void OnFirstFrame() override;
};

class ExplosionActuate : public engine::Component {
  ENGINE_COMPONENT(ExplosionActuate)
public:
  void OnTriggerEnter(engine::Collider* other) override;
};

// The object a collider belongs to as a car: its body's, else its own.
engine::GameObject* CarOf(engine::Collider* other);

template <>
struct engine::EnumNames<RunObject::ObjectType> {
  static constexpr std::array<std::pair<RunObject::ObjectType, const char*>, 3> values{{
      {RunObject::ObjectType::Trash, "Trash"},
      {RunObject::ObjectType::ToDo, "ToDo"},
      {RunObject::ObjectType::Void, "Void"},
  }};
};

#pragma once
// LevelRootLink: where the level root object (the one that receives the
// run-wide broadcasts) makes itself known to the run framework, which must
// not depend on the road code that owns it. The link is weak: it reads null
// once the object is destroyed.

namespace engine {
class GameObject;
}

class LevelRootLink {
public:
  static void Set(engine::GameObject* root);
  // Clears the link only when it still names `root`.
  static void Clear(engine::GameObject* root);
  static engine::GameObject* Object();
};

#pragma once
// A small low-poly town for the minimap's pictures: a road grid with lane
// marks, blocks of coloured buildings, trees, and a fire truck on the main
// road with a chase camera behind it.

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace town {

struct TownScene {
  engine::GameObject* truck = nullptr;
  engine::GameObject* mainCamera = nullptr;
};

TownScene BuildTown(engine::Engine& e);

}  // namespace town

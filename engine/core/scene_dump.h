#pragma once
// A printable picture of every loaded object: names, activation, poses and
// each component's declared fields. Used to compare two runs (determinism)
// and to look at a scene from the command line.

#include <nlohmann/json.hpp>

namespace engine {

class Engine;
class GameObject;

nlohmann::json DescribeObject(const GameObject& object);
nlohmann::json DescribeScenes(const Engine& engine);

}  // namespace engine

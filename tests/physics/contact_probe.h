#pragma once
// A component that writes down every contact hook it receives, with the
// physics step it came in, and can run a test's action from inside a hook.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/collision.h"

class ContactProbe : public engine::Component {
  ENGINE_COMPONENT(ContactProbe)
public:
  struct Event {
    std::string kind;   // "enter", "stay", "exit", "collision"
    std::string other;  // the other collider's object
    uint64_t step;
  };
  std::vector<Event> events;
  std::vector<engine::Collision> collisions;  // copies; pointers valid only in the frame they came
  // Runs after recording, inside the hook.
  std::function<void(const std::string& kind, engine::Collider* other)> onHook;

  void OnTriggerEnter(engine::Collider* other) override { Record("enter", other); }
  void OnTriggerStay(engine::Collider* other) override { Record("stay", other); }
  void OnTriggerExit(engine::Collider* other) override { Record("exit", other); }
  void OnCollisionEnter(const engine::Collision& c) override {
    collisions.push_back(c);
    Record("collision", c.collider);
  }

  int Count(const std::string& kind, const std::string& other = std::string()) const;
  // "enter A, stay A, exit A": the kinds and others in order.
  std::string Trace() const;

private:
  void Record(const std::string& kind, engine::Collider* other);
};

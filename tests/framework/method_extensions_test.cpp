// Helpers over scene objects: recursive activation reaches children that
// were saved hidden; GetOrAddComponent adds only when needed.

#include <gtest/gtest.h>

#include "engine/core/component_decl.h"
#include "framework/method_extensions.h"
#include "framework_fixture.h"

namespace {

// Drives two helpers against a live engine: recursive activation on a three-level chain of
// objects, and a get-or-add lookup that starts from a component instead of an object. Marker and
// Other hold no data and handle no messages, as the lookup only needs two distinct component
// types.
class Marker : public engine::Component {
  ENGINE_COMPONENT(Marker)
};
ENGINE_DEFINE_COMPONENT(Marker)
void Marker::Declare(engine::ComponentDecl<Marker>&) {}

class Other : public engine::Component {
  ENGINE_COMPONENT(Other)
};
ENGINE_DEFINE_COMPONENT(Other)
void Other::Declare(engine::ComponentDecl<Other>&) {}

class MethodExtensionsTest : public FrameworkFixture {};

TEST_F(MethodExtensionsTest, SetActiveRecursivelySetsEveryOwnFlag) {
  engine::GameObject* root = engine().CreateObject("Root");
  engine::GameObject* child = engine().CreateObject("Child", root);
  engine::GameObject* grandchild = engine().CreateObject("Grandchild", child);
  grandchild->SetActive(false);  // saved hidden in the template
  root->SetActive(false);

  // The grandchild's own flag is false here, so switching on the root alone would leave it hidden.
  // The helper has to set the flag at each level.
  MethodExtensions::SetActiveRecursivelyL(root, true);
  EXPECT_TRUE(grandchild->activeSelf());
  EXPECT_TRUE(grandchild->activeInHierarchy());

  MethodExtensions::SetActiveRecursivelyL(root, false);
  EXPECT_FALSE(child->activeSelf());
  EXPECT_FALSE(grandchild->activeSelf());
}

TEST_F(MethodExtensionsTest, GetOrAddComponentAddsOnlyWhenMissing) {
  engine::GameObject* o = engine().CreateObject("O");
  Other* child = o->AddComponent<Other>();
  Marker* added = MethodExtensions::GetOrAddComponent<Marker>(child);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->gameObject(), o);
  EXPECT_EQ(MethodExtensions::GetOrAddComponent<Marker>(child), added);
  // Two means Other plus one Marker; a second add would make it three.
  EXPECT_EQ(o->components().size(), 2u);
}

}  // namespace

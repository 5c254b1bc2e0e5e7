// A destroyed object or component reads as none through every kind of
// stored handle, before and after its storage is freed and reused.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/component_decl.h"
#include "test_support/engine_fixture.h"

namespace {

// Builds small object trees, stores handles of several types to the same targets, destroys the
// targets and checks that each handle reads as none both before and after a frame has run. Derived
// adds a handle field to Base, so one component can be reached through exact, base and general
// handle types, and a handle can also sit inside another component. The last test checks lookups
// by base type against one live Derived.
class Base : public engine::Component {
  ENGINE_COMPONENT(Base)
};
ENGINE_DEFINE_COMPONENT(Base)
void Base::Declare(engine::ComponentDecl<Base>&) {}

class Derived : public Base {
  ENGINE_COMPONENT(Derived)
public:
  engine::Ref<engine::GameObject> friendObject;
};
ENGINE_DEFINE_COMPONENT(Derived)
void Derived::Declare(engine::ComponentDecl<Derived>& d) {
  d.Inherit<Base>();
  d.Field("friendObject", &Derived::friendObject);
}

class HandleTest : public EngineFixture {};

TEST_F(HandleTest, EveryKindOfHandleReadsNoneOnceDestroyed) {
  engine::GameObject* holder = engine().CreateObject("holder");
  engine::GameObject* victim = engine().CreateObject("victim");
  engine::GameObject* child = engine().CreateObject("child", victim);
  auto* derived = child->AddComponent<Derived>();
  auto* keeper = holder->AddComponent<Derived>();
  // The keeper sits on holder, outside the victim's subtree, so it outlives the child its field
  // points to.
  keeper->friendObject = child;  // a handle held in another component's field

  engine::Ref<engine::GameObject> objectRef(victim);
  engine::Ref<engine::GameObject> childRef(child);
  engine::Ref<Derived> exactRef(derived);
  engine::Ref<Base> baseRef(derived);
  engine::Ref<engine::Component> anyRef(derived);
  // The list mixes two objects that will die with one that survives, so the checks also show that
  // live handles stay valid.
  std::vector<engine::Ref<engine::GameObject>> list{victim, child, holder};

  engine().Destroy(victim);
  // The first pass checks straight after Destroy. The Step at the end of the body runs a frame, so
  // the second pass repeats the same checks after it.
  for (bool afterFree : {false, true}) {
    SCOPED_TRACE(afterFree ? "after the frame freed the storage" : "right after Destroy");
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(exactRef.get(), nullptr);
    EXPECT_EQ(baseRef.get(), nullptr);
    EXPECT_TRUE(anyRef == nullptr);
    EXPECT_FALSE(keeper->friendObject);
    EXPECT_FALSE(list[0]);
    EXPECT_FALSE(list[1]);
    EXPECT_TRUE(list[2]);
    EXPECT_TRUE(objectRef == childRef);  // two dead handles compare equal
    Step(0.01);
  }
  // New objects reuse the freed slots; the old handles must not see them.
  std::vector<engine::GameObject*> fresh;
  for (int i = 0; i < 16; ++i) fresh.push_back(engine().CreateObject("fresh"));
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(exactRef);
}

TEST_F(HandleTest, DestroyingOnlyAComponentLeavesItsObject) {
  engine::GameObject* o = engine().CreateObject("o");
  auto* c = o->AddComponent<Derived>();
  engine::Ref<Derived> ref(c);
  engine().Destroy(c);
  EXPECT_FALSE(ref);
  // Both lookups come before any Step: the component leaves its object's lookups at once, under
  // its base type too.
  EXPECT_EQ(o->GetComponent<Derived>(), nullptr);
  EXPECT_EQ(o->GetComponent<Base>(), nullptr);
  Step(0.01);
  EXPECT_TRUE(o->IsAlive());
}

TEST_F(HandleTest, InheritedDeclarationsAndBaseLookups) {
  engine::GameObject* o = engine().CreateObject("o");
  auto* c = o->AddComponent<Derived>();
  EXPECT_EQ(o->GetComponent<Base>(), c);
  EXPECT_NE(Derived::StaticType().FindField("friendObject"), nullptr);
  EXPECT_EQ(engine().FindObjectOfType<Base>(), c);
  o->SetActive(false);
  // An object that is switched off is left out of the search unless the argument true asks for
  // inactive ones as well.
  EXPECT_EQ(engine().FindObjectOfType<Base>(), nullptr);
  EXPECT_EQ(engine().FindObjectOfType<Base>(true), c);
}

}  // namespace

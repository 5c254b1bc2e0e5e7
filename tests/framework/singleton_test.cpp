// Lazy lookup of manager components: the first active one is used and
// nothing is created; otherwise one is made on a "(singleton) T" object kept
// across scene loads; a destroyed instance is looked up again.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "framework/singleton.h"
#include "framework_fixture.h"

namespace {

// Checks how Singleton<T>::Instance() picks, creates and forgets its component, using managers
// without behaviour of their own. The tests place managers by hand, load them from small JSON
// scenes or leave the lookup to create one. They then compare the returned pointers and count
// engine objects to catch hidden creation. The last test sends the quit notice, after which a lost
// manager is no longer replaced.
class ProbeManager : public Singleton<ProbeManager> {
  ENGINE_COMPONENT(ProbeManager)
};
ENGINE_DEFINE_COMPONENT(ProbeManager)
void ProbeManager::Declare(engine::ComponentDecl<ProbeManager>&) {}

// Asks for its own instance while it is being created.
class EagerManager : public Singleton<EagerManager> {
  ENGINE_COMPONENT(EagerManager)
public:
  // This runs while Instance() is still adding the component. The nested call must already find
  // this one, or it would start creating another.
  void OnCreate() override { seenInCreate = Instance(); }
  EagerManager* seenInCreate = nullptr;
};
ENGINE_DEFINE_COMPONENT(EagerManager)
void EagerManager::Declare(engine::ComponentDecl<EagerManager>&) {}

class SingletonTest : public FrameworkFixture {
protected:
  void SetUp() override {
    FrameworkFixture::SetUp();
    // Scenes name ProbeManager by string, so it has to be registered. EagerManager is only made
    // from code and is not registered here.
    engine::ComponentRegistry::Register<ProbeManager>();
  }
  ProbeManager* Place(const char* name) { return engine().CreateObject(name)->AddComponent<ProbeManager>(); }
  // Builds a scene with one object that carries a ProbeManager. Single mode replaces the scene
  // loaded before, along with its objects.
  engine::Scene* LoadSceneWithProbe(const char* objectName) {
    nlohmann::json component;
    component["type"] = "ProbeManager";
    nlohmann::json object;
    object["name"] = objectName;
    object["components"] = nlohmann::json::array({component});
    nlohmann::json doc;
    doc["format"] = "scene";
    doc["version"] = 1;
    doc["objects"] = nlohmann::json::array({object});
    return engine().scenes().LoadFromJson(doc, "test.json", engine::LoadMode::Single);
  }
};

TEST_F(SingletonTest, FirstActiveComponentIsUsedAndNothingIsCreated) {
  // The hidden manager is created first, so a lookup that ignored the active state would return it
  // instead of "First".
  engine::GameObject* hidden = engine().CreateObject("Hidden");
  hidden->AddComponent<ProbeManager>();
  hidden->SetActive(false);
  ProbeManager* first = Place("First");
  Place("Second");
  const size_t objects = engine().ObjectCount();
  EXPECT_EQ(ProbeManager::Instance(), first);
  EXPECT_EQ(ProbeManager::Instance(), first);
  EXPECT_EQ(engine().ObjectCount(), objects);
  EXPECT_EQ(engine().Find("(singleton) ProbeManager"), nullptr);
}

TEST_F(SingletonTest, CreatesOneKeptObjectWhenThereIsNone) {
  ProbeManager* made = ProbeManager::Instance();
  ASSERT_NE(made, nullptr);
  engine::GameObject* go = made->gameObject();
  EXPECT_EQ(go->name(), "(singleton) ProbeManager");
  // Living in the persistent scene is what lets the object survive the Single load further down.
  EXPECT_EQ(go->scene(), engine().scenes().persistentScene());
  const size_t objects = engine().ObjectCount();
  EXPECT_EQ(ProbeManager::Instance(), made);
  EXPECT_EQ(engine().ObjectCount(), objects);

  LoadSceneWithProbe("Other");  // a later scene's own manager does not replace a live one
  EXPECT_EQ(ProbeManager::Instance(), made);
}

TEST_F(SingletonTest, DestroyedInstanceIsLookedUpAgain) {
  ProbeManager* a = Place("A");
  ProbeManager* b = Place("B");
  EXPECT_EQ(ProbeManager::Instance(), a);
  // A pointer cached without a liveness check would dangle after this; the lookup has to notice
  // and move on to B.
  engine().Destroy(a->gameObject());
  EXPECT_EQ(ProbeManager::Instance(), b);
  // Only the component is destroyed this time and its object stays. With no manager left, the next
  // call creates one.
  engine().Destroy(b);
  ProbeManager* made = ProbeManager::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject()->name(), "(singleton) ProbeManager");
}

TEST_F(SingletonTest, SceneChangeFindsTheNewScenesManager) {
  LoadSceneWithProbe("Level1");
  ProbeManager* first = ProbeManager::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject()->name(), "Level1");
  // Loading Level2 takes Level1's manager away, so first must not be used after this line.
  LoadSceneWithProbe("Level2");
  ProbeManager* second = ProbeManager::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->gameObject()->name(), "Level2");
}

TEST_F(SingletonTest, CreationHookAskingForTheInstanceGetsItself) {
  EagerManager* made = EagerManager::Instance();
  ASSERT_NE(made, nullptr);
  // Equal pointers show that the nested lookup during creation got the same component that the
  // outer call returned.
  EXPECT_EQ(made->seenInCreate, made);
  EXPECT_EQ(EagerManager::Instance(), made);
}

TEST_F(SingletonTest, NothingIsCreatedOnceTheApplicationQuits) {
  ProbeManager* live = Place("Live");
  engine().NotifyAppQuit();
  EXPECT_EQ(ProbeManager::Instance(), live);  // a live manager is still handed out
  // Quitting alone does not end the lookup; the live manager has to be gone before the refusal to
  // create can be seen.
  engine().Destroy(live->gameObject());
  engine::LogCapture cap;
  // The count is taken after the destruction, so an unchanged number means that Instance() made
  // nothing.
  const size_t objects = engine().ObjectCount();
  EXPECT_EQ(ProbeManager::Instance(), nullptr);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning,
                           "[Singleton] Instance 'ProbeManager' already destroyed on application quit. Won't "
                           "create again - returning null."));
  EXPECT_EQ(engine().ObjectCount(), objects);
}

}  // namespace

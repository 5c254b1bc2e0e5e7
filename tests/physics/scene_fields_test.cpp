// Physics components from scene files: every declared field, the forms the
// constraints take, bad values named with file and field, and a loaded
// scene that simulates.

#include <gtest/gtest.h>

#include <string>

#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/json_file.h"
#include "engine/physics/mesh_collider.h"
#include "physics_fixture.h"

namespace {

using engine::RigidbodyConstraints;

// Loads physics components from inline scene JSON and checks the values that arrive in the live
// objects. The fixture registers the component types, and its loader wraps a list of objects in a
// scene document, parses it and hands it to the engine's scene manager. Tests then look objects up
// by name, or read the captured log when the input is bad. The last test goes the other way and
// saves constraint values through the field codec.
class SceneFieldsTest : public PhysicsFixture {
protected:
  void SetUp() override {
    // Runs before each test, so registration has to tolerate being repeated within one process.
    engine::RegisterPhysicsComponents();
    PhysicsFixture::SetUp();
  }
  // The argument is spliced in as raw text, so it must be a complete JSON array, brackets
  // included.
  engine::Scene* Load(const std::string& objects) {
    std::string error;
    auto doc =
        engine::ParseJsonText(R"({"format":"scene","version":1,"objects":)" + objects + "}", "inline.json", error);
    EXPECT_TRUE(doc.has_value()) << error;
    return engine().scenes().LoadFromJson(*doc, "inline.json", engine::LoadMode::Single);
  }
};

TEST_F(SceneFieldsTest, EveryFieldLoads) {
  // Must exist before the load, or errors logged while loading would go uncounted.
  engine::LogCapture log;
  Load(R"([
    {"name": "Truck", "position": [0, 3, 0], "components": [
      {"type": "Rigidbody", "mass": 800, "drag": 0.5, "angularDrag": 2, "useGravity": false,
       "isKinematic": true, "constraints": "FreezePositionY|FreezeRotation"},
      {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [2, 1, 4], "isTrigger": true}]},
    {"name": "Wreck", "components": [
      {"type": "SphereCollider", "radius": 0.75, "center": [1, 0, 0]},
      {"type": "Rigidbody", "constraints": ["FreezePositionX", "FreezeRotationY"]}]},
    {"name": "Fly", "components": [
      {"type": "CapsuleCollider", "radius": 0.25, "height": 1.5, "direction": 2},
      {"type": "Rigidbody", "constraints": 126}]},
    {"name": "Track", "components": [{"type": "MeshCollider"}]}
  ])");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  auto* rb = engine().Find("Truck")->GetComponent<engine::Rigidbody>();
  EXPECT_EQ(rb->mass(), 800.0f);
  EXPECT_EQ(rb->drag(), 0.5f);
  EXPECT_EQ(rb->angularDrag(), 2.0f);
  EXPECT_FALSE(rb->useGravity());
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_EQ(rb->constraints(), RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  auto* box = engine().Find("Truck")->GetComponent<engine::BoxCollider>();
  EXPECT_EQ(box->size(), Vector3G(2, 1, 4));
  EXPECT_EQ(box->center(), Vector3G(0, 0.5f, 0));
  EXPECT_TRUE(box->isTrigger());
  EXPECT_EQ(box->attachedRigidbody(), rb);

  auto* sphere = engine().Find("Wreck")->GetComponent<engine::SphereCollider>();
  EXPECT_EQ(sphere->radius(), 0.75f);
  EXPECT_EQ(engine().Find("Wreck")->GetComponent<engine::Rigidbody>()->constraints(),
            RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotationY);
  // The collider came first in the file; the body still takes it in.
  EXPECT_EQ(sphere->attachedRigidbody(), engine().Find("Wreck")->GetComponent<engine::Rigidbody>());
  // Wreck gives no position, so the 1 in x comes from the collider's own center offset.
  EXPECT_NEAR(sphere->bounds().center().x, 1.0f, 1e-6f);

  auto* capsule = engine().Find("Fly")->GetComponent<engine::CapsuleCollider>();
  EXPECT_EQ(capsule->radius(), 0.25f);
  EXPECT_EQ(capsule->height(), 1.5f);
  EXPECT_EQ(capsule->direction(), 2);
  // Direction 2 lays the capsule along z, so the z extent equals the full height of 1.5, caps
  // included.
  EXPECT_NEAR(capsule->bounds().size().z, 1.5f, 1e-5f);
  // 126 is 2+4+8+16+32+64, the mask with all freeze bits set.
  EXPECT_EQ(engine().Find("Fly")->GetComponent<engine::Rigidbody>()->constraints(), RigidbodyConstraints::FreezeAll);
  EXPECT_NE(engine().Find("Track")->GetComponent<engine::MeshCollider>(), nullptr);

  // The kinematic truck stays; the free wreck falls.
  Frames(10);
  EXPECT_EQ(engine().Find("Truck")->transform().position().y, 3.0f);
  // Wreck freezes only x movement and y rotation, which leaves it free to drop.
  EXPECT_LT(engine().Find("Wreck")->transform().position().y, -0.1f);
}

TEST_F(SceneFieldsTest, BadConstraintsAreErrorsNamingTheField) {
  // In order: an unknown name, a number outside the 126 mask, a list with a non-string entry, and
  // a boolean.
  for (const char* bad : {R"("FreezeEverything")", "1", R"(["FreezeRotation", 3])", "true"}) {
    // A fresh capture per value keeps one value's error from satisfying the check for the next.
    engine::LogCapture log;
    Load(std::string(R"([{"name": "Car", "components": [{"type": "Rigidbody", "constraints": )") + bad + "}]}]");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "field 'Rigidbody.constraints'")) << bad;
  }
}

TEST_F(SceneFieldsTest, ConstraintsPrintAsNamesWhenTheyHaveOne) {
  engine::SaveContext save;
  const auto print = [&save](RigidbodyConstraints c) {
    engine::Json out;
    engine::FieldCodec<RigidbodyConstraints>::Save(c, out, save);
    return out.dump();
  };
  EXPECT_EQ(print(RigidbodyConstraints::FreezeRotation), R"("FreezeRotation")");
  // No single name covers this mix, so the mask is written as a number: 126 without the bits 2 and
  // 8 is 116.
  EXPECT_EQ(print(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation), "116");
}

}  // namespace

// The package's components from scene files: a hand-made truck (body,
// collider, controller with its own wheels and visuals) and a follow camera
// pointing at it, every field read, and the loaded scene driving.

#include <string>

#include "engine/base/log.h"
#include "engine/core/json_file.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_components.h"
#include "vehicle_fixture.h"

namespace {

// Scenes are written inline in the tests: Load turns the text into a document and loads it, and
// the tests then look the objects up by name in the engine. Truck, camera and their references to
// each other therefore go through the same scene loader as one whole.
class VehicleSceneFieldsTest : public VehicleFixture {
protected:
  void SetUp() override {
    // The physics types are registered before the base set-up, so that names such as Rigidbody and
    // BoxCollider are known when a scene is loaded.
    engine::RegisterPhysicsComponents();
    VehicleFixture::SetUp();
  }
  // Takes only the JSON array of objects; the surrounding format and version are added here. The
  // file name passed along is just a label, as nothing is read from disk.
  engine::Scene* Load(const std::string& objects) {
    std::string error;
    auto doc =
        engine::ParseJsonText(R"({"format":"scene","version":1,"objects":)" + objects + "}", "inline.json", error);
    EXPECT_TRUE(doc.has_value()) << error;
    // The inline scenes bring no ground of their own, so additive loading has to leave the
    // existing one in place for the wheels to stand on.
    return engine().scenes().LoadFromJson(*doc, "inline.json", engine::LoadMode::Additive);
  }
};

TEST_F(VehicleSceneFieldsTest, EveryFieldLoadsAndTheTruckDrives) {
  // Capturing starts before the load, so errors from parsing fields or resolving references are
  // counted.
  engine::LogCapture log;
  Load(R"([
    {"name": "Cart", "position": [0, 0, 0], "components": [
      {"type": "Rigidbody", "mass": 900},
      {"type": "BoxCollider", "center": [0, 0.9, 0], "size": [1.6, 0.8, 3.4]},
      {"type": "VehicleController",
       "wheels": [
         {"position": [-0.7, 0.3, 1.2], "radius": 0.38, "suspensionRestLength": 0.3, "suspensionStiffness": 28,
          "suspensionDamping": 4, "suspensionRelaxation": 2.5, "frictionSlip": 2, "rollInfluence": 0.1,
          "steer": true, "drive": true, "visual": "Cart/Front"},
         {"position": [0.7, 0.3, 1.2], "radius": 0.38, "steer": true, "drive": true},
         {"position": [-0.7, 0.3, -1.2], "radius": 0.38},
         {"position": [0.7, 0.3, -1.2], "radius": 0.38}],
       "maxSteerAngle": 30, "steerSpeed": 120, "highSpeedSteer": 0.5, "engineForce": 3600,
       "brakeForce": 6000, "reverseForce": 2000, "coastBrakeForce": 300, "topSpeed": 60,
       "reverseTopSpeed": 15, "standstillSpeed": 1, "groundMask": -5, "inputFromActions": false,
       "steerAction": "MoveX", "throttleAction": "MoveY", "brakeAction": "Cancel", "reverseAction": ""}],
     "children": [{"name": "Front"}]},
    {"name": "Camera", "components": [
      {"type": "VehicleFollowCamera", "target": "Cart", "distance": 7, "height": 3, "heightOffset": 1.2,
       "smoothing": 6, "rotationSmoothing": 3, "snapDistance": 20, "autoReverseView": false,
       "reverseViewSpeed": 8, "avoidObstacles": false, "obstacleMask": 1, "minDistance": 2,
       "reverseBeep": false, "reverseBeepSpeed": 3, "reverseBeepInterval": 1.5}]}
  ])");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  engine::GameObject* cart = engine().Find("Cart");
  ASSERT_NE(cart, nullptr);
  auto* d = cart->GetComponent<engine::VehicleController>();
  ASSERT_NE(d, nullptr);
  // The first wheel spells out its whole set of fields, while the other three give only some and
  // rely on defaults for the rest.
  ASSERT_EQ(d->wheels.size(), 4u);
  const engine::VehicleWheel& w = d->wheels[0];
  EXPECT_EQ(w.position, Vector3G(-0.7f, 0.3f, 1.2f));
  EXPECT_FLOAT_EQ(w.radius, 0.38f);
  EXPECT_FLOAT_EQ(w.suspensionRestLength, 0.3f);
  EXPECT_FLOAT_EQ(w.suspensionStiffness, 28.0f);
  EXPECT_FLOAT_EQ(w.suspensionDamping, 4.0f);
  EXPECT_FLOAT_EQ(w.suspensionRelaxation, 2.5f);
  EXPECT_FLOAT_EQ(w.frictionSlip, 2.0f);
  EXPECT_FLOAT_EQ(w.rollInfluence, 0.1f);
  EXPECT_TRUE(w.steer && w.drive);
  // The visual is given as the path Cart/Front, and that child is listed after the component that
  // names it. The reference must therefore resolve to an object that comes later in the text.
  EXPECT_EQ(w.visual.get(), cart->Find("Front"));
  // The rear wheels leave out steer and drive, so both flags have to default to false.
  EXPECT_FALSE(d->wheels[2].steer || d->wheels[2].drive);
  EXPECT_FLOAT_EQ(d->maxSteerAngle, 30.0f);
  EXPECT_FLOAT_EQ(d->steerSpeed, 120.0f);
  EXPECT_FLOAT_EQ(d->highSpeedSteer, 0.5f);
  EXPECT_FLOAT_EQ(d->engineForce, 3600.0f);
  EXPECT_FLOAT_EQ(d->brakeForce, 6000.0f);
  EXPECT_FLOAT_EQ(d->reverseForce, 2000.0f);
  EXPECT_FLOAT_EQ(d->coastBrakeForce, 300.0f);
  EXPECT_FLOAT_EQ(d->topSpeed, 60.0f);
  EXPECT_FLOAT_EQ(d->reverseTopSpeed, 15.0f);
  EXPECT_FLOAT_EQ(d->standstillSpeed, 1.0f);
  // The mask is written as a signed number: -5 has all bits set except the one worth 4, which is
  // the same pattern as ~4u.
  EXPECT_EQ(d->groundMask, ~4u);
  EXPECT_FALSE(d->inputFromActions);
  EXPECT_EQ(d->steerAction, "MoveX");
  EXPECT_EQ(d->throttleAction, "MoveY");
  EXPECT_EQ(d->brakeAction, "Cancel");
  EXPECT_EQ(d->reverseAction, "");

  auto* cam = engine().Find("Camera")->GetComponent<engine::VehicleFollowCamera>();
  ASSERT_NE(cam, nullptr);
  // The camera names its target by the plain object name, and the reference must end up at the
  // very same cart.
  EXPECT_EQ(cam->target.get(), cart);
  EXPECT_FLOAT_EQ(cam->distance, 7.0f);
  EXPECT_FLOAT_EQ(cam->height, 3.0f);
  EXPECT_FLOAT_EQ(cam->heightOffset, 1.2f);
  EXPECT_FLOAT_EQ(cam->smoothing, 6.0f);
  EXPECT_FLOAT_EQ(cam->rotationSmoothing, 3.0f);
  EXPECT_FLOAT_EQ(cam->snapDistance, 20.0f);
  EXPECT_FALSE(cam->autoReverseView);
  EXPECT_FLOAT_EQ(cam->reverseViewSpeed, 8.0f);
  EXPECT_FALSE(cam->avoidObstacles);
  EXPECT_EQ(cam->obstacleMask, 1u);
  EXPECT_FLOAT_EQ(cam->minDistance, 2.0f);
  EXPECT_FALSE(cam->reverseBeep);
  EXPECT_FLOAT_EQ(cam->reverseBeepSpeed, 3.0f);
  EXPECT_FLOAT_EQ(cam->reverseBeepInterval, 1.5f);

  // A truck of its own making drives: front-wheel drive, code input.
  Seconds(1.0);
  // After a second of settling all four wheels must touch, otherwise the driven front wheels might
  // have no grip for the run below.
  EXPECT_EQ(d->wheelsOnGround(), 4);
  // This reaches the controller because the scene turned inputFromActions off.
  d->SetInput(0.0f, 1.0f, 0.0f);
  Seconds(3.0);
  EXPECT_GT(d->speedKmh(), 20.0f);
  // The ideal place is 3 above and 7 behind the cart: with the cart at z = 20 facing along z, that
  // is height 3 at z = 13. The wide limit of 3 allows for the smoothing, which lags behind an
  // accelerating target.
  EXPECT_LT(Vector3G::Distance(cam->transform().position(),
                               cart->transform().position() + Vector3G(0, 3, 0) - cart->transform().forward() * 7.0f),
            3.0f);
}

// A misspelt style must not pass silently. The error has to quote the bad word, so that the author
// of a scene can find it.
TEST_F(VehicleSceneFieldsTest, UnknownStyleIsNamedInTheError) {
  engine::LogCapture log;
  Load(R"([{"name": "T", "components": [{"type": "TruckLook", "style": "Tank"}]}])");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Tank"));
}

}  // namespace

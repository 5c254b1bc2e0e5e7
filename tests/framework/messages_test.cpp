// The message table in use: typed arguments reach typed handlers, a handler
// without a parameter still hears a message sent with one, and a broadcast
// to the level root reaches everything below it in tree order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/messaging.h"
#include "framework/messages.h"
#include "framework_fixture.h"

namespace {

// Sends messages to single objects and broadcasts one down a small tree, then checks which
// handlers ran, with what argument and in what order. RunListener and PlainListener bind their
// methods to message constants in Declare, and most handlers append the object's name, a tag and
// any value to this shared list. One comparison thus covers receiver, argument and order together.
// The list outlives a single test, so SetUp must empty it.
std::vector<std::string> heard;

class RunListener : public engine::Component {
  ENGINE_COMPONENT(RunListener)
public:
  void OnLaneChanged(int lane) { heard.push_back(name() + ".lane" + std::to_string(lane)); }
  void OnBonusCollected(BonusData data) {
    heard.push_back(name() + ".bonus" + std::to_string(data.type) + "x" + std::to_string(data.coinsToGain));
  }
  // The shake and point handlers store their argument instead of writing a line, so that a test
  // can compare the float values directly.
  void StartShakeCamera(ShakeData data) { shake = data; }
  void ChangeAmbient(TrackID id) { heard.push_back(name() + ".ambient" + std::to_string(static_cast<int>(id))); }
  void SpawnInPoint(Vector3G p) { point = p; }
  void ActivatePolice(EnemyData data) { heard.push_back(name() + ".police" + std::to_string(data.quantity)); }
  void RegisterMissionEvent(MissionType type) {
    heard.push_back(name() + ".mission" + std::to_string(static_cast<int>(type)));
  }
  void OnGameover() { heard.push_back(name() + ".gameover"); }
  ShakeData shake;
  Vector3G point;
};
ENGINE_DEFINE_COMPONENT(RunListener)
void RunListener::Declare(engine::ComponentDecl<RunListener>& d) {
  // Ties each message constant to the method that takes its argument. A handler that is left out
  // here is not called, even if its name matches the message.
  d.Handle<&RunListener::OnLaneChanged>(msg::OnLaneChanged);
  d.Handle<&RunListener::OnBonusCollected>(msg::OnBonusCollected);
  d.Handle<&RunListener::StartShakeCamera>(msg::StartShakeCamera);
  d.Handle<&RunListener::ChangeAmbient>(msg::ChangeAmbient);
  d.Handle<&RunListener::SpawnInPoint>(msg::SpawnInPoint);
  d.Handle<&RunListener::ActivatePolice>(msg::ActivatePolice);
  d.Handle<&RunListener::RegisterMissionEvent>(msg::RegisterMissionEvent);
  d.Handle<&RunListener::OnGameover>(msg::OnGameover);
}

// Takes no argument for messages that are sent with one (the car's
// checkpoint handler, a police car's activation).
class PlainListener : public engine::Component {
  ENGINE_COMPONENT(PlainListener)
public:
  // The message may carry a milestone, but this handler takes no parameter, so the argument is
  // dropped on the way.
  void OnCheckpointEnter() { heard.push_back(name() + ".checkpoint"); }
  void ActivatePolice() { heard.push_back(name() + ".activate"); }
};
ENGINE_DEFINE_COMPONENT(PlainListener)
void PlainListener::Declare(engine::ComponentDecl<PlainListener>& d) {
  d.Handle<&PlainListener::OnCheckpointEnter>(msg::OnCheckpointEnter);
  // RunListener binds this same message to a method that takes the enemy data; both forms can
  // listen on one object.
  d.Handle<&PlainListener::ActivatePolice>(msg::ActivatePolice);
}

using Lines = std::vector<std::string>;

class MessagesTest : public FrameworkFixture {
protected:
  void SetUp() override {
    FrameworkFixture::SetUp();
    heard.clear();
  }
};

TEST_F(MessagesTest, TypedArgumentsReachTypedHandlers) {
  engine::GameObject* o = engine().CreateObject("Run");
  auto* r = o->AddComponent<RunListener>();
  engine::LogCapture cap;
  engine::SendMessage(o, msg::OnLaneChanged, 7);
  engine::SendMessage(o, msg::OnBonusCollected, BonusData{4, 25});
  engine::SendMessage(o, msg::StartShakeCamera, ShakeData(2.5f, 0.4f, 0.5f));
  engine::SendMessage(o, msg::ChangeAmbient, TrackID::WORLD2_C);
  engine::SendMessage(o, msg::SpawnInPoint, Vector3G(1.0f, 2.0f, 3.0f));
  engine::SendMessage(o, msg::ActivatePolice, EnemyData{15, 1, 3});
  engine::SendMessage(o, msg::RegisterMissionEvent, MissionType::DestroyCarsWithNitroWrongLane);
  // Seven messages give five lines, since the shake and the point go into fields. The 6 and the 26
  // are the numeric values of the two enumerators sent, so renumbering either enum changes the
  // expected text.
  EXPECT_EQ(heard, (Lines{"Run.lane7", "Run.bonus4x25", "Run.ambient6", "Run.police3", "Run.mission26"}));
  EXPECT_FLOAT_EQ(r->shake.duration, 2.5f);
  EXPECT_FLOAT_EQ(r->shake.noise, 0.4f);
  EXPECT_FLOAT_EQ(r->shake.smoothTime, 0.5f);
  EXPECT_EQ(r->point, Vector3G(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(cap.Count(engine::LogLevel::Error), 0);
}

TEST_F(MessagesTest, HandlerWithoutAParameterHearsAMessageThatCarriesOne) {
  engine::GameObject* car = engine().CreateObject("Car");
  car->AddComponent<PlainListener>();
  car->AddComponent<RunListener>();
  // A null pointer is enough here, because the only handler for this message ignores the argument;
  // the variable gives it the proper type.
  MileStone* milestone = nullptr;
  engine::LogCapture cap;
  engine::SendMessage(car, msg::OnCheckpointEnter, milestone);
  engine::SendMessage(car, msg::OnCheckpointEnter);  // the other sender sends none
  // One name, both kinds of receiver: the plain one and the typed one.
  engine::SendMessage(car, msg::ActivatePolice, EnemyData{15, 0, 1});
  // Both components hear ActivatePolice in the order in which they were added: the plain listener
  // first, then the typed one.
  EXPECT_EQ(heard, (Lines{"Car.checkpoint", "Car.checkpoint", "Car.activate", "Car.police1"}));
  EXPECT_EQ(cap.Count(engine::LogLevel::Error), 0);
}

TEST_F(MessagesTest, LevelRootBroadcastReachesTheWholeTreeInOrder) {
  engine::GameObject* root = engine().CreateObject("Root");
  engine::GameObject* player = engine().CreateObject("Player", root);
  engine::GameObject* traffic = engine().CreateObject("Traffic", root);
  engine().CreateObject("Car1", traffic)->AddComponent<RunListener>();
  engine().CreateObject("Car2", traffic)->AddComponent<RunListener>();
  engine().CreateObject("Block", root)->AddComponent<RunListener>();
  // Added last but expected to hear first, which shows that the broadcast follows the tree and not
  // the order in which components were added.
  player->AddComponent<RunListener>();
  engine::BroadcastMessage(root, msg::OnGameover);
  // A child's whole subtree comes before its next sibling: both cars under Traffic hear the
  // message before Block does. Root and Traffic have no listener themselves, and the broadcast
  // still passes through them.
  EXPECT_EQ(heard, (Lines{"Player.gameover", "Car1.gameover", "Car2.gameover", "Block.gameover"}));
}

TEST_F(MessagesTest, RequiredMessageWithoutReceiverIsOnlyALogLine) {
  engine::GameObject* o = engine().CreateObject("Spawner");
  // The object does have a component with handlers, just none for the messages sent below.
  o->AddComponent<PlainListener>();
  engine::LogCapture cap;
  // A return value of 0 tells the sender that nobody handled the message; the call itself carries
  // on after logging the error.
  EXPECT_EQ(engine::SendMessage(o, msg::AvoidLaneForRoadWork, 2), 0);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "AvoidLaneForRoadWork has no receiver"));
  EXPECT_TRUE(heard.empty());
  cap.Clear();
  // With optional receivers, the same lack of a handler is not logged as an error.
  engine::SendMessage(o, msg::OnPopFromTrack, engine::Receivers::Optional);
  EXPECT_EQ(cap.Count(engine::LogLevel::Error), 0);
}

}  // namespace

// Delivery rules of named messages: order, inactive and disabled receivers,
// arguments, missing receivers, and changes to the tree mid-broadcast.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component_decl.h"
#include "engine/core/messaging.h"
#include "test_support/engine_fixture.h"

namespace {

// Sends named messages through small object trees and checks who receives them, in what order and
// with which argument. Listener and Quiet tie their methods to the message objects in Declare, and
// each handler appends a line to the shared heard list. Listener can also run a callback on a
// ping, which lets tests change the tree or send again during delivery. Unheard has no handler
// here, so it serves the cases without a receiver.
const engine::Message<> Ping{"TestPing"};
const engine::Message<int> Count{"TestCount"};
const engine::Message<float> Unheard{"TestUnheard"};

std::vector<std::string> heard;

class Listener : public engine::Component {
  ENGINE_COMPONENT(Listener)
public:
  void TestPing() {
    // The line is added before the callback runs, so anything the callback sends shows up after
    // it. The tag tells apart two listeners on one object, which share a name.
    heard.push_back(name() + ":" + tag);
    if (onPing) onPing(this);
  }
  void TestCount(int n) { heard.push_back(name() + "=" + std::to_string(n)); }
  std::string tag = "L";
  // Empty by default, which the handler tests for; a test sets it only on the listener that should
  // act.
  std::function<void(Listener*)> onPing;
};
ENGINE_DEFINE_COMPONENT(Listener)
void Listener::Declare(engine::ComponentDecl<Listener>& d) {
  d.Handle<&Listener::TestPing>(Ping);
  d.Handle<&Listener::TestCount>(Count);
}

// Receives TestCount without taking its argument.
class Quiet : public engine::Component {
  ENGINE_COMPONENT(Quiet)
public:
  void TestCount() { heard.push_back(name() + ":quiet"); }
};
ENGINE_DEFINE_COMPONENT(Quiet)
void Quiet::Declare(engine::ComponentDecl<Quiet>& d) { d.Handle<&Quiet::TestCount>(Count); }

class MessagingTest : public EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The list is global and outlives a test, so lines from the previous one must be removed
    // first.
    heard.clear();
  }
  engine::GameObject* Make(const char* name, engine::GameObject* parent = nullptr) {
    engine::GameObject* o = engine().CreateObject(name, parent);
    o->AddComponent<Listener>();
    return o;
  }
};

using Lines = std::vector<std::string>;

TEST_F(MessagingTest, BroadcastWalksTheTreeInOrderAndSendStaysOnOneObject) {
  engine::GameObject* root = Make("root");
  engine::GameObject* a = Make("a", root);
  Make("a1", a);
  Make("b", root);
  // Although added after the whole tree was built, this listener is expected right after root's
  // first one: an object's own components come before its children.
  root->AddComponent<Listener>()->tag = "second";
  engine::BroadcastMessage(root, Ping);
  // The walk is depth first, so a1, under a, is heard before a's sibling b.
  EXPECT_EQ(heard, (Lines{"root:L", "root:second", "a:L", "a1:L", "b:L"}));
  heard.clear();
  engine::SendMessage(a, Ping);
  EXPECT_EQ(heard, (Lines{"a:L"}));
}

TEST_F(MessagingTest, InactiveSubtreesAreSkippedDisabledComponentsStillReceive) {
  engine::GameObject* root = Make("root");
  engine::GameObject* off = Make("off", root);
  // This object is never switched off itself; it is skipped because its parent is inactive.
  Make("under", off);
  engine::GameObject* on = Make("on", root);
  off->SetActive(false);
  on->GetComponent<Listener>()->SetEnabled(false);
  engine::BroadcastMessage(root, Ping);
  EXPECT_EQ(heard, (Lines{"root:L", "on:L"}));
  heard.clear();
  // The result is 0 because the target is inactive, even though it has a listener.
  EXPECT_EQ(engine::SendMessage(off, Ping, engine::Receivers::Optional), 0);
}

TEST_F(MessagingTest, ArgumentIsDroppedForHandlersWithoutParameter) {
  engine::GameObject* o = Make("o");
  o->AddComponent<Quiet>();
  engine::SendMessage(o, Count, 7);
  // One message reaches both components in the order they were added: Listener gets the 7, Quiet
  // is called without it.
  EXPECT_EQ(heard, (Lines{"o=7", "o:quiet"}));
}

TEST_F(MessagingTest, MissingArgumentOrReceiverIsLoggedAndTheSenderGoesOn) {
  engine::GameObject* o = Make("o");
  {
    // Each case has its own capture in its own scope, so a line logged by one case cannot satisfy
    // the check of another.
    engine::LogCapture cap;
    engine::SendMessage(o, Count);  // handler needs the int
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "needs an argument"));
  }
  {
    engine::LogCapture cap;
    EXPECT_EQ(engine::SendMessage(o, Unheard, 1.0f), 0);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "TestUnheard has no receiver"));
  }
  {
    engine::LogCapture cap;
    // Same send as before, but marking receivers as optional turns the missing one from an error
    // into silence.
    engine::SendMessage(o, Unheard, 1.0f, engine::Receivers::Optional);
    EXPECT_EQ(cap.lines().size(), 0u);
  }
  {
    engine::LogCapture cap;
    engine::SendMessageNamed(o, "NoSuchMessageAnywhere", engine::MessageArg{});
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "NoSuchMessageAnywhere has no receiver"));
  }
  // None of the four sends may have reached a handler, including the one whose handler exists but
  // lacked its argument.
  EXPECT_TRUE(heard.empty());
}

TEST_F(MessagingTest, NamedSendChecksTheArgumentType) {
  engine::GameObject* o = Make("o");
  engine::SendMessageNamed(o, "TestCount", engine::MessageArg::Of(5));
  EXPECT_EQ(heard, (Lines{"o=5"}));
  engine::LogCapture cap;
  // The handler takes an int and this argument holds a float. The value is refused, not converted,
  // even though 5.0 would fit exactly.
  engine::SendMessageNamed(o, "TestCount", engine::MessageArg::Of(5.0f));
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "wrong type"));
}

TEST_F(MessagingTest, HandlersMayChangeTheTreeMidBroadcast) {
  engine::GameObject* root = Make("root");
  engine::GameObject* a = Make("a", root);
  engine::GameObject* b = Make("b", root);
  engine::GameObject* c = Make("c", root);
  engine::GameObject* d = Make("d", root);
  // a destroys b, deactivates c and moves d away: receivers were taken
  // before delivery, so only the destroyed one is skipped.
  a->GetComponent<Listener>()->onPing = [&](Listener*) {
    engine().Destroy(b);
    c->SetActive(false);
    d->SetParent(nullptr);
  };
  engine::BroadcastMessage(root, Ping);
  // The missing b is the destroyed one. Both c, now inactive, and d, no longer under root, are
  // still heard.
  EXPECT_EQ(heard, (Lines{"root:L", "a:L", "c:L", "d:L"}));
}

TEST_F(MessagingTest, NestedBroadcastsFromHandlers) {
  engine::GameObject* root = Make("root");
  engine::GameObject* child = Make("child", root);
  int depth = 0;
  root->GetComponent<Listener>()->onPing = [&](Listener*) {
    // The counter lets only the first ping send, so the callback stays harmless if it is called
    // again.
    if (depth++ == 0) engine::SendMessage(child, Count, 3);
  };
  engine::BroadcastMessage(root, Ping);
  // The nested send is delivered in full inside root's handler, so the child hears the count
  // before the outer broadcast reaches it with the ping.
  EXPECT_EQ(heard, (Lines{"root:L", "child=3", "child:L"}));
}

}  // namespace

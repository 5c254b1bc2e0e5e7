// The intrusive list: linking rules, walks that lose their current node,
// and nodes that unlink themselves when disabled or destroyed.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "framework/list_g.h"
#include "framework_fixture.h"

namespace {

// A traffic-like node: in the list while enabled, when it has one.
class Car : public ListNodeG<Car> {
  ENGINE_COMPONENT(Car)
public:
  // Enabling adds the car at the tail, so a car that is disabled and enabled again loses its old
  // place and comes last.
  void OnEnable() override {
    if (live != nullptr) live->Add(this);
  }
  void OnDisable() override {
    if (live != nullptr) live->Remove(this);
  }
  // The list this car links itself into, not owned by the car. Null means that the test does the
  // linking by hand.
  ListG<Car>* live = nullptr;
};
ENGINE_DEFINE_COMPONENT(Car)
void Car::Declare(engine::ComponentDecl<Car>&) {}

class ListGTest : public FrameworkFixture {
protected:
  // The object is made inactive before the component is added, so that OnEnable runs only on the
  // last activation, when live is already set. On an active object it could run while live is
  // still null, and the car would not be linked.
  Car* Make(const char* name, ListG<Car>* autoLink = nullptr) {
    engine::GameObject* o = engine().CreateObject(name);
    o->SetActive(false);
    Car* c = o->AddComponent<Car>();
    c->live = autoLink;
    o->SetActive(true);
    return c;
  }
  static std::string Names(const ListG<Car>& list) {
    std::string out;
    for (Car* c : list) out += c->name();
    return out;
  }
  // Forward and backward links must tell the same story.
  static std::string NamesBackward(const ListG<Car>& list) {
    std::string out;
    // Starts at the tail and follows only the previous links, so a list reading "abcd" forward
    // must give "dcba" here. A link mended in one direction only would show up as a difference.
    for (Car* c = list.Tail(); c != nullptr; c = c->previous.get()) out += c->name();
    return out;
  }
};

TEST_F(ListGTest, AddAndRemoveKeepBothDirectionsLinked) {
  ListG<Car> list;
  Car* a = Make("a");
  Car* b = Make("b");
  Car* c = Make("c");
  Car* d = Make("d");
  for (Car* car : {a, b, c, d}) list.Add(car);
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(Names(list), "abcd");
  EXPECT_EQ(NamesBackward(list), "dcba");

  EXPECT_TRUE(list.Remove(b));  // middle
  EXPECT_EQ(Names(list), "acd");
  EXPECT_EQ(NamesBackward(list), "dca");
  // A removed node must drop both links, or it would still point into a list it has left.
  EXPECT_FALSE(b->previous);
  EXPECT_FALSE(b->next);
  EXPECT_TRUE(list.Remove(a));  // head
  EXPECT_EQ(list.Head(), c);
  EXPECT_FALSE(c->previous);
  EXPECT_TRUE(list.Remove(d));  // tail
  EXPECT_EQ(list.Tail(), c);
  EXPECT_FALSE(c->next);
  EXPECT_TRUE(list.Remove(c));  // the only one
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Head(), nullptr);
  EXPECT_EQ(list.Tail(), nullptr);

  list.Add(a);  // an emptied list takes new nodes as a fresh one
  EXPECT_EQ(Names(list), "a");
  // With a single node, head and tail must be the same one.
  EXPECT_EQ(list.Head(), list.Tail());
}

TEST_F(ListGTest, RemovingANodeInNoListChangesNothing) {
  ListG<Car> list;
  Car* a = Make("a");
  Car* b = Make("b");
  Car* stray = Make("x");
  list.Add(a);
  list.Add(b);
  // A stray node has no neighbours, but neither has the only node of a list, so empty links alone
  // do not prove that a node is outside. Remove has to tell the two apart and leave the count as
  // it was.
  EXPECT_FALSE(list.Remove(stray));
  EXPECT_FALSE(list.Remove(nullptr));
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(Names(list), "ab");
  EXPECT_TRUE(list.Remove(a));
  EXPECT_FALSE(list.Remove(a));  // twice
  EXPECT_EQ(list.Count(), 1);

  ListG<Car> empty;
  EXPECT_FALSE(empty.Remove(stray));
  EXPECT_EQ(empty.Count(), 0);
}

TEST_F(ListGTest, ContainsCopyToForEachAndClear) {
  ListG<Car> list;
  Car* a = Make("a");
  Car* b = Make("b");
  Car* c = Make("c");
  for (Car* car : {a, b, c}) list.Add(car);
  EXPECT_TRUE(list.Contains(b));
  EXPECT_FALSE(list.Contains(Make("x")));
  EXPECT_FALSE(list.Contains(nullptr));

  std::array<Car*, 5> slots{};
  // Copying starts at index 1, so slot 0 and the spare last slot stay null. The return value is
  // the number of nodes copied.
  EXPECT_EQ(list.CopyTo(std::span<Car*>(slots), 1), 3);
  EXPECT_EQ(slots, (std::array<Car*, 5>{nullptr, a, b, c, nullptr}));
  std::array<engine::Object*, 3> untyped{};
  // The same copy through the engine's base object type.
  EXPECT_EQ(list.CopyTo(std::span<engine::Object*>(untyped), 0), 3);
  EXPECT_EQ(untyped[2], c);
  {
    engine::LogCapture cap;
    std::array<Car*, 2> tooShort{};
    // Three nodes do not fit into two slots: the call reports 2 copied and logs an error instead
    // of writing past the end.
    EXPECT_EQ(list.CopyTo(std::span<Car*>(tooShort), 0), 2);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "too short"));
  }

  std::string order;
  list.ForEach([&](Car* car) { order += car->name(); });
  EXPECT_EQ(order, "abc");

  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Head(), nullptr);
  // Clear has to unlink the nodes themselves, not just forget the head and tail.
  for (Car* car : {a, b, c}) {
    EXPECT_FALSE(car->previous);
    EXPECT_FALSE(car->next);
  }
  EXPECT_FALSE(list.Contains(a));
}

TEST_F(ListGTest, RemovingTheCurrentNodeEndsTheWalk) {
  ListG<Car> list;
  Car* a = Make("a");
  Car* b = Make("b");
  Car* c = Make("c");
  for (Car* car : {a, b, c}) list.Add(car);

  auto walk = list.GetEnumerator();
  std::string seen;
  while (walk.MoveNext()) {
    seen += walk.Current()->name();
    // Removing b clears its next link, so the walk cannot go on to c. It ends with "ab" seen,
    // although c is still in the list.
    if (walk.Current() == b) list.Remove(b);
  }
  EXPECT_EQ(seen, "ab");
  EXPECT_FALSE(walk.MoveNext());  // over for good, not restarted from the head
  EXPECT_EQ(Names(list), "ac");

  // Only a reset lets the finished walk start again from the head.
  walk.Reset();
  seen.clear();
  while (walk.MoveNext()) seen += walk.Current()->name();
  EXPECT_EQ(seen, "ac");

  seen.clear();
  for (Car* car : list) {  // range-for follows the same rule
    seen += car->name();
    list.Remove(car);
  }
  // The list was "ac". Removing a in the first round ends the loop, so c is not visited and stays
  // in.
  EXPECT_EQ(seen, "a");
  EXPECT_EQ(Names(list), "c");

  walk.Dispose();
  EXPECT_FALSE(walk.MoveNext());
}

TEST_F(ListGTest, NodesThatDisableOrDieUnlinkThemselves) {
  ListG<Car> list;
  Car* a = Make("a", &list);
  Car* b = Make("b", &list);
  Car* c = Make("c", &list);
  Car* d = Make("d", &list);
  EXPECT_EQ(Names(list), "abcd");

  // Taken before the destruction, so the dead car can still be asked about without using a raw
  // pointer to it.
  engine::Ref<Car> deadB(b);
  engine().Destroy(b->gameObject());
  // No Step has run yet: the car unlinks itself through OnDisable while Destroy is being carried
  // out.
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(Names(list), "acd");
  EXPECT_EQ(NamesBackward(list), "dca");
  EXPECT_FALSE(list.Contains(deadB));

  c->gameObject()->SetActive(false);
  EXPECT_EQ(Names(list), "ad");
  c->gameObject()->SetActive(true);  // back in, at the tail
  EXPECT_EQ(Names(list), "adc");

  // Destroyed mid-walk: the walk ends instead of starting over.
  std::string seen;
  auto walk = list.GetEnumerator();
  while (walk.MoveNext()) {
    Car* car = walk.Current();
    seen += car->name();
    if (car == d) engine().Destroy(d->gameObject());
  }
  // The order here is a, d, c. Destroying d unlinks it through OnDisable, so the walk stops before
  // c, just as with an explicit Remove.
  EXPECT_EQ(seen, "ad");
  EXPECT_EQ(Names(list), "ac");
  EXPECT_EQ(list.Count(), 2);
  Step(0.0);  // storage of the destroyed cars is freed; the list never reaches it
  EXPECT_EQ(Names(list), "ac");
  EXPECT_EQ(list.Head(), a);
}

TEST_F(ListGTest, ADestroyedNodeThatWasNotUnlinkedIsNotInTheList) {
  ListG<Car> list;
  Car* a = Make("a");
  Car* b = Make("b");
  list.Add(a);
  list.Add(b);
  engine::Ref<Car> deadB(b);
  // This car was made without a list to link into, so its OnDisable does nothing and the list
  // keeps its stale link.
  engine().Destroy(b->gameObject());  // no disable logic to unlink it
  EXPECT_FALSE(list.Contains(deadB));
  EXPECT_TRUE(list.Contains(a));
  // The tail was b. It now reads as null and does not move back to a.
  EXPECT_EQ(list.Tail(), nullptr);
  Step(0.0);
  // Once the destroyed car's storage has been freed, a forward walk must still stop after a and
  // not follow the link to b.
  EXPECT_EQ(Names(list), "a");
}

}  // namespace

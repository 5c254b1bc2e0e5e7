// Scenes and templates from JSON: every kind of editor field, references
// resolved before creation hooks run, scene changes, and malformed files.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/component_decl.h"
#include "engine/core/json_file.h"
#include "engine/core/layers.h"
#include "test_support/engine_fixture.h"

// Loads scenes and templates from JSON and checks the objects, or the error lines, that come out.
// Two test components declare fields of many kinds, numbers, names, vectors, lists, nested records
// and references, and their Declare functions tie each JSON key to a member. The fixture registers
// both before the engine starts; its tests then load scenes from the test data folder or text
// written inline. Messages are read through a LogCapture, which must exist before the load it is
// to observe. The last test calls the parser directly, without an engine.
enum class ProbeMode { Slow, Fast };
template <>
struct engine::EnumNames<ProbeMode> {
  // Gives the names that JSON may use for the mode; a name not listed, such as "Medium", is an
  // error. The specialization has to stand outside the unnamed namespace, since that does not
  // enclose the engine's template.
  static constexpr std::array<std::pair<ProbeMode, const char*>, 2> values{
      {{ProbeMode::Slow, "Slow"}, {ProbeMode::Fast, "Fast"}}};
};

namespace {

struct Entry {
  int id = 0;
  std::string message;
  // A plain record rather than a component, so it lists its fields through a FieldSet. Errors
  // inside it carry the whole path, as in 'Probe.entries[0].id'.
  static void Declare(engine::FieldSet<Entry>& f) {
    f.Field("id", &Entry::id);
    f.Field("message", &Entry::message);
  }
};

class Probe : public engine::Component {
  ENGINE_COMPONENT(Probe)
public:
  // These initial values are what a field keeps when its JSON is absent or rejected.
  float speed = 1.0f;
  int count = 0;
  std::string label;
  bool flag = false;
  ProbeMode mode = ProbeMode::Slow;
  Vector3G offset;
  std::vector<int> ids;
  std::vector<Entry> entries;
  // Written in JSON as an object path such as "World/Child"; reads as none once its object is
  // destroyed.
  engine::Ref<engine::GameObject> target;
  engine::Ref<Probe> probe;
  engine::TemplateRef spawn;
  std::vector<engine::Ref<engine::GameObject>> many;
  engine::Ref<engine::GameObject> missingRef;

  // What the creation hook saw: references must already be in place.
  bool targetSeenAtCreate = false;
  // Stores the answer instead of checking it here, so a test can ask after the load what the hook
  // found.
  void OnCreate() override { targetSeenAtCreate = static_cast<bool>(target); }
};
ENGINE_DEFINE_COMPONENT(Probe)
void Probe::Declare(engine::ComponentDecl<Probe>& d) {
  d.Field("speed", &Probe::speed);
  d.Field("count", &Probe::count);
  d.Field("label", &Probe::label);
  d.Field("flag", &Probe::flag);
  d.Field("mode", &Probe::mode);
  d.Field("offset", &Probe::offset);
  d.Field("ids", &Probe::ids);
  d.Field("entries", &Probe::entries);
  d.Field("target", &Probe::target);
  d.Field("probe", &Probe::probe);
  d.Field("spawn", &Probe::spawn);
  d.Field("many", &Probe::many);
  d.Field("missingRef", &Probe::missingRef);
}

// Fields with limits declared beside them.
class Ranged : public engine::Component {
  ENGINE_COMPONENT(Ranged)
public:
  // The defaults lie inside the declared limits and differ from the rejected test values, so a
  // kept default can be told from a stored bad value.
  int quantity = 5;
  float delay = 1.0f;
  std::vector<int> slots{1};
  uint32_t mask = 1;
  Vector3G offset;
};
ENGINE_DEFINE_COMPONENT(Ranged)
void Ranged::Declare(engine::ComponentDecl<Ranged>& d) {
  // Both ends are allowed: 0 and 100 load, -1 is refused.
  d.Field("quantity", &Ranged::quantity).Range(0, 100);
  d.Field("delay", &Ranged::delay).Range(0.05, 10);
  // On a list the range applies to each entry and MaxCount to the length: [1,20] fails on entry 1,
  // [1,2,3,4] on its count.
  d.Field("slots", &Ranged::slots).Range(0, 9).MaxCount(3);
  // No declared range, so just the 32-bit type limits it.
  d.Field("mask", &Ranged::mask);
  // On a vector the range holds for each coordinate.
  d.Field("offset", &Ranged::offset).Range(-50, 50);
}

class SceneLoadingTest : public EngineFixture {
protected:
  std::string DataDir() const override { return std::string(TEST_SOURCE_DIR) + "/engine/data"; }
  void SetUp() override {
    // The types must be known before a description names them, or the loader reports an unknown
    // component type.
    engine::ComponentRegistry::Register<Probe>();
    engine::ComponentRegistry::Register<Ranged>();
    EngineFixture::SetUp();
  }
  // For text that is valid JSON but may be a faulty scene; text the parser refuses is tested
  // through ParseJsonText. Single mode replaces the previous scene, which lets the loops below
  // reuse the object name 'A'. The name "inline.json" is what error lines then show as the file.
  engine::Scene* LoadText(const std::string& text) {
    std::string error;
    auto doc = engine::ParseJsonText(text, "inline.json", error);
    EXPECT_TRUE(doc.has_value()) << error;
    return engine().scenes().LoadFromJson(*doc, "inline.json", engine::LoadMode::Single);
  }
};

TEST_F(SceneLoadingTest, EveryFieldKindLoadsAndReferencesResolveBeforeCreation) {
  engine::LogCapture cap;
  // Loads at once, without waiting for the end of a frame.
  ASSERT_TRUE(engine().scenes().LoadNow(0));
  engine::GameObject* world = engine().Find("World");
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(world->tag(), "Respawn");
  EXPECT_EQ(world->layer(), engine::Layers::NameToLayer("Blocks"));
  EXPECT_FLOAT_EQ(world->transform().position().y, 2.0f);
  auto* p = world->GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_EQ(p->count, 4);
  EXPECT_EQ(p->label, "hello");
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->mode, ProbeMode::Fast);
  EXPECT_FLOAT_EQ(p->offset.y, 1.0f);
  EXPECT_EQ(p->ids, (std::vector<int>{3, 1, 2}));
  ASSERT_EQ(p->entries.size(), 1u);
  EXPECT_EQ(p->entries[0].message, "Go");
  ASSERT_TRUE(p->target);
  EXPECT_EQ(p->target->name(), "Child");
  EXPECT_FALSE(p->target->activeSelf());  // references reach inactive objects too
  EXPECT_TRUE(p->targetSeenAtCreate);
  ASSERT_TRUE(p->probe);
  EXPECT_EQ(p->probe->gameObject()->name(), "Other");
  EXPECT_EQ(p->spawn.name(), "Crate");
  ASSERT_EQ(p->many.size(), 2u);
  // A reference may also point back at the object that holds it.
  EXPECT_EQ(p->many[1].get(), world);
  EXPECT_FALSE(p->missingRef);
  // A missing optional reference is a warning naming file, object and field.
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "first.json: object 'World': field 'Probe.missingRef'"));
  // The unresolved reference stays a warning and does not spoil the load.
  EXPECT_EQ(cap.Count(engine::LogLevel::Error), 0);

  // The template instance: renamed, placed, with its own reference inside.
  engine::GameObject* crate = engine().Find("Crate A");
  ASSERT_NE(crate, nullptr);
  EXPECT_FLOAT_EQ(crate->transform().position().x, 5.0f);
  auto* cp = crate->GetComponent<Probe>();
  // The reference lands on a child of this very instance, not on an object of the same name
  // elsewhere in the scene.
  ASSERT_TRUE(cp->target);
  EXPECT_EQ(cp->target->transform().parent(), &crate->transform());
}

TEST_F(SceneLoadingTest, PrintedFieldsReadBackTheSame) {
  ASSERT_TRUE(engine().scenes().LoadNow(0));
  auto* p = engine().Find("World")->GetComponent<Probe>();
  engine::Json printed;
  engine::SaveContext save;
  // Works from the type's field list, so a pointer to the base component is enough.
  engine::detail::SaveRecord(static_cast<const engine::Component*>(p), Probe::StaticType().fields(), printed, save);
  // Enumerations are written by name and references as paths from the root, the forms the loader
  // reads; an empty reference becomes null.
  EXPECT_EQ(printed["mode"], "Fast");
  EXPECT_EQ(printed["target"], "World/Child");
  EXPECT_EQ(printed["entries"][0]["id"], 7);
  EXPECT_TRUE(printed["missingRef"].is_null());
}

TEST_F(SceneLoadingTest, TemplateInstancesCanSetTheTemplatesOwnFields) {
  engine::LogCapture cap;
  // Keys under "set" name a component on the instance's root, or one on a child with the child's
  // path in front, as in "Lid:Probe". Instance A changes two fields; B aims at a component that is
  // not there.
  LoadText(R"({"format":"scene","version":1,"objects":[
    {"template":"Crate","name":"A","set":{"Probe":{"label":"custom","count":9}}},
    {"template":"Crate","name":"B","set":{"Lid:Probe":{"label":"x"}}}]})");
  auto* a = engine().Find("A")->GetComponent<Probe>();
  EXPECT_EQ(a->label, "custom");
  EXPECT_EQ(a->count, 9);
  EXPECT_TRUE(a->target);  // the template's own reference still resolves
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "the template has no Probe at 'Lid' to set"));
  // The failed override costs B nothing else: it is still created, with the template's own label.
  EXPECT_EQ(engine().Find("B")->GetComponent<Probe>()->label, "crate");
}

TEST_F(SceneLoadingTest, InstantiateRunsCreationHooksInsideTheCall) {
  engine::GameObject* parent = engine().CreateObject("Holder");
  engine::GameObject* crate = engine().Instantiate(engine::TemplateRef("Crate"), parent);
  ASSERT_NE(crate, nullptr);
  auto* p = crate->GetComponent<Probe>();
  // No step has run since Instantiate, so the hook must have run before it returned, with the
  // references already set.
  EXPECT_TRUE(p->targetSeenAtCreate);
  EXPECT_TRUE(crate->activeInHierarchy());
  EXPECT_EQ(crate->parent(), parent);
  engine::LogCapture cap;
  // An unknown template gives null and an error line, so callers have to check the result.
  EXPECT_EQ(engine().Instantiate(engine::TemplateRef("NoSuchTemplate")), nullptr);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "NoSuchTemplate"));
}

TEST_F(SceneLoadingTest, SceneChangesAtFrameEndByNameOrIndexIgnoringCase) {
  ASSERT_TRUE(engine().scenes().LoadNow(0));
  engine::GameObject* kept = engine().CreateObject("Keeper");
  engine().DontDestroyOnLoad(kept);
  // A handle instead of a plain pointer, because the scene change destroys the object and the
  // handle then reads as none.
  engine::Ref<engine::GameObject> world(engine().Find("World"));
  engine().scenes().LoadScene("MAINMENU");
  EXPECT_TRUE(world);  // applied at the end of the frame
  Step(0.01);
  EXPECT_FALSE(world);
  EXPECT_NE(engine().Find("Menu"), nullptr);
  EXPECT_NE(engine().Find("Keeper"), nullptr);
  EXPECT_EQ(engine().scenes().activeScene()->buildIndex(), 1);
  // A scene can answer to more than one name; this one also leads to index 1.
  EXPECT_EQ(engine().scenes().BuildIndexOf("menualias"), 1);

  // Additive loading keeps the menu scene and leaves it the active one, so the index below stays 1
  // although scene 0 is loaded too.
  engine().scenes().LoadScene(0, engine::LoadMode::Additive);
  Step(0.01);
  EXPECT_NE(engine().Find("Menu"), nullptr);
  EXPECT_NE(engine().Find("World"), nullptr);
  EXPECT_EQ(engine().scenes().activeScene()->buildIndex(), 1);
}

TEST_F(SceneLoadingTest, LaterRequestInTheSameFrameWins) {
  engine().scenes().LoadScene(0);
  // A request merely waits for the end of the frame, so the second can replace the first before
  // anything loads.
  engine().scenes().LoadScene(1);
  Step(0.01);
  EXPECT_EQ(engine().Find("World"), nullptr);
  EXPECT_NE(engine().Find("Menu"), nullptr);
}

TEST_F(SceneLoadingTest, AsyncLoadReportsProgressAndWaitsForActivation) {
  auto op = engine().scenes().LoadSceneAsync(1);
  ASSERT_TRUE(op);
  // Set before the first step, so the load cannot activate by itself.
  op->allowSceneActivation = false;
  Step(0.01);
  EXPECT_FALSE(op->isDone());
  EXPECT_GT(op->progress(), 0.0f);
  Step(0.01);
  // A load that is held back stops at 0.9 and creates none of its objects.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_EQ(engine().Find("Menu"), nullptr);
  // The permission alone changes nothing; the next step carries out the activation.
  op->allowSceneActivation = true;
  Step(0.01);
  EXPECT_TRUE(op->isDone());
  EXPECT_NE(engine().Find("Menu"), nullptr);
}

TEST_F(SceneLoadingTest, UnreadableSceneIsReportedAndTheCurrentSceneStays) {
  ASSERT_TRUE(engine().scenes().LoadNow(1));
  engine::LogCapture cap;
  // The request is accepted and the fault appears when the file is read in the step. The old scene
  // must survive that.
  engine().scenes().LoadScene("broken");
  Step(0.01);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "broken.json"));
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "line 1"));
  EXPECT_NE(engine().Find("Menu"), nullptr);
  // Cleared between the cases, so each check sees the messages of its own request.
  cap.Clear();
  // A known scene name whose file is not there, in contrast to the unknown name further down.
  engine().scenes().LoadScene("missing");
  Step(0.01);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "does_not_exist.json"));
  EXPECT_NE(engine().Find("Menu"), nullptr);
  cap.Clear();
  // An unknown name is reported by the call itself, with no step needed.
  engine().scenes().LoadScene("nowhere");
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "'nowhere'"));
}

// One faulty input and the text its error must contain. Both point at string literals, so nothing
// has to be freed.
struct BadCase {
  const char* text;
  const char* expected;  // part of the error line
};

TEST_F(SceneLoadingTest, MalformedDescriptionsNameFileObjectAndField) {
  // The faults go from a single field outward: wrong type, unknown key, unknown component, nested
  // record, enumeration name, object key, and last the version and format of the document.
  const BadCase cases[] = {
      {R"({"format":"scene","version":1,"objects":[{"name":"A","components":[{"type":"Probe","speed":"fast"}]}]})",
       "inline.json: object 'A': field 'Probe.speed': expected a number"},
      {R"({"format":"scene","version":1,"objects":[{"name":"A","components":[{"type":"Probe","sped":1}]}]})",
       "object 'A': field 'Probe': unknown field 'sped'"},
      {R"({"format":"scene","version":1,"objects":[{"name":"A","components":[{"type":"Nope"}]}]})",
       "object 'A': unknown component type 'Nope'"},
      {R"({"format":"scene","version":1,"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Probe","entries":[{"id":"x"}]}]}]}]})",
       "object 'A/B': field 'Probe.entries[0].id': expected an integer"},
      {R"({"format":"scene","version":1,"objects":[{"name":"A","components":[{"type":"Probe","mode":"Medium"}]}]})",
       "field 'Probe.mode': unknown value \"Medium\""},
      {R"({"format":"scene","version":1,"objects":[{"name":"A","position":[1,2]}]})", "\"position\" must be [x, y, z]"},
      {R"({"format":"scene","version":1,"objects":[{"name":"A","colour":1}]})", "unknown object key 'colour'"},
      {R"({"format":"scene","version":7,"objects":[]})", "version 7 is not one this game can read"},
      {R"({"format":"template","version":1,"objects":[]})", "not a scene file"},
  };
  for (const BadCase& c : cases) {
    // A fresh capture per case, so an earlier case's error cannot satisfy this one.
    engine::LogCapture cap;
    LoadText(c.text);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, c.expected)) << c.text;
  }
  // The good parts of a file with errors still load.
  engine::LogCapture cap;
  // The misspelt key is reported and skipped, while count beside it is still stored.
  LoadText(R"({"format":"scene","version":1,"objects":[{"name":"A","components":[{"type":"Probe","count":3,"sped":1}]}]})");
  ASSERT_NE(engine().Find("A"), nullptr);
  EXPECT_EQ(engine().Find("A")->GetComponent<Probe>()->count, 3);
}

// Numbers from data never wrap, never overflow a float and keep to the
// limits their field declares; the error names file, object and field, and
// the field keeps its default.
TEST_F(SceneLoadingTest, NumbersOutsideTheirTypeOrDeclaredRangeAreErrors) {
  // Wraps one component's JSON in a complete scene. Since the text goes inside a list, two
  // components joined by a comma work as well.
  const auto object = [](const std::string& component) {
    return R"({"format":"scene","version":1,"objects":[{"name":"A","components":[)" + component + "]}]}";
  };
  // Several values would look harmless if cut to 32 bits: 4294967297 is 2^32 + 1 and would become
  // 1, the mode Fast; 18446744073709551615 would become -1. Others, like 3.5e38, fit a double but
  // exceed the largest float, about 3.403e38.
  const BadCase cases[] = {
      // -2147483649 used to read as 2147483647 (and a pool then asked for 48 GB).
      {R"({"type":"Probe","count":-2147483649})",
       "field 'Probe.count': expected an integer from -2147483648 to 2147483647, found -2147483649"},
      {R"({"type":"Probe","count":18446744073709551615})", "field 'Probe.count': expected an integer from"},
      {R"({"type":"Probe","count":3e9})", "field 'Probe.count': expected an integer from"},
      {R"({"type":"Probe","speed":1e300})", "field 'Probe.speed': the number 1e+300 is too large"},
      {R"({"type":"Probe","offset":[0,3.5e38,1e39]})", "field 'Probe.offset': expected a vector"},
      {R"({"type":"Probe","mode":4294967297})", "field 'Probe.mode': expected an enumeration value"},
      {R"({"type":"Ranged","quantity":1000000})", "field 'Ranged.quantity': is 1000000, outside 0 to 100"},
      {R"({"type":"Ranged","quantity":-1})", "field 'Ranged.quantity': is -1, outside 0 to 100"},
      {R"({"type":"Ranged","delay":0})", "field 'Ranged.delay': is 0, outside 0.05 to 10"},
      {R"({"type":"Ranged","slots":[1,2,3,4]})", "field 'Ranged.slots': has 4 entries, at most 3 are allowed"},
      {R"({"type":"Ranged","slots":[1,20]})", "field 'Ranged.slots[1]': is 20, outside 0 to 9"},
      {R"({"type":"Ranged","offset":[0,0,-80]})", "field 'Ranged.offset': is -80, outside -50 to 50"},
      {R"({"type":"Ranged","mask":-2147483649})", "field 'Ranged.mask': expected an integer from 0 to 4294967295"},
  };
  for (const BadCase& c : cases) {
    engine::LogCapture cap;
    LoadText(object(c.text));
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, std::string("inline.json: object 'A': ") + c.expected))
        << c.text << "\n" << (cap.lines().empty() ? "(nothing logged)" : cap.lines().front().text);
    // The Probe cases have no Ranged component, so the default check applies to the others. A
    // refused list is not cut to fit: [1,2,3,4] leaves {1}, not the first three entries.
    if (const engine::GameObject* a = engine().Find("A")) {
      if (const auto* r = a->GetComponent<Ranged>()) {
        EXPECT_EQ(r->quantity, 5);
        EXPECT_FLOAT_EQ(r->delay, 1.0f);
        EXPECT_EQ(r->slots, std::vector<int>{1});
      }
    }
  }
  // Within their limits they load; a negative mask is its bit pattern.
  engine::LogCapture cap;
  // Values sit on the limits, which count as inside. 3.0 is a whole number and so passes as an
  // integer, and 3.4e38 just fits a float.
  LoadText(object(R"({"type":"Ranged","quantity":100,"delay":0.05,"slots":[0,9,3],"mask":-5,"offset":[50,-50,0]},
                     {"type":"Probe","count":3.0,"speed":3.4e38})"));
  // The message after << is evaluated on failure alone, when there is a first line to show.
  EXPECT_TRUE(cap.lines().empty()) << cap.lines().front().text;
  const auto* r = engine().Find("A")->GetComponent<Ranged>();
  EXPECT_EQ(r->quantity, 100);
  EXPECT_EQ(r->slots, (std::vector<int>{0, 9, 3}));
  // 2^32 - 5 is 4294967291, or 0xFFFFFFFB.
  EXPECT_EQ(r->mask, 0xFFFFFFFBu);
  EXPECT_EQ(engine().Find("A")->GetComponent<Probe>()->count, 3);
}

// A document the parser cannot hold is a clear error, never an abort.
TEST(JsonFileTest, NumbersBeyondADoubleAndDeepNestingAreErrors) {
  // The first two are proper JSON whose number exceeds the largest double, about 1.8e308; the
  // others are cut short or empty.
  const BadCase cases[] = {
      {R"({"format":"scene","version":1,"objects":[{"name":"A","position":[1e400,0,0]}]})",
       "x.json: a number is out of range"},
      {"[-1e400]", "x.json: a number is out of range"},
      {"{\"a\": 1", "x.json: [json.exception.parse_error"},
      {"", "x.json: [json.exception.parse_error"},
  };
  for (const BadCase& c : cases) {
    std::string error;
    EXPECT_FALSE(engine::ParseJsonText(c.text, "x.json", error).has_value()) << c.text;
    // Searching backwards from position 0 can match at the start alone, so the error must begin
    // with the file name.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
  }
  std::string error;
  // Depth has a limit of its own, since brackets nested this far could exhaust the stack of a
  // recursive reader. Sixty levels, just under the limit, still pass.
  EXPECT_FALSE(engine::ParseJsonText(std::string(100000, '[') + std::string(100000, ']'), "x.json", error));
  EXPECT_NE(error.find("nest deeper than 64"), std::string::npos) << error;
  EXPECT_TRUE(engine::ParseJsonText(std::string(60, '[') + std::string(60, ']'), "x.json", error));
  // A version that only fits a wide integer is not version 1.
  engine::LogCapture cap;
  // 4294967297 is 2^32 + 1, which would turn into 1 and pass if it were narrowed before the
  // comparison.
  EXPECT_FALSE(engine::CheckFormat(*engine::ParseJsonText(R"({"format":"scene","version":4294967297})", "x", error),
                                   "scene", 1, "x.json"));
}

}  // namespace

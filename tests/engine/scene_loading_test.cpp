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

// Feeds scene and template descriptions through the engine's JSON loader and checks the objects,
// log lines and scene state that come out. Probe is the component under load: the names it
// declares are the keys the JSON uses, and its creation hook records whether references were
// ready. Some tests load files from the data folder by build index or scene name, others pass a
// description written in the test to LoadText. LoadNow, LoadText and Instantiate take effect
// within the call, while LoadScene and LoadSceneAsync need Step before their result shows. A
// LogCapture must exist before the load whose messages it checks.
enum class ProbeMode { Slow, Fast };
template <>
struct engine::EnumNames<ProbeMode> {
  // Pairs each enumerator with its JSON spelling. The table serves both directions: "Fast" loads
  // as ProbeMode::Fast and is printed as "Fast" again, while a word with no entry, such as
  // "Medium", is reported as an unknown value.
  static constexpr std::array<std::pair<ProbeMode, const char*>, 2> values{
      {{ProbeMode::Slow, "Slow"}, {ProbeMode::Fast, "Fast"}}};
};

namespace {

struct Entry {
  int id = 0;
  std::string message;
  // Lets Entry be used as a record inside a component field. The names given here also end up in
  // error paths, as in 'Probe.entries[0].id'.
  static void Declare(engine::FieldSet<Entry>& f) {
    f.Field("id", &Entry::id);
    f.Field("message", &Entry::message);
  }
};

class Probe : public engine::Component {
  ENGINE_COMPONENT(Probe)
public:
  float speed = 1.0f;
  int count = 0;
  std::string label;
  bool flag = false;
  ProbeMode mode = ProbeMode::Slow;
  Vector3G offset;
  std::vector<int> ids;
  std::vector<Entry> entries;
  engine::Ref<engine::GameObject> target;
  engine::Ref<Probe> probe;
  engine::TemplateRef spawn;
  std::vector<engine::Ref<engine::GameObject>> many;
  engine::Ref<engine::GameObject> missingRef;

  // What the creation hook saw: references must already be in place.
  bool targetSeenAtCreate = false;
  void OnCreate() override { targetSeenAtCreate = static_cast<bool>(target); }
};
ENGINE_DEFINE_COMPONENT(Probe)
void Probe::Declare(engine::ComponentDecl<Probe>& d) {
  // The strings are what the JSON files and the expected error texts spell out, so renaming one
  // means changing those too. A key that is not declared here is reported as an unknown field.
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

class SceneLoadingTest : public EngineFixture {
protected:
  std::string DataDir() const override { return std::string(TEST_SOURCE_DIR) + "/engine/data"; }
  void SetUp() override {
    // Probe is registered ahead of the base set-up, so the type is already known when the engine
    // fixture starts its work.
    engine::ComponentRegistry::Register<Probe>();
    EngineFixture::SetUp();
  }
  // Takes well-formed JSON; the mistakes under test lie in the description, not in the syntax.
  // Loading in Single mode replaces the scene from an earlier call, so the test loop can reuse the
  // object name "A". Objects can be looked up as soon as it returns.
  engine::Scene* LoadText(const std::string& text) {
    std::string error;
    auto doc = engine::ParseJsonText(text, "inline.json", error);
    EXPECT_TRUE(doc.has_value()) << error;
    return engine().scenes().LoadFromJson(*doc, "inline.json", engine::LoadMode::Single);
  }
};

TEST_F(SceneLoadingTest, EveryFieldKindLoadsAndReferencesResolveBeforeCreation) {
  engine::LogCapture cap;
  ASSERT_TRUE(engine().scenes().LoadNow(0));
  engine::GameObject* world = engine().Find("World");
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(world->tag(), "Respawn");
  // Compared through the layer's name, so the test does not depend on the number that layer has.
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
  // The order 3, 1, 2 is deliberately unsorted: a list must keep the order it has in the file.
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
  EXPECT_EQ(p->many[1].get(), world);
  EXPECT_FALSE(p->missingRef);
  // A missing optional reference is a warning naming file, object and field.
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "first.json: object 'World': field 'Probe.missingRef'"));
  EXPECT_EQ(cap.Count(engine::LogLevel::Error), 0);

  // The template instance: renamed, placed, with its own reference inside.
  engine::GameObject* crate = engine().Find("Crate A");
  ASSERT_NE(crate, nullptr);
  EXPECT_FLOAT_EQ(crate->transform().position().x, 5.0f);
  auto* cp = crate->GetComponent<Probe>();
  ASSERT_TRUE(cp->target);
  // The reference must lead to a child of this very crate, not to an object elsewhere with the
  // same name.
  EXPECT_EQ(cp->target->transform().parent(), &crate->transform());
}

TEST_F(SceneLoadingTest, PrintedFieldsReadBackTheSame) {
  ASSERT_TRUE(engine().scenes().LoadNow(0));
  auto* p = engine().Find("World")->GetComponent<Probe>();
  engine::Json printed;
  engine::SaveContext save;
  // The record goes in as a base pointer, so the field list has to come from the same concrete
  // type, here Probe.
  engine::detail::SaveRecord(static_cast<const engine::Component*>(p), Probe::StaticType().fields(), printed, save);
  EXPECT_EQ(printed["mode"], "Fast");
  // A reference is printed as the object's path from the root, and one that points at nothing is
  // printed as null.
  EXPECT_EQ(printed["target"], "World/Child");
  EXPECT_EQ(printed["entries"][0]["id"], 7);
  EXPECT_TRUE(printed["missingRef"].is_null());
}

TEST_F(SceneLoadingTest, TemplateInstancesCanSetTheTemplatesOwnFields) {
  engine::LogCapture cap;
  // Instance A overrides two fields on the template's root. Instance B uses the "child:component"
  // form with a child that has no Probe, which must give an error yet still create B with the
  // template's own label.
  LoadText(R"({"format":"scene","version":1,"objects":[
    {"template":"Crate","name":"A","set":{"Probe":{"label":"custom","count":9}}},
    {"template":"Crate","name":"B","set":{"Lid:Probe":{"label":"x"}}}]})");
  auto* a = engine().Find("A")->GetComponent<Probe>();
  EXPECT_EQ(a->label, "custom");
  EXPECT_EQ(a->count, 9);
  EXPECT_TRUE(a->target);  // the template's own reference still resolves
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "the template has no Probe at 'Lid' to set"));
  EXPECT_EQ(engine().Find("B")->GetComponent<Probe>()->label, "crate");
}

TEST_F(SceneLoadingTest, InstantiateRunsCreationHooksInsideTheCall) {
  engine::GameObject* parent = engine().CreateObject("Holder");
  // No Step follows, so whatever the checks below find was done before Instantiate returned.
  engine::GameObject* crate = engine().Instantiate(engine::TemplateRef("Crate"), parent);
  ASSERT_NE(crate, nullptr);
  auto* p = crate->GetComponent<Probe>();
  EXPECT_TRUE(p->targetSeenAtCreate);
  EXPECT_TRUE(crate->activeInHierarchy());
  EXPECT_EQ(crate->parent(), parent);
  engine::LogCapture cap;
  // An unknown template name yields a null pointer and an error that carries the name.
  EXPECT_EQ(engine().Instantiate(engine::TemplateRef("NoSuchTemplate")), nullptr);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "NoSuchTemplate"));
}

TEST_F(SceneLoadingTest, SceneChangesAtFrameEndByNameOrIndexIgnoringCase) {
  ASSERT_TRUE(engine().scenes().LoadNow(0));
  engine::GameObject* kept = engine().CreateObject("Keeper");
  engine().DontDestroyOnLoad(kept);
  // A Ref turns false once its object is destroyed, which a raw pointer could not show. That makes
  // the moment of the scene change visible on both sides of Step.
  engine::Ref<engine::GameObject> world(engine().Find("World"));
  engine().scenes().LoadScene("MAINMENU");
  EXPECT_TRUE(world);  // applied at the end of the frame
  Step(0.01);
  EXPECT_FALSE(world);
  EXPECT_NE(engine().Find("Menu"), nullptr);
  EXPECT_NE(engine().Find("Keeper"), nullptr);
  EXPECT_EQ(engine().scenes().activeScene()->buildIndex(), 1);
  // A scene can be found under more than one name: "menualias" leads to the same index 1 as
  // "MAINMENU" did.
  EXPECT_EQ(engine().scenes().BuildIndexOf("menualias"), 1);

  // An additive load puts World beside Menu and leaves the active scene at index 1.
  engine().scenes().LoadScene(0, engine::LoadMode::Additive);
  Step(0.01);
  EXPECT_NE(engine().Find("Menu"), nullptr);
  EXPECT_NE(engine().Find("World"), nullptr);
  EXPECT_EQ(engine().scenes().activeScene()->buildIndex(), 1);
}

TEST_F(SceneLoadingTest, LaterRequestInTheSameFrameWins) {
  engine().scenes().LoadScene(0);
  // Both requests are pending when Step runs. Only the second may be carried out, so World is
  // absent and Menu is present.
  engine().scenes().LoadScene(1);
  Step(0.01);
  EXPECT_EQ(engine().Find("World"), nullptr);
  EXPECT_NE(engine().Find("Menu"), nullptr);
}

TEST_F(SceneLoadingTest, AsyncLoadReportsProgressAndWaitsForActivation) {
  auto op = engine().scenes().LoadSceneAsync(1);
  ASSERT_TRUE(op);
  // Holding activation back splits loading from switching. Progress climbs to 0.9 and stops there,
  // with no Menu object yet; the first Step after the flag is set again completes the operation.
  op->allowSceneActivation = false;
  Step(0.01);
  EXPECT_FALSE(op->isDone());
  EXPECT_GT(op->progress(), 0.0f);
  Step(0.01);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_EQ(engine().Find("Menu"), nullptr);
  op->allowSceneActivation = true;
  Step(0.01);
  EXPECT_TRUE(op->isDone());
  EXPECT_NE(engine().Find("Menu"), nullptr);
}

TEST_F(SceneLoadingTest, UnreadableSceneIsReportedAndTheCurrentSceneStays) {
  ASSERT_TRUE(engine().scenes().LoadNow(1));
  engine::LogCapture cap;
  // "broken" has a file that does not parse, so the error names the file and the line. Menu must
  // survive, which means the old scene may go only after the new one has been read.
  engine().scenes().LoadScene("broken");
  Step(0.01);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "broken.json"));
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "line 1"));
  EXPECT_NE(engine().Find("Menu"), nullptr);
  cap.Clear();
  // This name is known but its file does not exist, so the error names the file.
  engine().scenes().LoadScene("missing");
  Step(0.01);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "does_not_exist.json"));
  EXPECT_NE(engine().Find("Menu"), nullptr);
  cap.Clear();
  // An unknown name is rejected inside the call itself, which is why no Step comes before the
  // check.
  engine().scenes().LoadScene("nowhere");
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "'nowhere'"));
}

// One faulty description and the text its error must contain. The match is on a part of the line,
// so most rows leave out the file name.
struct BadCase {
  const char* text;
  const char* expected;  // part of the error line
};

TEST_F(SceneLoadingTest, MalformedDescriptionsNameFileObjectAndField) {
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
    // A fresh capture for each row keeps an error from an earlier row from satisfying this one.
    engine::LogCapture cap;
    LoadText(c.text);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, c.expected)) << c.text;
  }
  // The good parts of a file with errors still load.
  engine::LogCapture cap;
  // The unknown key 'sped' costs only itself: the object, its Probe and the value 3 for count are
  // still there.
  LoadText(R"({"format":"scene","version":1,"objects":[{"name":"A","components":[{"type":"Probe","count":3,"sped":1}]}]})");
  ASSERT_NE(engine().Find("A"), nullptr);
  EXPECT_EQ(engine().Find("A")->GetComponent<Probe>()->count, 3);
}

}  // namespace

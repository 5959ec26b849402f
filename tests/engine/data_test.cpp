/*
 * Checks how JSON becomes live objects and how errors in it are reported. Holder, Piece and
 * SaveRecord describe their members once in Fields, and the same description serves loading,
 * cloning and saving. DataTest registers the component types by name, then feeds scene text
 * through the parser and loader into the active scene, either to inspect the result or to compare
 * the exact message of the DataError. Further tests cover templates and their copies, files found
 * below a data root, scene names, and the limits on numbers and nesting.
 */
#include <fstream>

#include "TestEngine.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/DataError.h"
#include "engine/data/DataPaths.h"
#include "engine/data/JsonFields.h"
#include "engine/data/ObjectLoader.h"
#include "engine/data/PrefabLibrary.h"

using engine::Component;
using engine::DataError;
using engine::FieldVisitor;
using engine::GameObject;
using enginetest::EngineFixture;

namespace {

// Scene files store the number, so 2 loads as HEAVY; reordering the enumerators would change what
// existing data means.
enum class Kind { NONE, LIGHT, HEAVY };

// A plain record with no base class: having a Fields method is enough for it to be read as an
// element of a list.
struct Piece {
  int health = 1;
  float scale = 1.0f;
  void Fields(FieldVisitor& v) {
    v("health", health);
    v("scale", scale);
  }
};

// A component with one field of every kind designers use.
class Holder : public Component {
 public:
  int count = 0;
  float speed = 0;
  bool flag = false;
  std::string label;
  glm::vec2 offset{0.0f};
  glm::vec4 colour{1.0f};
  Kind kind = Kind::NONE;
  std::vector<Piece> pieces;
  std::vector<int> numbers;
  // The object references do not own what they point to and start out null. A scene file writes
  // them as object paths, or as "prefab:" and a name for a template.
  GameObject* target = nullptr;
  Holder* peer = nullptr;
  std::vector<GameObject*> group;
  GameObject* prefab = nullptr;

  // Each string is the JSON key of its member. A member left out here would neither load nor be
  // carried over to a clone.
  void Fields(FieldVisitor& v) override {
    v("count", count);
    v("speed", speed);
    v("flag", flag);
    v("label", label);
    v("offset", offset);
    v("colour", colour);
    v("kind", kind);
    v("pieces", pieces);
    v("numbers", numbers);
    v("target", target);
    v("peer", peer);
    v("group", group);
    v("prefab", prefab);
  }
};

// Has no fields; it sits between two Holders in the clone test so that component positions and
// type lookups give different answers.
class Marker : public Component {};

class DataTest : public EngineFixture {
 protected:
  DataTest() {
    // The loader finds component types by these names and refuses others, so registration has to
    // come before the first Load.
    catalog.registry().Register<Holder>("Holder");
    catalog.registry().Register<Marker>("Marker");
  }
  // The name "inline.json" is passed to both parser and loader, because syntax errors come from
  // the one and field errors from the other, and either message begins with it.
  void Load(const std::string& text) {
    engine::Scene& s = scene();
    engine::LoadSceneJson(engine::ParseJsonText(text, "inline.json"), "inline.json", s);
  }
  // Only a DataError is turned into text; another exception type would escape and fail the test.
  // Success gives "(no error)", so a load that should have failed shows up clearly in the
  // comparison.
  std::string LoadError(const std::string& text) {
    try {
      Load(text);
    } catch (const DataError& e) {
      return e.what();
    }
    return "(no error)";
  }
};

TEST_F(DataTest, SceneFileBindsFieldsRecordsEnumsAndReferencesByPath) {
  // Hub refers to Other, which comes later in the text, so references can be resolved only after
  // all the objects exist. The disabled Other must still be found as a peer.
  Load(R"({"name": "t", "objects": [
    {"name": "Hub", "components": [{"type": "Holder", "count": 3, "speed": 2.5, "flag": true,
      "label": "héllo", "offset": [1, 2], "colour": "#ff000080", "kind": 2,
      "pieces": [{"health": 4}, {"health": 5, "scale": 0.5}], "numbers": [7, 8],
      "target": "Hub/Arm/Hand", "peer": "Other", "group": ["Other", "Hub/Arm"]}],
     "children": [{"name": "Arm", "children": [{"name": "Hand"}]}]},
    {"name": "Other", "components": [{"type": "Holder", "enabled": false}]}
  ]})");
  auto* h = scene().Find("Hub")->GetComponent<Holder>();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->count, 3);
  EXPECT_FLOAT_EQ(h->speed, 2.5f);
  EXPECT_TRUE(h->flag);
  EXPECT_EQ(h->label, "héllo");
  EXPECT_EQ(h->offset, glm::vec2(1, 2));
  // The colour's last two hex digits, 80, are its alpha: 128 of 255, about 0.502.
  EXPECT_NEAR(h->colour.a, 128.0f / 255.0f, 1e-6);
  EXPECT_EQ(h->kind, Kind::HEAVY);
  ASSERT_EQ(h->pieces.size(), 2u);
  EXPECT_EQ(h->pieces[1].health, 5);
  EXPECT_FLOAT_EQ(h->pieces[0].scale, 1.0f) << "absent keys keep their defaults";
  EXPECT_EQ(h->numbers, (std::vector<int>{7, 8}));
  EXPECT_EQ(h->target, scene().Find("Hub/Arm/Hand"));
  EXPECT_EQ(h->peer, scene().Find("Other")->GetComponent<Holder>());
  EXPECT_FALSE(h->peer->enabled());
  EXPECT_EQ(h->group, (std::vector<GameObject*>{scene().Find("Other"), scene().Find("Hub/Arm")}));
}

// Compares whole messages, so file name, path and wording are all fixed. List positions in a path
// count from 0: pieces/1/health is the second piece, as the first one is valid.
TEST_F(DataTest, BrokenDataNamesTheFileTheJsonPathAndTheExpectation) {
  struct Case {
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {R"({"objects": [{"components": [{"type": "Holder", "count": "three"}]}]})",
       "inline.json: /objects/0/components/0/count: expected integer"},
      {R"({"objects": [{"components": [{"type": "Holder", "count": 1.5}]}]})",
       "inline.json: /objects/0/components/0/count: expected integer"},
      {R"({"objects": [{"components": [{"type": "Holder", "pieces": [{"health": 1}, {"health": true}]}]}]})",
       "inline.json: /objects/0/components/0/pieces/1/health: expected integer"},
      {R"({"objects": [{"components": [{"type": "Holder", "cuont": 1}]}]})",
       "inline.json: /objects/0/components/0/cuont: unknown field"},
      {R"({"objects": [{"components": [{"type": "Nope"}]}]})",
       "inline.json: /objects/0/components/0/type: unknown component type 'Nope'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "target": "A/Missing"}]}]})",
       "inline.json: /objects/0/components/0/target: no object at path 'A/Missing'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "peer": "A"}]}, {"name": "A"}]})",
       "inline.json: /objects/0/components/0/peer: ambiguous path 'A': several objects named 'A'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "peer": "B"}]}, {"name": "B"}]})",
       "inline.json: /objects/0/components/0/peer: object 'B' has no component Holder"},
      {R"({"objects": [{"name": "A", "position": [1, "x"]}]})",
       "inline.json: /objects/0/position: expected [x, y, z], [x, y] or a Z angle"},
      {R"({"objects": [{"name": "A", "colour": 1}]})",
       "inline.json: /objects/0/colour: unknown field"},
      {R"({"objects": [{"components": [{"type": "Holder", "offset": [1]}]}]})",
       "inline.json: /objects/0/components/0/offset: expected [x, y]"},
      {R"({"objects": {}})", "inline.json: /objects: expected array of objects"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LoadError(c.json), c.message) << c.json;
  }
}

TEST_F(DataTest, SyntaxErrorsGiveLineAndColumn) {
  try {
    engine::ParseJsonText("{\n  \"a\": 1,\n  oops\n}", "broken.json");
    FAIL() << "no error";
  } catch (const DataError& e) {
    // rfind with start position 0 matches only at the very beginning, so this tests a prefix and
    // leaves the parser's further wording free. Two spaces precede the bad word, hence column 3.
    EXPECT_EQ(std::string(e.what()).rfind("broken.json: invalid JSON at line 3, column 3", 0), 0u)
        << e.what();
  }
}

// References to objects inside the template must lead to their copies, while references to
// anything else stay as they are.
TEST_F(DataTest, CloneRemapsInnerReferencesAndKeepsOuterOnes) {
  GameObject* outside = Create("Outside");
  GameObject* templ = catalog.prefabs().Create("enemy");
  // The child is created in the template's own scene, not the active one, since parent and child
  // belong together.
  GameObject* barrel = templ->scene()->CreateGameObject("Barrel", templ);
  auto* h = templ->AddComponent<Holder>();
  templ->AddComponent<Marker>();
  auto* second = templ->AddComponent<Holder>();
  h->count = 9;
  h->pieces = {{3, 2.0f}};
  h->target = barrel;
  h->peer = second;  // the second Holder, not the first one GetComponent would find
  h->group = {outside, templ};
  barrel->transform().SetLocalPosition({0, 1, 0});
  EXPECT_FALSE(templ->activeInHierarchy()) << "templates never run";

  GameObject* parent = Create("Pool");
  // The parent is active, so the copy wakes here although its template is inactive.
  GameObject* copy = engine::Instantiate(templ, &parent->transform());
  EXPECT_EQ(copy->name, "enemy(Clone)");
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_EQ(copy->transform().parent(), &parent->transform());
  auto* ch = copy->GetComponent<Holder>();
  ASSERT_NE(ch, h);
  EXPECT_EQ(ch->count, 9);
  EXPECT_EQ(ch->pieces[0].health, 3);
  GameObject* copiedBarrel = copy->transform().GetChild(0)->gameObject();
  EXPECT_EQ(ch->target, copiedBarrel);
  EXPECT_EQ(copiedBarrel->transform().localPosition(), glm::vec3(0, 1, 0));
  // The components were added as Holder, Marker, Holder, so index 2 is the second Holder. Looking
  // the peer up by type alone would give the first one, at index 0.
  EXPECT_EQ(ch->peer, copy->components()[2].get());
  EXPECT_EQ(ch->group, (std::vector<GameObject*>{outside, copy}));

  // Instantiating through a component copies its whole object and returns the matching component
  // of the copy. The source here is itself a copy, so remapping has to work a second time.
  auto* again = engine::Instantiate(ch, nullptr);
  EXPECT_EQ(again->count, 9);
  EXPECT_EQ(again->target, again->gameObject()->transform().GetChild(0)->gameObject());
}

TEST_F(DataTest, ObjectsAreWiredBeforeTheyWake) {
  // A component that reads its reference in Awake must see it already set, in a copy too.
  struct Waker : Holder {
    // Fields does not list this flag, so it is not copied from the template; a true value can come
    // only from the copy's own Awake.
    bool sawTarget = false;
    void Awake() override { sawTarget = target != nullptr; }
  };
  catalog.registry().Register<Waker>("Waker");
  GameObject* templ = catalog.prefabs().Create("w");
  GameObject* child = templ->scene()->CreateGameObject("Child", templ);
  templ->AddComponent<Waker>()->target = child;
  auto* copy = engine::Instantiate(templ->GetComponent<Waker>());
  EXPECT_TRUE(copy->sawTarget);
}

TEST_F(DataTest, PrefabFilesLoadOnDemandAndScenesCanPlaceThem) {
  // Prefab names turn into files below this root, so it is set before the first Load that mentions
  // one.
  engine::DataPaths::SetRoot(VELMARIC_SOURCE_ROOT "/tests/fixtures");
  Load(R"({"objects": [
    {"name": "Spawner", "components": [{"type": "Holder", "prefab": "prefab:turret"}]},
    {"prefab": "turret", "name": "Placed", "position": [5, 0]}]})");
  auto* spawner = scene().Find("Spawner")->GetComponent<Holder>();
  ASSERT_NE(spawner->prefab, nullptr);
  // The Holder keeps the shared template itself, whereas the "prefab" entry in the object list
  // places a copy in the scene.
  EXPECT_TRUE(catalog.prefabs().IsTemplate(spawner->prefab));
  GameObject* placed = scene().Find("Placed");
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->transform().localPosition(), glm::vec3(5, 0, 0));
  auto* h = placed->GetComponent<Holder>();
  EXPECT_EQ(h->target, placed->transform().Find("Barrel")->gameObject()) << "prefab-relative path";

  // The expected position of the match equals the length of the data directory's path, which means
  // the message starts with the full path of the missing file.
  EXPECT_EQ(LoadError(R"({"objects": [{"prefab": "missing"}]})")
                .find("prefabs/missing.json: cannot open file"),
            std::string(VELMARIC_SOURCE_ROOT "/tests/fixtures/data/").size())
      << LoadError(R"({"objects": [{"prefab": "missing"}]})");
  // A broken template names its own file and path once, then where it was asked for.
  EXPECT_EQ(LoadError(R"({"objects": [{"name": "a"}, {"prefab": "broken_scale"}]})"),
            VELMARIC_SOURCE_ROOT
            "/tests/fixtures/data/prefabs/broken_scale.json: /scale: expected [x, y, z], [x, y] "
            "or a number (used at inline.json: /objects/1/prefab)");
}

// Scene names reach files only through the catalog: with it, an unregistered name is its file
// under data/scenes and a refused scene is a DataError naming where it came from; an engine
// without one still loads the scenes registered by code and says plainly why it loads no other.
TEST_F(DataTest, SceneNamesBecomeFilesThroughTheCatalog) {
  engine::DataPaths::SetRoot(VELMARIC_SOURCE_ROOT "/tests/fixtures");
  engine::SceneManager& scenes = engine.scenes();
  // Loads by name and returns the message, so the three refusals below can be compared as text.
  auto errorOf = [&](const std::string& name) -> std::string {
    try {
      scenes.LoadSceneImmediate(name);
    } catch (const DataError& e) {
      return e.what();
    }
    return "(no error)";
  };
  EXPECT_NE(errorOf("missing").find("scenes/missing.json: cannot open file"), std::string::npos)
      << errorOf("missing");
  // A name that climbs out of the scenes directory is refused as a name, with a different message
  // from that of a missing file.
  EXPECT_NE(errorOf("../up").find("bad scene name '../up'"), std::string::npos);

  scenes.RegisterScene("built", [](engine::Scene& s) { s.CreateGameObject("Thing"); });
  // A check returns an empty string to accept a scene and a reason to refuse it. It stays in force
  // for later loads; "built" passes because it has one root object.
  scenes.AddLoadCheck([](const engine::Scene& s) {
    return s.roots().size() > 0 ? std::string() : std::string("an empty scene");
  });
  scenes.RegisterScene("empty", [](engine::Scene&) {});
  // A scene built by code has no file, so its name stands where the file name would and the path
  // is the root, "/".
  EXPECT_EQ(errorOf("empty"), "empty: /: an empty scene");
  scenes.LoadSceneImmediate("built");
  EXPECT_NE(scene().Find("Thing"), nullptr);
}

// Without a catalog an unregistered name is a std::logic_error, not an error in the data, as there
// is nothing that could turn it into a file.
TEST(SceneFilesTest, AnEngineWithoutACatalogLoadsOnlyRegisteredScenes) {
  engine::HeadlessPlatform platform;
  engine::Engine engine(platform);
  engine.scenes().RegisterScene("built", [](engine::Scene& s) { s.CreateGameObject("Thing"); });
  engine.scenes().LoadSceneImmediate("built");
  EXPECT_NE(engine.scenes().activeScene().Find("Thing"), nullptr);
  EXPECT_THROW(engine.scenes().LoadSceneImmediate("level"), std::logic_error);
  EXPECT_FALSE(engine::Catalog::HasCurrent());
}

// The defaults are neither empty nor zero throughout, so a key that was not written or not read
// back would change the text of the round trip.
struct SaveRecord {
  int coins = 0;
  float volume = 0.1f;
  std::string name = "pilot";
  std::vector<int> highscores{1, 2};
  bool sound = true;
  void Fields(FieldVisitor& v) {
    v("coins", coins);
    v("volume", volume);
    v("name", name);
    v("highscores", highscores);
    v("sound", sound);
  }
};

// The list in Fields sets the order of the keys. The volume must come out as 0.1, not as the
// longer decimal of the nearest double, and non-ASCII letters are written as they are.
TEST_F(DataTest, RecordsSerialiseCompactlyInDeclarationOrderAndReadBack) {
  SaveRecord r;
  r.coins = 42;
  r.name = "Ünïcode \"quoted\"";
  std::string text = engine::ToJson(r);
  EXPECT_EQ(
      text,
      R"({"coins":42,"volume":0.1,"name":"Ünïcode \"quoted\"","highscores":[1,2],"sound":true})");
  SaveRecord back;
  back.coins = 0;
  back.highscores.clear();
  engine::FromJson(text, back, "save");
  EXPECT_EQ(engine::ToJson(back), text);

  SaveRecord bad;
  EXPECT_THROW(engine::FromJson(R"({"coins": "x"})", bad, "save"), DataError);
}

}  // namespace

namespace engine {
namespace {

// Numbers the code loops, allocates or divides with: each once hung a frame, asked for
// gigabytes, overflowed or made NaN bounds, and now stops the load naming the field.
TEST_F(DataTest, NumbersOutsideWhatTheCodeCanLiveWithStopTheLoadNamingTheField) {
  // Wraps one component in the smallest scene that holds it, so every expected path starts with
  // /objects/0/components/0.
  auto component = [](const std::string& body) {
    return R"({"objects": [{"name": "a", "components": [)" + body + "]}]}";
  };
  const struct {
    std::string component;
    std::string says;
  } cases[] = {
      {R"({"type": "ParticleSystem", "main": {"maxParticles": 2147483647}})",
       "/objects/0/components/0/main/maxParticles: expected 0 to 100000"},
      {R"({"type": "ParticleSystem", "emission": {"bursts": [{"maxCount": 2147483647}]}})",
       "/objects/0/components/0/emission/bursts/0/maxCount: expected 30 to 100000"},
      {R"({"type": "ParticleSystem", "emission": {"rateOverTime": 1e20}})",
       "/objects/0/components/0/emission/rateOverTime: expected 0 to 100000"},
      {R"({"type": "ParticleSystem", "emission": {"bursts": [{"time": -2147483648}]}})",
       "/objects/0/components/0/emission/bursts/0/time: expected 0 to 3600"},
      {R"({"type": "ParticleSystem", "main": {"duration": 0}})",
       "/objects/0/components/0/main/duration: expected 0.001 to 3600"},
      {R"({"type": "CircleCollider2D", "radius": 3.4e38})",
       "/objects/0/components/0/radius: expected 0 to 1e+06"},
      {R"({"type": "BoxCollider2D", "size": [1, -2]})",
       "/objects/0/components/0/size: expected 0 to 1e+06, got -2"},
      {R"({"type": "BoxCollider2D", "offset": [0, 1e39]})",
       "/objects/0/components/0/offset: expected [x, y]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.component);
    const std::string error = LoadError(component(c.component));
    // Compares only the beginning, since some messages go on to quote the value they got. The
    // radius 3.4e38 still fits a float and meets the field's own limit; 1e39 does not fit and
    // fails as a malformed pair.
    EXPECT_EQ(error.rfind("inline.json: " + c.says, 0), 0u) << error;
  }
}

// Two limits apply in turn. 1e400 is too large for a double, so it fails while the text is parsed
// and can name line and column. 1e39 parses as a double but exceeds a float, about 3.4e38, so the
// field that takes it reports the error.
TEST_F(DataTest, NumbersBeyondADoubleAndDeepNestingAreOneLineErrors) {
  // Each names the value's JSON path, as every other data error does.
  EXPECT_EQ(LoadError(R"({"objects": [{"name": "a", "position": [1e400, 0]}]})"),
            "inline.json: /objects/0/position/0: number 1e400 is beyond the range of a double at "
            "line 1, column 41");
  EXPECT_EQ(LoadError(R"({"objects": [{"name": "a", "children": [{}, {"scale": -2e999}]}]})"),
            "inline.json: /objects/0/children/1/scale: number -2e999 is beyond the range of a "
            "double at line 1, column 55");
  EXPECT_EQ(LoadError(R"({"objects": [{"name": "a", "position": [1e39, 0]}]})"),
            "inline.json: /objects/0/position: expected numbers within the range of a float");
  EXPECT_EQ(LoadError(R"({"objects": [{"name": "a", "scale": 1e39}]})"),
            "inline.json: /objects/0/scale: expected a number within the range of a float");
  // Each repetition opens an object and an array, so this text nests some 40000 levels deep and
  // must be refused without exhausting the stack.
  std::string deep = R"({"objects": [)";
  for (int i = 0; i < 20000; ++i) deep += R"({"name": "a", "children": [)";
  for (int i = 0; i < 20000; ++i) deep += "]}";
  deep += "]}";
  // The path is cut short; the line and column say where.
  EXPECT_EQ(LoadError(deep).rfind("inline.json: /objects/0/children/0/children/0/", 0), 0u)
      << LoadError(deep);
  EXPECT_NE(LoadError(deep).find("/...: nested deeper than 256 levels at line 1, column "),
            std::string::npos)
      << LoadError(deep);
  // What the limit leaves is far more than any shipped file nests.
  std::string fine = R"({"objects": [)";
  // A hundred children nest 2 + 2 * 100 = 202 levels, which stays under the limit of 256.
  for (int i = 0; i < 100; ++i) fine += R"({"name": "a", "children": [)";
  for (int i = 0; i < 100; ++i) fine += "]}";
  fine += "]}";
  EXPECT_EQ(LoadError(fine), "(no error)");
}

}  // namespace
}  // namespace engine

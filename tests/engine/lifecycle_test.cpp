/*
 * Pins down the order in which the engine calls component hooks and when objects come and go.
 * Recorder components write "Name.Hook" lines into the fixture's journal, and each test changes
 * activation, enabling or lifetime, steps whole frames and compares the journal, clearing it
 * between stages. Destruction is deferred to the end of a frame, while activation changes call
 * their hooks at once. The last tests switch and merge scenes.
 */
#include <functional>

#include "TestEngine.h"
#include "engine/core/Objects.h"

using engine::Component;
using engine::GameObject;
using enginetest::EngineFixture;
using enginetest::Recorder;
using Journal = std::vector<std::string>;

namespace {

// Entries carry the label when one is given and the object's name otherwise, which tells two
// recorders on one object apart. The journal must outlive the recorder, which keeps a pointer to
// it.
Recorder* AddRecorder(GameObject* g, Journal& j, const std::string& label = "") {
  auto* r = g->AddComponent<Recorder>();
  r->journal = &j;
  r->label = label;
  return r;
}

// Runs an arbitrary action from inside Update.
class OnUpdate : public Component {
 public:
  std::function<void()> action;
  void Update() override {
    if (action) action();
  }
};

class LifecycleTest : public EngineFixture {};

TEST_F(LifecycleTest, HooksRunInEngineOrderAcrossActivationChanges) {
  Journal& j = journal;
  // Created inactive so that the recorder has its journal before the object wakes; otherwise Awake
  // could not be checked.
  GameObject* g = Create("A", nullptr, false);
  AddRecorder(g, j);
  EXPECT_TRUE(j.empty()) << "an inactive object must not wake";

  g->SetActive(true);
  EXPECT_EQ(j, (Journal{"A.Awake", "A.OnEnable"}));
  j.clear();

  StepFixed();
  EXPECT_EQ(j, (Journal{"A.Start", "A.FixedUpdate", "A.Update"}));
  j.clear();

  g->SetActive(false);
  g->SetActive(true);
  StepFixed();
  // Re-activation enables again but never wakes or starts twice.
  EXPECT_EQ(j, (Journal{"A.OnDisable", "A.OnEnable", "A.FixedUpdate", "A.Update"}));
  j.clear();

  engine::Destroy(g);
  EXPECT_TRUE(j.empty()) << "destruction waits for the end of the frame";
  StepFixed();
  // The object still gets its full last frame, and OnDisable and OnDestroy come after Update.
  EXPECT_EQ(j, (Journal{"A.FixedUpdate", "A.Update", "A.OnDisable", "A.OnDestroy"}));
  EXPECT_EQ(scene().objectCount(), 0u);
}

TEST_F(LifecycleTest, ActivationCascadesThroughChildrenThatAreActiveThemselves) {
  Journal& j = journal;
  GameObject* parent = Create("P", nullptr, false);
  GameObject* child = Create("C", parent);
  GameObject* off = Create("Off", parent, false);
  AddRecorder(parent, j);
  AddRecorder(child, j);
  AddRecorder(off, j);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());

  parent->SetActive(true);
  EXPECT_EQ(j, (Journal{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"}));
  EXPECT_FALSE(off->activeInHierarchy());
  j.clear();

  parent->SetActive(false);
  EXPECT_EQ(j, (Journal{"P.OnDisable", "C.OnDisable"}));
  EXPECT_TRUE(child->activeSelf()) << "the child's own flag is untouched";
}

TEST_F(LifecycleTest, DisabledComponentWakesButIsNeitherEnabledNorUpdated) {
  Journal& j = journal;
  GameObject* g = Create("G", nullptr, false);
  Recorder* r = AddRecorder(g, j);
  r->SetEnabled(false);
  g->SetActive(true);
  StepFixed();
  EXPECT_EQ(j, (Journal{"G.Awake"}));
  j.clear();
  r->SetEnabled(true);
  StepFixed();
  // Start was held back along with the updates and runs once the component is first enabled, while
  // Awake is not repeated.
  EXPECT_EQ(j, (Journal{"G.OnEnable", "G.Start", "G.FixedUpdate", "G.Update"}));
}

TEST_F(LifecycleTest, DisablingALaterComponentInsideUpdateSkipsItThisFrame) {
  Journal& j = journal;
  GameObject* a = Create("A");
  GameObject* b = Create("B");
  auto* trigger = a->AddComponent<OnUpdate>();
  Recorder* rb = AddRecorder(b, j);
  StepFixed();
  j.clear();
  trigger->action = [&] { rb->SetEnabled(false); };
  StepFixed();
  // A was created first, so its Update runs before B's. By then B has had its FixedUpdate for the
  // frame, so only its Update is lost, and OnDisable arrives at once.
  EXPECT_EQ(j, (Journal{"B.FixedUpdate", "B.OnDisable"}));
}

TEST_F(LifecycleTest, DestroyDuringIterationKeepsTheFrameIntactAndFreesAtItsEnd) {
  Journal& j = journal;
  GameObject* a = Create("A");
  GameObject* b = Create("B");
  GameObject* bChild = Create("BChild", b);
  auto* trigger = a->AddComponent<OnUpdate>();
  AddRecorder(b, j);
  AddRecorder(bChild, j);
  StepFixed();
  j.clear();
  // Destroying the parent and then its child in the same frame must not free the child twice.
  trigger->action = [&] {
    engine::Destroy(b);
    engine::Destroy(bChild);
    trigger->action = nullptr;
  };
  StepFixed();
  // Both objects finish the frame, then the whole subtree is disabled before any of it is
  // destroyed, parent first each time. BChild appears once per hook although it was destroyed both
  // through B and by itself.
  EXPECT_EQ(j, (Journal{"B.FixedUpdate", "BChild.FixedUpdate", "B.Update", "BChild.Update",
                        "B.OnDisable", "BChild.OnDisable", "B.OnDestroy", "BChild.OnDestroy"}));
  EXPECT_EQ(scene().objectCount(), 1u);
  j.clear();
  StepFixed();
  EXPECT_TRUE(j.empty());
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject) {
  Journal& j = journal;
  GameObject* g = Create("G");
  Recorder* r = AddRecorder(g, j);
  AddRecorder(g, j, "Other");
  StepFixed();
  j.clear();
  engine::Destroy(r);
  StepFixed();
  EXPECT_EQ(j, (Journal{"G.FixedUpdate", "Other.FixedUpdate", "G.Update", "Other.Update",
                        "G.OnDisable", "G.OnDestroy"}));
  EXPECT_EQ(g->components().size(), 1u);
}

TEST_F(LifecycleTest, LookupsAndFindObjectsOfTypeSeeOnlyActiveObjects) {
  Journal& j = journal;
  GameObject* root = Create("Root");
  GameObject* mid = Create("Mid", root);
  GameObject* leaf = Create("Leaf", mid);
  Recorder* onLeaf = AddRecorder(leaf, j);
  Recorder* onRoot = AddRecorder(root, j);
  // The search begins at the object itself, so root finds its own recorder before the leaf's. Mid
  // has none and gets the nearest one below, or above when looking through parents.
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), onRoot);
  EXPECT_EQ(mid->GetComponentInChildren<Recorder>(), onLeaf);
  EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), onLeaf);
  EXPECT_EQ(mid->GetComponentInParent<Recorder>(), onRoot);
  EXPECT_EQ(engine::FindObjectsOfType<Recorder>().size(), 2u);

  mid->SetActive(false);
  EXPECT_EQ(mid->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(mid->GetComponentInChildren<Recorder>(true), onLeaf);
  EXPECT_EQ(engine::FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{onRoot}));
}

TEST_F(LifecycleTest, ObjectsKeptAcrossLoadsSurviveASceneSwitch) {
  engine.scenes().RegisterScene("Next", [](engine::Scene& s) { s.CreateGameObject("Fresh"); });
  Journal& j = journal;
  GameObject* keeper = Create("Keeper");
  GameObject* goner = Create("Goner");
  AddRecorder(keeper, j);
  AddRecorder(goner, j);
  engine::DontDestroyOnLoad(keeper);
  StepFixed();
  j.clear();

  auto op = engine.scenes().LoadSceneAsync("Next");
  op->allowSceneActivation = false;
  // However many frames pass, the held load stops at 0.9 and the old scene stays active with its
  // objects.
  StepFixed(3);
  EXPECT_FLOAT_EQ(op->progress, 0.9f) << "built but held";
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(scene().Find("Goner"), goner);

  op->allowSceneActivation = true;
  StepFixed();
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(scene().name(), "Next");
  EXPECT_NE(scene().Find("Fresh"), nullptr);
  EXPECT_TRUE(keeper->activeInHierarchy());
  EXPECT_NE(std::find(j.begin(), j.end(), "Goner.OnDestroy"), j.end());
  EXPECT_EQ(std::find(j.begin(), j.end(), "Keeper.OnDestroy"), j.end());
}

TEST_F(LifecycleTest, AnAdditiveLoadJoinsTheActiveScene) {
  engine.scenes().RegisterScene("Extra", [](engine::Scene& s) { s.CreateGameObject("Added"); });
  GameObject* stays = Create("Stays");
  // The second argument makes the load additive. Activation is not held back here, so one step is
  // enough to finish it.
  auto op = engine.scenes().LoadSceneAsync("Extra", true);
  StepFixed();
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(scene().Find("Stays"), stays);
  ASSERT_NE(scene().Find("Added"), nullptr);
  EXPECT_TRUE(scene().Find("Added")->activeInHierarchy());
}

}  // namespace

/*
 * Builds game objects from JSON and turns live ones back into it. Loading takes two passes:
 * BuildObject creates the tree and lets component readers queue their references in a
 * BuildContext, then ResolveRefs wires those once every object exists. Copying takes the same
 * road: CloneInto serialises the original with WriteObject, builds a new tree from the result and
 * resolves references by position instead of by name. The dump functions reuse WriteObject with
 * extra keys for inspection. Bad input surfaces as a DataError that carries the source and the
 * JSON path.
 */
#include "engine/data/ObjectLoader.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Catalog.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/DataError.h"
#include "engine/data/DataPaths.h"
#include "engine/data/JsonFields.h"
#include "engine/data/PrefabLibrary.h"

namespace engine {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Decides where a path string starts: at the scene's root objects for Scene, at ctx.root for the
// other two. Only Clone accepts the "$in" and "$ext" objects that CloneInto's encoder writes.
enum class RefMode { Scene, Prefab, Clone };

// A reference target outside the copied tree. The copy has to point at the very same object, so
// the pointer is kept here and the JSON carries just its index.
struct External {
  GameObject* object;
  Component* component;
};

// State of one load or copy. BuildObject fills refs; root must be set before ResolveRefs runs in
// Prefab or Clone mode, and externals in Clone mode.
struct BuildContext {
  std::string source;
  Scene* scene = nullptr;
  RefMode mode = RefMode::Scene;
  GameObject* root = nullptr;  // prefab or clone root
  std::vector<PendingRef> refs;
  const std::vector<External>* externals = nullptr;
};

[[noreturn]] void Fail(const BuildContext& ctx, const std::string& pointer,
                       const std::string& problem) {
  throw DataError(ctx.source, pointer.empty() ? "/" : pointer, problem);
}

// An absent key leaves out unchanged. A lone number means a uniform value for scale and z for the
// others: scale 2 gives (2, 2, 2), rotation 90 gives (0, 0, 90).
void ReadVec3(const BuildContext& ctx, const json& obj, const char* key, const std::string& pointer,
              glm::vec3& out, bool scalarIsUniform) {
  auto it = obj.find(key);
  if (it == obj.end()) return;
  std::string p = pointer + "/" + key;
  if (it->is_number()) {
    if (!FitsFloat(*it)) Fail(ctx, p, "expected a number within the range of a float");
    float f = it->get<float>();
    out = scalarIsUniform ? glm::vec3(f) : glm::vec3(0.0f, 0.0f, f);
    return;
  }
  bool ok = it->is_array() && (it->size() == 2 || it->size() == 3) &&
            std::all_of(it->begin(), it->end(), [](const json& e) { return e.is_number(); });
  if (!ok)
    Fail(ctx, p,
         scalarIsUniform ? "expected [x, y, z], [x, y] or a number"
                         : "expected [x, y, z], [x, y] or a Z angle");
  if (!std::all_of(it->begin(), it->end(), [](const json& e) { return FitsFloat(e); }))
    Fail(ctx, p, "expected numbers within the range of a float");
  // With two elements z becomes 1 for scale, so that a flat scale does not collapse depth, and 0
  // otherwise. It does not keep the earlier z.
  glm::vec3 v((*it)[0].get<float>(), (*it)[1].get<float>(), scalarIsUniform ? 1.0f : 0.0f);
  if (it->size() == 3) v.z = (*it)[2].get<float>();
  out = v;
}

// Declared ahead because BuildObject clones prefabs and CloneInto in turn calls BuildObject.
GameObject* CloneInto(const GameObject* original, GameObject* parent, Scene& scene, bool activate);

// Appends components in list order, which the component index of a cloned reference relies on.
// Each one is fully read and checked before it is attached, so a faulty component never reaches
// the object.
void ReadComponents(BuildContext& ctx, const json& list, const std::string& pointer,
                    GameObject* g) {
  if (!list.is_array()) Fail(ctx, pointer, "expected array");
  ComponentRegistry& registry = Catalog::Current().registry();
  for (size_t i = 0; i < list.size(); ++i) {
    const json& c = list[i];
    std::string p = pointer + "/" + std::to_string(i);
    if (!c.is_object()) Fail(ctx, p, "expected object");
    auto type = c.find("type");
    if (type == c.end() || !type->is_string())
      Fail(ctx, p + "/type", "expected component type name");
    std::unique_ptr<Component> component = registry.Create(type->get<std::string>());
    if (!component)
      Fail(ctx, p + "/type", "unknown component type '" + type->get<std::string>() + "'");
    auto enabled = c.find("enabled");
    if (enabled != c.end()) {
      if (!enabled->is_boolean()) Fail(ctx, p + "/enabled", "expected true or false");
      component->SetEnabled(enabled->get<bool>());
    }
    // The two reserved keys were handled above; without naming them here Finish would report them
    // as unknown.
    JsonReader reader(c, ctx.source, p, &ctx.refs, {"type", "enabled"});
    component->Fields(reader);
    reader.Finish();
    // Moving the unique_ptr does not move the component, so the slots queued in ctx.refs still
    // reach its fields.
    g->AddComponent(std::move(component));
  }
}

// Builds one object and, by recursion, its children. References are only queued, so the caller
// must run ResolveRefs afterwards. With forceInactive the object stays inactive whatever its
// "active" key says; the children keep their own setting.
GameObject* BuildObject(BuildContext& ctx, const json& j, const std::string& pointer,
                        GameObject* parent, bool forceInactive) {
  static const char* kKeys[] = {"name",  "tag",        "active",   "position", "rotation",
                                "scale", "components", "children", "prefab"};
  if (!j.is_object()) Fail(ctx, pointer, "expected object");
  // Keys are checked before anything is created, so a misspelt key fails without leaving this
  // object half built.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (std::find(std::begin(kKeys), std::end(kKeys), it.key()) == std::end(kKeys))
      Fail(ctx, pointer + "/" + EscapePointerKey(it.key()), "unknown field");

  // Returns whether the key is present, and leaves out alone when it is not.
  auto stringField = [&](const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    if (!it->is_string()) Fail(ctx, pointer + "/" + key, "expected string");
    out = it->get<std::string>();
    return true;
  };

  bool active = true;
  auto activeIt = j.find("active");
  if (activeIt != j.end()) {
    if (!activeIt->is_boolean()) Fail(ctx, pointer + "/active", "expected true or false");
    active = activeIt->get<bool>();
  }

  GameObject* g = nullptr;
  std::string prefabName;
  // With a "prefab" key the object begins as a copy of the template, and the keys that follow
  // override or extend it.
  if (stringField("prefab", prefabName)) {
    GameObject* original = nullptr;
    try {
      original = Catalog::Current().prefabs().Get(prefabName);
    } catch (const DataError& e) {
      // The broken template names itself; say where it was asked for too.
      throw e.UsedAt(ctx.source + ": " + pointer + "/prefab");
    }
    // The copy stays inactive while the overrides below are applied. Its own references are
    // already wired by the time CloneInto returns.
    g = CloneInto(original, parent, *ctx.scene, false);
    // Without an "active" key the template's setting wins over the default of true.
    if (activeIt == j.end()) active = original->activeSelf();
  } else {
    std::string name = "GameObject";
    stringField("name", name);
    g = ctx.scene->CreateGameObject(name, parent, false);
  }
  // Needed for prefab instances, which still carry the template's name here.
  stringField("name", g->name);
  stringField("tag", g->tag);

  Transform& t = g->transform();
  // Starting from the current transform lets a prefab instance keep each value its JSON does not
  // mention.
  glm::vec3 position = t.localPosition(), rotation = t.localEulerAngles(), scale = t.localScale();
  ReadVec3(ctx, j, "position", pointer, position, false);
  ReadVec3(ctx, j, "rotation", pointer, rotation, false);
  ReadVec3(ctx, j, "scale", pointer, scale, true);
  t.SetLocalPosition(position);
  t.SetLocalEulerAngles(rotation);
  t.SetLocalScale(scale);

  // On a prefab instance these come after the template's components and do not replace them; the
  // same goes for children.
  if (auto it = j.find("components"); it != j.end())
    ReadComponents(ctx, *it, pointer + "/components", g);
  if (auto it = j.find("children"); it != j.end()) {
    if (!it->is_array()) Fail(ctx, pointer + "/children", "expected array");
    for (size_t i = 0; i < it->size(); ++i)
      BuildObject(ctx, (*it)[i], pointer + "/children/" + std::to_string(i), g, false);
  }
  // Children are built under an inactive parent so nothing wakes before references are wired.
  g->SetActive(forceInactive ? false : active);
  return g;
}

// Finds a child by name; two siblings of that name make the path ambiguous.
GameObject* FindChild(const BuildContext& ctx, const std::vector<GameObject*>& candidates,
                      const std::string& name, const std::string& path,
                      const std::string& pointer) {
  // The scan goes on after a match because a second one has to be found to call the path
  // ambiguous. Null means no match.
  GameObject* found = nullptr;
  for (GameObject* c : candidates) {
    if (c->name != name) continue;
    if (found)
      Fail(ctx, pointer, "ambiguous path '" + path + "': several objects named '" + name + "'");
    found = c;
  }
  return found;
}

// Empty parts and "." are dropped, so "World//Door/." is World, then Door. In Scene mode the first
// part names a root object. In the other modes the walk starts at ctx.root, so "." means the root
// itself and the root's name is not part of the path. Null is returned when a step finds nothing,
// and also for an empty path in Scene mode.
GameObject* ResolvePath(const BuildContext& ctx, const std::string& path,
                        const std::string& pointer) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    std::string part = path.substr(start, slash - start);
    if (!part.empty() && part != ".") parts.push_back(part);
    start = slash + 1;
  }
  GameObject* cur = nullptr;
  size_t i = 0;
  if (ctx.mode == RefMode::Scene) {
    if (parts.empty()) return nullptr;
    cur = FindChild(ctx, ctx.scene->roots(), parts[0], path, pointer);
    i = 1;
  } else {
    cur = ctx.root;
  }
  for (; cur && i < parts.size(); ++i) {
    std::vector<GameObject*> children;
    for (Transform* c : cur->transform().children()) children.push_back(c->gameObject());
    cur = FindChild(ctx, children, parts[i], path, pointer);
  }
  return cur;
}

// Only for error text, hence the fallback wording for a type without a registered name.
std::string ComponentTypeName(const RefSlot& slot) {
  const std::string& name = Catalog::Current().registry().NameOf(*slot.type);
  return name.empty() ? std::string("the referenced type") : name;
}

// Runs after the whole tree is built, so a reference may point at an object that appears later in
// the file. Each entry ends in slot.assign, whose false result is reported as a missing component.
void ResolveRefs(BuildContext& ctx) {
  for (PendingRef& r : ctx.refs) {
    const json& v = r.value;
    GameObject* object = nullptr;
    Component* component = nullptr;
    if (v.is_null()) {
      // An explicit null is assigned, not skipped, so that it replaces whatever the field held.
      r.slot.assign(r.slot.field, nullptr, nullptr);
      continue;
    }
    std::string described;
    if (v.is_string()) {
      std::string s = v.get<std::string>();
      described = "'" + s + "'";
      // The prefix is tested before any path lookup. All text after its seven characters is the
      // template's name.
      if (s.rfind("prefab:", 0) == 0) {
        object = Catalog::Current().prefabs().Get(s.substr(7));
      } else {
        object = ResolvePath(ctx, s, r.pointer);
        if (!object) Fail(ctx, r.pointer, "no object at path '" + s + "'");
      }
    } else if (v.is_object() && ctx.mode == RefMode::Clone && v.contains("$ext")) {
      // The index was handed out by the encoder of the same copy, so it matches this list.
      const External& e = (*ctx.externals)[v["$ext"].get<size_t>()];
      object = e.object;
      component = e.component;
    } else if (v.is_object() && ctx.mode == RefMode::Clone && v.contains("$in")) {
      // Walks down by sibling index: {"$in": [1, 0], "c": 2} is the first child of the root's
      // second child, and that object's third component. This works because the copy has its
      // children and components in the original's order. A "c" of -1 means the object alone was
      // referenced.
      object = ctx.root;
      for (const json& index : v["$in"])
        object = object->transform().GetChild(index.get<size_t>())->gameObject();
      int c = v.value("c", -1);
      if (c >= 0) component = object->components()[static_cast<size_t>(c)].get();
    } else {
      Fail(ctx, r.pointer, "expected a path string, \"prefab:NAME\" or null");
    }
    if (!r.slot.assign(r.slot.field, object, component))
      Fail(ctx, r.pointer,
           "object " + described + " has no component " + ComponentTypeName(r.slot));
  }
  ctx.refs.clear();
}

// Rebuilds the value as the plain json type that BuildObject takes. Object keys lose their
// declared order, which does no harm as they are looked up by name; arrays keep theirs, and the
// "$in" paths depend on that.
json ToPlain(const ordered_json& o) {
  switch (o.type()) {
    case ordered_json::value_t::object: {
      json j = json::object();
      for (auto it = o.begin(); it != o.end(); ++it) j[it.key()] = ToPlain(it.value());
      return j;
    }
    case ordered_json::value_t::array: {
      json j = json::array();
      for (const auto& e : o) j.push_back(ToPlain(e));
      return j;
    }
    case ordered_json::value_t::string:
      return o.get<std::string>();
    case ordered_json::value_t::boolean:
      return o.get<bool>();
    case ordered_json::value_t::number_integer:
      return o.get<int64_t>();
    case ordered_json::value_t::number_unsigned:
      return o.get<uint64_t>();
    case ordered_json::value_t::number_float:
      return o.get<double>();
    default:
      return nullptr;
  }
}

ordered_json Vec(const glm::vec3& v) {
  return ordered_json::array({ShortestFloat(v.x), ShortestFloat(v.y), ShortestFloat(v.z)});
}

// Serves copying and dumping. A dump adds keys that BuildObject would reject as unknown, so its
// output is for looking at, not for loading.
ordered_json WriteObject(GameObject* g, const JsonWriter::RefEncoder& encoder, bool dump) {
  ordered_json o = ordered_json::object();
  o["name"] = g->name;
  o["tag"] = g->tag;
  o["active"] = g->activeSelf();
  if (dump) o["activeInHierarchy"] = g->activeInHierarchy();
  const Transform& t = g->transform();
  o["position"] = Vec(t.localPosition());
  o["rotation"] = Vec(t.localEulerAngles());
  o["scale"] = Vec(t.localScale());
  if (dump && t.parent()) o["worldPosition"] = Vec(t.position());
  ordered_json components = ordered_json::array();
  ComponentRegistry& registry = Catalog::Current().registry();
  for (const auto& c : g->components()) {
    const std::string& type = registry.NameOf(*c);
    // A copy could not create such a component again, so it stops here; a dump goes on and shows
    // the type as "?".
    if (type.empty() && !dump)
      throw std::logic_error("cannot copy '" + g->name + "': a component type is not registered");
    JsonWriter w(encoder);
    // Written ahead of the fields so that both keys lead each component in the ordered output.
    w.result()["type"] = type.empty() ? std::string("?") : type;
    w.result()["enabled"] = c->enabled();
    c->Fields(w);
    components.push_back(std::move(w.result()));
  }
  o["components"] = std::move(components);
  ordered_json children = ordered_json::array();
  for (Transform* child : t.children())
    children.push_back(WriteObject(child->gameObject(), encoder, dump));
  o["children"] = std::move(children);
  return o;
}

// Copies by way of JSON, so a component's state carries over only as far as its Fields method
// visits it; the rest is as the registry created it. References within the original's tree are
// turned to the copy, and those leading out of it keep their target.
GameObject* CloneInto(const GameObject* original, GameObject* parent, Scene& scene, bool activate) {
  GameObject* src = const_cast<GameObject*>(original);
  std::vector<External> externals;
  auto encoder = [&](GameObject* object, Component* component) -> ordered_json {
    if (object->transform().IsChildOf(&src->transform())) {
      std::vector<size_t> path;
      // Climbs from the object to the original's root, so the indices come out deepest first and
      // are reversed below. The first child of the root's second child gives 0, 1 and ends as [1,
      // 0].
      for (const Transform* t = &object->transform(); t != &src->transform(); t = t->parent())
        path.push_back(static_cast<size_t>(t->GetSiblingIndex()));
      std::reverse(path.begin(), path.end());
      int index = -1;
      if (component) {
        const auto& list = object->components();
        for (size_t i = 0; i < list.size(); ++i)
          if (list[i].get() == component) index = static_cast<int>(i);
      }
      return ordered_json{{"$in", path}, {"c", index}};
    }
    externals.push_back({object, component});
    return ordered_json{{"$ext", externals.size() - 1}};
  };
  // This call also fills externals through the encoder, so it has to come before the references
  // are resolved.
  json data = ToPlain(WriteObject(src, encoder, false));
  data.erase("activeInHierarchy");

  BuildContext ctx;
  ctx.source = "copy of '" + src->name + "'";
  ctx.scene = &scene;
  ctx.mode = RefMode::Clone;
  ctx.externals = &externals;
  // Building the root inactive holds the whole copy back until ResolveRefs has wired it.
  GameObject* copy = BuildObject(ctx, data, "", parent, true);
  ctx.root = copy;
  ResolveRefs(ctx);
  if (activate) copy->SetActive(src->activeSelf());
  return copy;
}

}  // namespace

// Only "objects" is required; "name" is accepted but not used here.
void LoadSceneJson(const json& j, const std::string& source, Scene& scene) {
  BuildContext ctx;
  ctx.source = source;
  ctx.scene = &scene;
  ctx.mode = RefMode::Scene;
  if (!j.is_object()) Fail(ctx, "", "expected a scene object with \"objects\"");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "name" && it.key() != "objects")
      Fail(ctx, "/" + EscapePointerKey(it.key()), "unknown field");
  auto objects = j.find("objects");
  if (objects == j.end() || !objects->is_array())
    Fail(ctx, "/objects", "expected array of objects");
  for (size_t i = 0; i < objects->size(); ++i)
    BuildObject(ctx, (*objects)[i], "/objects/" + std::to_string(i), nullptr, false);
  // Left until all roots exist, so objects can refer to each other whatever their order in the
  // file.
  ResolveRefs(ctx);
}

void LoadSceneFile(const std::string& path, Scene& scene) {
  LoadSceneJson(ReadJsonFile(path), path, scene);
}

// Paths inside a prefab are relative to its root, which is why ctx.root is set between building
// and resolving.
GameObject* LoadPrefabJson(const json& j, const std::string& source, Scene& store) {
  BuildContext ctx;
  ctx.source = source;
  ctx.scene = &store;
  ctx.mode = RefMode::Prefab;
  GameObject* root = BuildObject(ctx, j, "", nullptr, false);
  ctx.root = root;
  ResolveRefs(ctx);
  return root;
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
  // A parent decides the scene; without one the copy goes to the active scene.
  Scene& scene = parent ? *parent->gameObject()->scene() : Engine::Current().scenes().activeScene();
  GameObject* copy = CloneInto(original, parent ? parent->gameObject() : nullptr, scene, false);
  // The name is completed before activation, so code that runs when the copy becomes active sees
  // the final one.
  copy->name += "(Clone)";
  copy->SetActive(original->activeSelf());
  return copy;
}

namespace {
// Prepends each ancestor's name on the way up, giving the same form of path that ResolvePath reads
// in Scene mode.
std::string ScenePath(const GameObject* g) {
  std::string path = g->name;
  for (const Transform* t = g->transform().parent(); t; t = t->parent())
    path = t->gameObject()->name + "/" + path;
  return path;
}

// Shows a reference as text and leaves out which component was meant.
ordered_json DumpEncoder(GameObject* object, Component*) {
  PrefabLibrary& prefabs = Catalog::Current().prefabs();
  if (prefabs.IsTemplate(object)) {
    GameObject* root = object->transform().root()->gameObject();
    std::string path = "prefab:" + prefabs.NameOf(root);
    // Replaces the root's own name with the library's: for a template stored as "enemy" whose root
    // is named Orc, the path Orc/Hand becomes "prefab:enemy/Hand".
    if (root != object) path += ScenePath(object).substr(root->name.size());
    return path;
  }
  return ScenePath(object);
}
}  // namespace

ordered_json DumpObject(GameObject* object) { return WriteObject(object, DumpEncoder, true); }

// Gives a bare array of root objects, without the "objects" wrapper that LoadSceneJson expects.
ordered_json DumpScene(Scene& scene) {
  ordered_json out = ordered_json::array();
  for (GameObject* r : scene.roots()) out.push_back(DumpObject(r));
  return out;
}

}  // namespace engine

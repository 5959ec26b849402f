#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

Physics2D* current = nullptr;

size_t HashObject(const GameObject* object) {
  auto x = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(object));
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdull;
  x ^= x >> 33;
  return static_cast<size_t>(x);
}

// The rigidbody a collider moves with, found through the components; for the queries, which
// run outside the step and cannot lean on its tables.
Rigidbody2D* BodyAbove(const Collider2D* c) {
  for (const Transform* t = c->transform(); t; t = t->parent()) {
    Rigidbody2D* body = t->gameObject()->GetComponent<Rigidbody2D>();
    if (body && body->enabled()) return body;
  }
  return nullptr;
}

}  // namespace

Physics2D::Physics2D(Engine& engine) : engine_(&engine), previous_(current) {
  current = this;
  engine.AddSystem(this);
}

Physics2D::~Physics2D() {
  for (Collider2D* c : colliders_) {
    if (!c) continue;
    c->world_ = nullptr;
    c->slot_ = -1;
  }
  for (Rigidbody2D* b : bodies_) {
    b->world_ = nullptr;
    b->slot_ = -1;
  }
  if (current == this) current = previous_;
  // An engine owning its world may already be half torn down; it is no longer current then.
  if (Engine::HasCurrent() && &Engine::Current() == engine_) engine_->RemoveSystem(this);
}

Physics2D* Physics2D::Current() { return current; }

Physics2D::Key Physics2D::MakeKey(const Collider2D* a, const Collider2D* b) {
  return a->id_ < b->id_ ? Key{a->id_, b->id_} : Key{b->id_, a->id_};
}

// ---------------------------------------------------------------------------------------------
// Membership

void Physics2D::Register(Collider2D* c) {
  if (c->world_) return;
  c->world_ = this;
  c->slot_ = static_cast<int32_t>(colliders_.size());
  c->id_ = nextId_++;
  colliders_.push_back(c);
}

void Physics2D::Detach(Collider2D* c) {
  colliders_[static_cast<size_t>(c->slot_)] = nullptr;
  ++holes_;
  c->world_ = nullptr;
  c->slot_ = -1;
}

void Physics2D::Compact() {
  if (holes_ == 0) return;
  size_t out = 0;
  for (Collider2D* c : colliders_) {
    if (!c) continue;
    c->slot_ = static_cast<int32_t>(out);
    colliders_[out++] = c;
  }
  colliders_.resize(out);
  holes_ = 0;
}

void Physics2D::Unregister(Collider2D* c) {
  if (c->world_ != this) return;
  Detach(c);
  size_t out = 0;
  bool queued = false;
  for (size_t i = 0; i < contacts_.size(); ++i) {
    const Contact& k = contacts_[i];
    if (k.a.collider != c && k.b.collider != c) {
      contacts_[out++] = k;
      continue;
    }
    // A contact whose enter is still queued just vanishes: its enter finds no contact.
    if (k.entered) {
      events_.push_back(Event{k.key, k.a, k.b, false});
      queued = true;
    }
  }
  contacts_.resize(out);
  if (queued) Dispatch();
}

void Physics2D::Forget(Collider2D* c) {
  if (c->world_ != this) return;
  Detach(c);
  contacts_.erase(
      std::remove_if(contacts_.begin(), contacts_.end(),
                     [c](const Contact& k) { return k.a.collider == c || k.b.collider == c; }),
      contacts_.end());
  for (Event& e : events_) {
    if (e.a.collider == c || e.b.collider == c) e.a.collider = e.b.collider = nullptr;
  }
}

void Physics2D::AddBody(Rigidbody2D* b) {
  if (b->world_) return;
  b->world_ = this;
  b->slot_ = static_cast<int32_t>(bodies_.size());
  bodies_.push_back(b);
}

void Physics2D::RemoveBody(Rigidbody2D* b) {
  if (b->world_ != this) return;
  auto slot = static_cast<size_t>(b->slot_);
  bodies_[slot] = bodies_.back();
  bodies_[slot]->slot_ = static_cast<int32_t>(slot);
  bodies_.pop_back();
  b->world_ = nullptr;
  b->slot_ = -1;
}

// ---------------------------------------------------------------------------------------------
// The step

void Physics2D::FixedStep(float dt) {
  Integrate(dt);
  BuildBodyTable();
  CollectProxies();
  FindContacts();
  QueueChanges();
  Dispatch();
}

void Physics2D::Integrate(float dt) {
  for (Rigidbody2D* b : bodies_) {
    if (!b->simulated) continue;
    Transform* t = b->transform();
    if (b->velocity.x != 0.0f || b->velocity.y != 0.0f) {
      glm::vec3 delta(b->velocity * dt, 0.0f);
      // A root's local position is its world position: skip the matrix round trip.
      if (t->parent())
        t->Translate(delta);
      else
        t->SetLocalPosition(t->localPosition() + delta);
    }
    if (b->angularVelocity != 0.0f) {
      glm::vec3 e = t->localEulerAngles();
      // Wrapped, so a long spin does not eat the angle's precision.
      e.z = std::fmod(e.z + b->angularVelocity * dt, 360.0f);
      t->SetLocalEulerAngles(e);
    }
  }
}

void Physics2D::BuildBodyTable() {
  size_t size = 16;
  while (size < 2 * bodies_.size()) size <<= 1;
  bodyTable_.assign(size, BodySlot{});
  bodyMask_ = size - 1;
  for (Rigidbody2D* b : bodies_) {
    const GameObject* object = b->gameObject();
    size_t i = HashObject(object) & bodyMask_;
    while (bodyTable_[i].object && bodyTable_[i].object != object) i = (i + 1) & bodyMask_;
    // Two bodies on one object: the first one counts, as GetComponent would find it.
    if (!bodyTable_[i].object) bodyTable_[i] = BodySlot{object, b};
  }
}

Rigidbody2D* Physics2D::FindBody(const GameObject* object) const {
  for (size_t i = HashObject(object) & bodyMask_; bodyTable_[i].object; i = (i + 1) & bodyMask_)
    if (bodyTable_[i].object == object) return bodyTable_[i].body;
  return nullptr;
}

void Physics2D::CollectProxies() {
  Compact();
  proxies_.clear();
  shapes_.clear();
  boxes_.clear();
  for (Collider2D* c : colliders_) {
    Rigidbody2D* body = nullptr;
    if (!bodies_.empty()) {
      for (const Transform* t = c->transform(); t && !body; t = t->parent())
        body = FindBody(t->gameObject());
    }
    if (body && !body->simulated) continue;
    Shape2D shape = c->WorldShape();
    // An object sent to infinity or NaN simply touches nothing.
    if (!shape.finite()) continue;
    GameObject* bodyObject = body ? body->gameObject() : nullptr;
    if (bodyObject == c->gameObject()) bodyObject = nullptr;
    proxies_.push_back(Proxy{Side{c, bodyObject}, body, c->id_});
    shapes_.push_back(shape);
    boxes_.push_back(shape.bounds());
  }
}

void Physics2D::FindContacts() {
  next_.clear();
  pairs_.clear();
  found_.clear();
  // Without a single body no pair can count.
  if (!bodies_.empty()) hash_.FindPairs(boxes_, pairs_);
  for (const SpatialHash2D::Pair& p : pairs_) {
    const Proxy& pa = proxies_[p.first];
    const Proxy& pb = proxies_[p.second];
    if (pa.body == pb.body) continue;  // both static, or two parts of one body
    if (!Overlap(shapes_[p.first], shapes_[p.second])) continue;
    found_.push_back(p);
  }
  // Proxies are in registration order, so ordering pairs by proxy index orders them by id.
  // A counting sort on the first index, then the few partners of each by insertion, keeps this
  // linear too.
  // Grown by doubling: assign and resize to a new largest size would allocate exactly that.
  if (firstStart_.capacity() < proxies_.size() + 1)
    firstStart_.reserve(std::max(proxies_.size() + 1, 2 * firstStart_.capacity()));
  if (next_.capacity() < found_.size())
    next_.reserve(std::max(found_.size(), 2 * next_.capacity()));
  firstStart_.assign(proxies_.size() + 1, 0);
  for (const SpatialHash2D::Pair& p : found_) ++firstStart_[p.first + 1];
  for (size_t i = 0; i < proxies_.size(); ++i) firstStart_[i + 1] += firstStart_[i];
  next_.resize(found_.size());
  for (const SpatialHash2D::Pair& p : found_) {
    Contact& k = next_[firstStart_[p.first]++];
    const Proxy& pa = proxies_[p.first];
    const Proxy& pb = proxies_[p.second];
    k.key = Key{pa.id, pb.id};
    k.a = pa.side;
    k.b = pb.side;
    k.entered = false;
  }
  for (size_t begin = 0, g = 0; g < proxies_.size(); ++g) {
    const size_t end = firstStart_[g];  // now the end of group g
    for (size_t i = begin + 1; i < end; ++i)
      for (size_t j = i; j > begin && next_[j].key < next_[j - 1].key; --j)
        std::swap(next_[j], next_[j - 1]);
    begin = end;
  }
}

void Physics2D::QueueChanges() {
  // Both lists are sorted by key: one merge finds what ended and carries over what goes on.
  size_t i = 0;
  size_t j = 0;
  while (i < contacts_.size()) {
    if (j == next_.size() || contacts_[i].key < next_[j].key) {
      const Contact& k = contacts_[i++];
      events_.push_back(Event{k.key, k.a, k.b, false});
    } else if (next_[j].key < contacts_[i].key) {
      ++j;
    } else {
      next_[j++].entered = contacts_[i++].entered;
    }
  }
  for (const Contact& k : next_)
    if (!k.entered) events_.push_back(Event{k.key, k.a, k.b, true});
  contacts_.swap(next_);
  next_.clear();
}

// ---------------------------------------------------------------------------------------------
// Events

size_t Physics2D::ContactIndex(const Key& key) const {
  auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key,
                             [](const Contact& k, const Key& x) { return k.key < x; });
  return it != contacts_.end() && it->key == key ? static_cast<size_t>(it - contacts_.begin())
                                                 : contacts_.size();
}

Physics2D::Contact* Physics2D::FindContact(const Key& key) {
  size_t i = ContactIndex(key);
  return i < contacts_.size() ? &contacts_[i] : nullptr;
}

bool Physics2D::IsTouching(const Collider2D* a, const Collider2D* b) const {
  if (!a || !b || a == b || a->world_ != this || b->world_ != this) return false;
  return ContactIndex(MakeKey(a, b)) < contacts_.size();
}

void Physics2D::Dispatch() {
  // A callback that switches objects off lands here again; the loop below picks its events up.
  if (dispatching_) return;
  struct Guard {
    Physics2D& world;
    ~Guard() {
      world.events_.clear();
      world.dispatching_ = false;
    }
  } guard{*this};
  dispatching_ = true;
  for (size_t i = 0; i < events_.size(); ++i) {
    if (!events_[i].a.collider) continue;
    if (events_[i].enter)
      DeliverEnter(i);
    else
      DeliverExit(i);
  }
}

void Physics2D::DeliverEnter(size_t eventIndex) {
  // Events are re-read after every callback: the queue may grow (and move) under us.
  const Key key = events_[eventIndex].key;
  Contact* k = FindContact(key);
  if (!k) return;  // one side left earlier in this dispatch: the contact never happened
  // Marked before anyone hears of it, so an exit caused by the first side's handlers is queued
  // for the second side too. A bullet that returns itself to the pool on a hit must still hit.
  k->entered = true;
  const Side a = k->a;
  const Side b = k->b;
  Notify(a, b.collider, true);
  if (!events_[eventIndex].a.collider) return;
  if (b.collider->world_ == this && b.collider->id_ == key.hi) {
    Notify(b, a.collider, true);
    return;
  }
  // B was switched off by A's handlers before hearing of the contact: nor does it hear its end.
  for (size_t i = eventIndex + 1; i < events_.size(); ++i)
    if (!events_[i].enter && events_[i].key == key) events_[i].toB = false;
}

void Physics2D::DeliverExit(size_t eventIndex) {
  const Event e = events_[eventIndex];
  if (e.toA) Notify(e.a, e.b.collider, false);
  if (e.toB && events_[eventIndex].a.collider) Notify(e.b, e.a.collider, false);
}

void Physics2D::Notify(const Side& self, Collider2D* other, bool enter) {
  Collider2D* collider = self.collider;
  // A collider that has just left the world still hears about the contacts it lost, even
  // though its object is already inactive: that is the point of the exit.
  const bool leaving = !enter && !collider->registered();
  GameObject* objects[2] = {collider->gameObject(), nullptr};
  // The body's object only while it is still above the collider: the collider may have been
  // moved elsewhere since, and its old parent destroyed. Only addresses are compared here.
  if (self.bodyObject) {
    for (const Transform* t = collider->transform()->parent(); t; t = t->parent()) {
      if (t->gameObject() == self.bodyObject) {
        objects[1] = self.bodyObject;
        break;
      }
    }
  }
  for (GameObject* g : objects) {
    if (!g) continue;
    // Indexed afresh each time: handlers may add components.
    for (size_t i = 0; i < g->components().size(); ++i) {
      if (!leaving && !g->activeInHierarchy()) break;
      Component* c = g->components()[i].get();
      if (!c->enabled()) continue;
      if (enter)
        c->OnTriggerEnter2D(other);
      else
        c->OnTriggerExit2D(other);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Queries

bool Physics2D::Queryable(const Collider2D* c) const {
  const Rigidbody2D* body = BodyAbove(c);
  return !body || body->simulated;
}

void Physics2D::BoxCast(const Shape2D& cast, glm::vec2 dir, float distance,
                        std::vector<RaycastHit2D>& results) const {
  // Cheap rejection by the bounds of the whole sweep when it has an end.
  bool bounded = std::isfinite(distance);
  Bounds2D swept;
  if (bounded) {
    Bounds2D start = cast.bounds();
    Bounds2D end(start.center + dir * distance, start.size);
    swept =
        Bounds2D::FromMinMax(glm::min(start.min(), end.min()), glm::max(start.max(), end.max()));
  }
  for (Collider2D* c : colliders_) {
    if (!c) continue;
    Shape2D shape = c->WorldShape();
    if (!shape.finite()) continue;
    if (bounded && !swept.Intersects(shape.bounds())) continue;
    RaycastHit2D hit;
    if (!SweepBox(cast, dir, distance, shape, hit.distance, hit.point)) continue;
    if (!Queryable(c)) continue;
    hit.collider = c;
    results.push_back(hit);
  }
  std::sort(results.begin(), results.end(), [](const RaycastHit2D& x, const RaycastHit2D& y) {
    if (x.distance != y.distance) return x.distance < y.distance;
    return x.collider->id_ < y.collider->id_;
  });
}

size_t Physics2D::BoxCastAll(glm::vec2 origin, glm::vec2 size, float angleDeg, glm::vec2 direction,
                             float distance, std::vector<RaycastHit2D>& results) {
  results.clear();
  Physics2D* world = Current();
  if (!world) return 0;
  float len = glm::length(direction);
  glm::vec2 dir = len > 0.0f ? direction / len : glm::vec2(0.0f);
  if (len <= 0.0f || !(distance > 0.0f)) distance = 0.0f;
  world->BoxCast(Shape2D::OrientedBox(origin, size, angleDeg), dir, distance, results);
  return results.size();
}

std::vector<RaycastHit2D> Physics2D::BoxCastAll(glm::vec2 origin, glm::vec2 size, float angleDeg,
                                                glm::vec2 direction, float distance) {
  std::vector<RaycastHit2D> results;
  BoxCastAll(origin, size, angleDeg, direction, distance, results);
  return results;
}

Collider2D* Physics2D::OverlapPoint(glm::vec2 point) {
  Physics2D* world = Current();
  if (!world) return nullptr;
  Collider2D* best = nullptr;
  for (Collider2D* c : world->colliders_) {
    if (!c || (best && best->id_ < c->id_)) continue;
    if (!c->OverlapPoint(point) || !world->Queryable(c)) continue;
    best = c;
  }
  return best;
}

}  // namespace engine

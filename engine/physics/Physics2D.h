#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/Bounds2D.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/physics/Shape2D.h"
#include "engine/physics/SpatialHash2D.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

// The trigger world. Whoever sets up the engine creates one right after it and before any scene
// loads; it adds itself to the engine's systems and becomes Physics2D::Current(), which is how
// colliders and bodies find it when they are enabled (with none, they do nothing):
//
//   engine::Engine engine(platform);
//   engine::Physics2D physics(engine);
//
// Each fixed step it moves the bodies, finds the overlapping collider pairs and compares them
// with the previous step's: pairs that parted get OnTriggerExit2D first, then new pairs get
// OnTriggerEnter2D, each list in the order the colliders were enabled, so a replay sees the same
// events in the same order. Every event goes to the enabled components of the collider's object
// and, when the collider hangs below its rigidbody, of the rigidbody's object too. A pair counts
// only when at least one side has a rigidbody, and never between two colliders of one body.
//
// Callbacks may do anything the game does elsewhere: switch objects off (the exits this causes
// join the end of the step's queue), enable colliders (they join at the next step) or destroy
// things (deferred by the engine). Once a pair's enter has started, its second side still hears
// it when the first side switches itself off in its handler, and then both get the exit; a side
// switched off before its turn hears neither. Exits only ever reach sides that heard the enter.
//
// The world and the engine may go in either order: colliders left behind simply stop taking
// part.
class Physics2D : public EngineSystem {
 public:
  explicit Physics2D(Engine& engine);
  Physics2D(const Physics2D&) = delete;
  Physics2D& operator=(const Physics2D&) = delete;
  ~Physics2D() override;

  // The world colliders join, or null.
  static Physics2D* Current();

  void FixedStep(float dt) override;

  // Every collider the box (full size, turned by angleDeg) touches while moving from origin
  // along direction by up to distance, nearest first. A zero direction only tests the start.
  static std::vector<RaycastHit2D> BoxCastAll(
      glm::vec2 origin, glm::vec2 size, float angleDeg, glm::vec2 direction,
      float distance = std::numeric_limits<float>::infinity());
  // The same into a caller's buffer, for casts made every frame; returns the number of hits.
  static size_t BoxCastAll(glm::vec2 origin, glm::vec2 size, float angleDeg, glm::vec2 direction,
                           float distance, std::vector<RaycastHit2D>& results);
  // A collider containing the point (the earliest enabled one when several do), or null.
  static Collider2D* OverlapPoint(glm::vec2 point);

  // Whether the two colliders are in contact as of the last step.
  bool IsTouching(const Collider2D* a, const Collider2D* b) const;
  size_t colliderCount() const { return colliders_.size() - holes_; }
  size_t bodyCount() const { return bodies_.size(); }
  size_t contactCount() const { return contacts_.size(); }

 private:
  friend class Collider2D;
  friend class Rigidbody2D;

  // Pairs are keyed by the registration ids of both sides, lower first.
  struct Key {
    uint64_t lo = 0;
    uint64_t hi = 0;
    bool operator==(const Key& o) const { return lo == o.lo && hi == o.hi; }
    bool operator<(const Key& o) const { return lo < o.lo || (lo == o.lo && hi < o.hi); }
  };
  // The objects one side of a contact reports to: the collider's, and its body's when that is a
  // parent. Kept with the contact so the exit reaches exactly who heard the enter.
  struct Side {
    Collider2D* collider = nullptr;
    GameObject* bodyObject = nullptr;  // null when the body sits on the collider's own object
  };
  struct Contact {
    Key key;
    Side a;  // the side with the lower id
    Side b;
    // Its enter has gone out, so its end must be reported.
    bool entered = false;
  };
  struct Event {
    Key key;
    Side a;
    Side b;
    bool enter = false;
    // Exits go only to sides that heard the enter.
    bool toA = true;
    bool toB = true;
  };
  struct Proxy {
    Side side;
    Rigidbody2D* body = nullptr;
    uint64_t id = 0;
  };
  struct BodySlot {
    const GameObject* object = nullptr;
    Rigidbody2D* body = nullptr;
  };

  void Register(Collider2D* c);
  void Unregister(Collider2D* c);
  // A collider dying while still registered: drop it without callbacks, which could reach
  // objects in the middle of their own destruction.
  void Forget(Collider2D* c);
  void Detach(Collider2D* c);
  void AddBody(Rigidbody2D* b);
  void RemoveBody(Rigidbody2D* b);

  void Integrate(float dt);
  void BuildBodyTable();
  Rigidbody2D* FindBody(const GameObject* object) const;
  void CollectProxies();
  void FindContacts();
  void QueueChanges();
  void Dispatch();
  void DeliverEnter(size_t eventIndex);
  void DeliverExit(size_t eventIndex);
  void Notify(const Side& self, Collider2D* other, bool enter);
  void Compact();
  // Index of the contact with this key, or contacts_.size().
  size_t ContactIndex(const Key& key) const;
  Contact* FindContact(const Key& key);
  // Colliders taking part in queries: registered and not on a body switched off.
  bool Queryable(const Collider2D* c) const;
  void BoxCast(const Shape2D& cast, glm::vec2 dir, float distance,
               std::vector<RaycastHit2D>& results) const;

  static Key MakeKey(const Collider2D* a, const Collider2D* b);

  Engine* engine_;
  Physics2D* previous_;
  uint64_t nextId_ = 1;

  // In registration order, so proxy order is id order; switched-off colliders leave holes that
  // the next step closes.
  std::vector<Collider2D*> colliders_;
  size_t holes_ = 0;
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Contact> contacts_;  // sorted by key
  std::vector<Event> events_;
  bool dispatching_ = false;

  // Per-step scratch, kept so a steady scene allocates nothing.
  std::vector<Proxy> proxies_;
  std::vector<Shape2D> shapes_;
  std::vector<Bounds2D> boxes_;
  std::vector<SpatialHash2D::Pair> pairs_;
  std::vector<SpatialHash2D::Pair> found_;
  std::vector<uint32_t> firstStart_;
  std::vector<Contact> next_;
  std::vector<BodySlot> bodyTable_;
  size_t bodyMask_ = 0;
  SpatialHash2D hash_;
};

}  // namespace engine

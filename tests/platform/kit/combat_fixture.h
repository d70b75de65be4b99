#pragma once
// A small firing range for the combat tests: a shooter with a gun, target characters with kit
// health and hit zones, walls, and a component that records the messages the kit sends.

#include <string>
#include <vector>

#include "platform/engine/engine_fixture.h"
#include "platform/kit.h"

namespace redoubt::kit::testing {

/// Records what the kit tells an object.
struct CombatLog : Component {
  std::vector<Hit> hits, successes;
  int dead = 0, alerted = 0;
  void OnHit(const Hit& h) { hits.push_back(h); }
  void OnSuccessfulHit(const Hit& h) { successes.push_back(h); }
  void OnDead() { ++dead; }
  void OnAlerted() { ++alerted; }
};

/// A registered actor for objects of the range (side by object).
struct RangeActor : Component, KitActor {
  int side = 0;
  bool alive = true;
  Vector3 ActorPosition() const override { return transform()->position(); }
  std::int32_t ActorSide() const override { return side; }
  bool IsActorAlive() const override { return alive; }
  GameObject* ActorObject() const override { return gameObject(); }
  void OnEnable() override { ActorRegistry::Global().Register(this); }
  void OnDisable() override { ActorRegistry::Global().Unregister(this); }
};

class CombatTest : public redoubt::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ActorRegistry::Global().Clear();
    Random::InitState(7);
  }

  static SphereCollider* Sphere(GameObject* object, float radius, Vector3 center = {}) {
    auto* s = object->AddComponent<SphereCollider>();
    s->radius = radius;
    s->center = center;
    s->RefreshShape();
    return s;
  }
  static BoxCollider* Box(GameObject* object, Vector3 size) {
    auto* b = object->AddComponent<BoxCollider>();
    b->size = size;
    b->RefreshShape();
    return b;
  }
  static GameObject* Child(GameObject* parent, const std::string& name, Vector3 local, int layer) {
    GameObject* o = GameObject::Create(name, parent->transform());
    o->SetLayer(layer);
    o->transform()->SetLocalPosition(local);
    return o;
  }

  /// A character at `feet` with kit health, a torso zone (scale 1) and a head zone.
  struct Target {
    GameObject* root;
    CharacterHealth* health;
    CombatLog* log;
    BodyPartHealth* torso;
    BodyPartHealth* head;
  };
  static Target MakeTarget(const std::string& name, Vector3 feet, float headScale = 2.5f, float healthValue = 100) {
    Target t;
    t.root = GameObject::Create(name);
    t.root->SetLayer(LayerIndex::Character);
    t.root->transform()->SetPosition(feet);
    t.health = t.root->AddComponent<CharacterHealth>();
    t.health->MaxHealth = t.health->Health = healthValue;
    t.log = t.root->AddComponent<CombatLog>();
    GameObject* torso = Child(t.root, "Torso", {0, 1.2f, 0}, LayerIndex::Character);
    Sphere(torso, 0.3f);
    t.torso = torso->AddComponent<BodyPartHealth>();
    GameObject* head = Child(t.root, "Head", {0, 1.7f, 0}, LayerIndex::Character);
    Sphere(head, 0.15f);
    t.head = head->AddComponent<BodyPartHealth>();
    t.head->IsHead = true;
    t.head->DamageScale = headScale;
    return t;
  }

  /// A shooter at `feet` with a body collider and a gun held at 1.5 m, muzzle 0.5 m ahead (+Z).
  struct Shooter {
    GameObject* root;
    Gun* gun;
    CombatLog* log;
  };
  static Shooter MakeShooter(Vector3 feet = {}) {
    Shooter s;
    s.root = GameObject::Create("Shooter");
    s.root->SetLayer(LayerIndex::Character);
    s.root->transform()->SetPosition(feet);
    auto* body = s.root->AddComponent<CapsuleCollider>();
    body->radius = 0.4f;
    body->height = 1.8f;
    body->center = {0, 0.9f, 0};
    body->RefreshShape();
    s.log = s.root->AddComponent<CombatLog>();
    GameObject* gun = Child(s.root, "Rifle", {0, 1.5f, 0}, LayerIndex::Geometry);
    s.gun = gun->AddComponent<Gun>();
    s.gun->Error = 0;
    return s;
  }
};

inline const TypeRegistration<CombatLog> kCombatLogType = Reflect<CombatLog>("CombatLog")
                                                              .Method("OnHit", &CombatLog::OnHit)
                                                              .Method("OnSuccessfulHit", &CombatLog::OnSuccessfulHit)
                                                              .Method("OnDead", &CombatLog::OnDead)
                                                              .Method("OnAlerted", &CombatLog::OnAlerted);
inline const TypeRegistration<RangeActor> kRangeActorType = Reflect<RangeActor>("RangeActor");

}  // namespace redoubt::kit::testing

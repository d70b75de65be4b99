// Activation, enabling and destruction: the order of the lifecycle hooks lives here.

#include <algorithm>

#include "platform/engine/detail/world_state.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"

namespace redoubt {
namespace detail {

// Derives runnable_ from its four conditions; a component that has been woken but not started
// stays not runnable even after OnEnable.
void Lifecycle::RefreshRunnable(Component* c) {
  GameObject* go = c->gameObject_;
  c->runnable_ = c->started_ && c->enabled_ && go && go->activeInHierarchy_;
}

void Lifecycle::QueueStart(Component* c) {
  if (c->started_ || c->startQueued_) return;
  c->startQueued_ = true;
  // The queue holds the id, not the pointer, so an entry for a component destroyed before its
  // start does not dangle.
  State().startQueue.push_back(c->id());
}

// Awake runs once per component, OnEnable once per enabling. Both are game code that may destroy
// the component, so `self` is tested after each before `c` is touched again.
void Lifecycle::WakeComponent(Component* c) {
  GameObject* go = c->gameObject_;
  Ref<Component> self(c);
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
    // Awake may also have switched the object off. awoken_ stays set, so the next activation goes
    // straight to OnEnable.
    if (!self || !go->activeInHierarchy_) return;
  }
  if (c->enabled_ && !c->onEnableCalled_) {
    // Set before the hook runs: if OnEnable calls SetEnabled(false), that call sees the flag and
    // answers with OnDisable.
    c->onEnableCalled_ = true;
    c->OnEnable();
    if (!self) return;
    QueueStart(c);
  }
  RefreshRunnable(c);
}

// OnDisable runs only to answer an earlier OnEnable. Routines stop here, but pending invokes are
// left alone; only destruction cancels those.
void Lifecycle::SleepComponent(Component* c) {
  Ref<Component> self(c);
  c->runnable_ = false;
  if (c->onEnableCalled_) {
    c->onEnableCalled_ = false;
    c->OnDisable();
    if (!self) return;
  }
  World::StopRoutinesOf(c);
}

void Lifecycle::Recompute(GameObject* go, bool parentActive, std::vector<Ref<GameObject>>& woke,
                          std::vector<Ref<GameObject>>& slept) {
  bool now = parentActive && go->activeSelf_;
  // Only objects whose effective state changes are listed. If a parent turns on while its child
  // has activeSelf_ false, the child and everything below it stay off and get no hooks.
  if (now != go->activeInHierarchy_) {
    go->activeInHierarchy_ = now;
    (now ? woke : slept).emplace_back(go);
  }
  for (auto& child : go->children_) Recompute(child.get(), now, woke, slept);
}

void Lifecycle::RefreshActive(GameObject* root) {
  if (State().wakeSuppressed > 0 || root->isTemplate()) return;
  // An object without a parent counts as active only while it belongs to a scene.
  bool parentActive = root->parent_ ? root->parent_->activeInHierarchy_ : root->scene_ != nullptr;
  // Flags first for the whole subtree, so that a parent's Awake already sees its children active;
  // then the hooks, parent before children, components in their order. The lists are reused from
  // pass to pass, so that switching pooled objects on and off allocates nothing.
  WorldState& w = State();
  const size_t depth = w.activationDepth++;
  // A hook may call SetActive and re-enter this function, so each nesting level has its own pair
  // of lists: depth 0 uses entries 0 and 1, depth 1 uses 2 and 3.
  if (w.activationScratch.size() < 2 * (depth + 1)) w.activationScratch.resize(2 * (depth + 1));
  std::vector<Ref<GameObject>>& woke = w.activationScratch[2 * depth];
  std::vector<Ref<GameObject>>& slept = w.activationScratch[2 * depth + 1];
  woke.clear();
  slept.clear();
  struct DepthGuard {
    WorldState& w;
    ~DepthGuard() { --w.activationDepth; }
  } guard{w};
  Recompute(root, parentActive, woke, slept);
  for (auto& ref : slept) {
    GameObject* go = ref.get();
    if (!go) continue;
    // Indexed, with the size read again each round, because a hook may attach components and
    // reallocate the vector.
    for (size_t i = 0; i < go->components_.size(); ++i) SleepComponent(go->components_[i].get());
  }
  for (auto& ref : woke) {
    GameObject* go = ref.get();
    if (!go) continue;
    // Stops as soon as a hook switches the object off; the components not yet reached are woken by
    // a later activation.
    for (size_t i = 0; i < go->components_.size() && go->activeInHierarchy_; ++i)
      WakeComponent(go->components_[i].get());
  }
}

void Lifecycle::UnregisterHooks(Component* c) {
  WorldState& w = State();
  for (int h = 0; h < static_cast<int>(Hook::Count); ++h) {
    // Bit h of the mask stands for hook h: a mask of 5 means lists 0 and 2.
    if (!(c->hookMask_ & (1u << h))) continue;
    auto& list = w.hookLists[h];
    uint32_t slot = c->hookSlot_[h];
    if (slot < list.size() && list[slot] == c) {
      // The entry is nulled rather than erased, because erasing would shift later components away
      // from the slots they remember. hookListHoles records that the lists now contain gaps.
      list[slot] = nullptr;
      w.hookListHoles = true;
    }
  }
  c->hookMask_ = 0;
}

// The component stays in its object's list and in the hook lists until OnDisable and OnDestroy
// have run, so both still see a complete object.
void Lifecycle::DestroyComponentNow(Component* c) {
  GameObject* go = c->gameObject_;
  Ref<Component> self(c);
  c->runnable_ = false;
  if (c->onEnableCalled_) {
    c->onEnableCalled_ = false;
    c->OnDisable();
    if (!self) return;
  }
  World::StopRoutinesOf(c);
  World::CancelInvokesOf(c);
  if (c->awoken_) {
    c->awoken_ = false;
    c->OnDestroy();
    if (!self) return;
  }
  UnregisterHooks(c);
  auto& list = go->components_;
  auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
  if (it != list.end()) {
    // Ownership is moved out first, so the destructor runs at the end of this block, when the list
    // and its version are already up to date.
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
    ++go->componentsVersion_;
  }
}

namespace {
void Collect(GameObject* go, std::vector<Ref<GameObject>>& out) {
  // Adding the object before its children gives the parents-first order that DestroyObjectNow
  // relies on.
  out.emplace_back(go);
  for (auto& child : go->children()) Collect(child.get(), out);
}
}  // namespace

void Lifecycle::DestroyObjectNow(GameObject* root) {
  std::vector<Ref<GameObject>> all;
  Collect(root, all);
  // OnDisable for the whole subtree, then OnDestroy for the whole subtree; parents first.
  for (auto& ref : all) {
    GameObject* go = ref.get();
    if (!go) continue;
    // Cleared before the hooks, so a component that OnDisable attaches to this object is not
    // woken.
    go->activeInHierarchy_ = false;
    for (size_t i = 0; i < go->components_.size(); ++i) {
      Component* c = go->components_[i].get();
      c->runnable_ = false;
      if (c->onEnableCalled_) {
        c->onEnableCalled_ = false;
        c->OnDisable();
      }
    }
  }
  for (auto& ref : all) {
    GameObject* go = ref.get();
    if (!go) continue;
    for (size_t i = 0; i < go->components_.size(); ++i) {
      Component* c = go->components_[i].get();
      World::StopRoutinesOf(c);
      World::CancelInvokesOf(c);
      // A component that never woke gets no OnDestroy, though its routines, invokes and hook
      // entries are still cleared.
      if (c->awoken_) {
        c->awoken_ = false;
        c->OnDestroy();
      }
      UnregisterHooks(c);
    }
  }
  if (!Ref<GameObject>(root)) return;
  // Detach from the parent or the scene; the unique_ptr going out of scope frees the whole tree.
  std::vector<std::unique_ptr<GameObject>>* owner = nullptr;
  if (root->parent_)
    owner = &root->parent_->children_;
  else if (root->scene_)
    owner = &root->scene_->roots_;
  if (!owner) return;
  auto it = std::find_if(owner->begin(), owner->end(), [root](auto& p) { return p.get() == root; });
  if (it == owner->end()) return;
  std::unique_ptr<GameObject> owned = std::move(*it);
  owner->erase(it);
}

}  // namespace detail

// Entry points ----------------------------------------------------------------------------------------

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Stored even under an inactive parent. Recompute then finds no change and no hook runs until
  // the parent turns on.
  activeSelf_ = active;
  detail::Lifecycle::RefreshActive(this);
}

Component* GameObject::Attach(std::unique_ptr<Component> component, const TypeInfo* type) {
  Component* c = component.get();
  c->gameObject_ = this;
  c->type_ = type;
  c->hookMask_ = type ? type->hookMask : 0;
  components_.push_back(std::move(component));
  ++componentsVersion_;
  World::OnComponentAttached(c);
  // On an inactive object, or while waking is suppressed, the component is only stored; Awake
  // waits for a later activation.
  if (activeInHierarchy_ && detail::State().wakeSuppressed == 0) detail::Lifecycle::WakeComponent(c);
  return c;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  GameObject* go = gameObject_;
  if (!go || !go->activeInHierarchy() || detail::State().wakeSuppressed > 0) {
    // No hook runs here; WakeComponent reads enabled_ when the object is next activated.
    detail::Lifecycle::RefreshRunnable(this);
    return;
  }
  if (enabled) {
    detail::Lifecycle::WakeComponent(this);
  } else if (onEnableCalled_) {
    // Unlike SleepComponent, disabling a single component leaves its routines running.
    onEnableCalled_ = false;
    runnable_ = false;
    OnDisable();
  }
}

void World::DestroyNow(Object* o) {
  if (auto* go = dynamic_cast<GameObject*>(o)) {
    detail::Lifecycle::DestroyObjectNow(go);
  } else if (auto* c = dynamic_cast<Component*>(o)) {
    if (dynamic_cast<Transform*>(c)) {
      EngineLog::Error("Destroying a transform is not allowed; destroy its game object instead (" + c->name() + ")");
      return;
    }
    detail::Lifecycle::DestroyComponentNow(c);
  }
}

void World::ScheduleDestroy(Object* o, float delaySeconds) {
  if (auto* c = dynamic_cast<Transform*>(o)) {
    EngineLog::Error("Destroying a transform is not allowed; destroy its game object instead (" + c->name() + ")");
    return;
  }
  if (delaySeconds <= 0) {
    // Only immediate requests are deduplicated. A delayed one does not set the flag, so an
    // immediate destroy can still overtake it.
    if (o->destroyPending_) return;
    o->destroyPending_ = true;
  }
  // Negative delays count as zero: at time 10, a delay of -3 is due at 10 and one of 2.5 at 12.5.
  detail::State().destroys.push_back({o->id(), Time::clock().time + std::max(0.0f, delaySeconds)});
}

}  // namespace redoubt

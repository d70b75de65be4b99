/*
 * World position, rotation and scale are worked out by recursion through the parents on each read,
 * and world writes are turned back into local values against the parent's current pose. Local
 * writes end in Touch(), whose stamps tell a reader of worldChangeStamp() whether anything up the
 * chain was written. The hierarchy lives in the game objects: a parent's child list or a scene's
 * root list owns the object, and the sibling and reparenting methods move that ownership.
 * SetParent() changes list, parent pointer, scene and active state in one call.
 */
#include "platform/engine/transform.h"

#include <algorithm>

#include "platform/engine/detail/scene_store.h"
#include "platform/engine/detail/world_state.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"

namespace redoubt {

Vector3 Transform::position() const {
  Transform* p = parent();
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

// Under a parent with a zero scale axis that axis cannot be inverted: the local coordinate becomes
// 0, whatever world value was asked for.
void Transform::SetPosition(Vector3 world) {
  Transform* p = parent();
  localPosition_ = p ? p->InverseTransformPoint(world) : world;
  Touch();
}

// The parent's rotation goes on the left, so the local turn is applied first. Normalising at each
// level keeps rounding errors from building up down the chain.
Quaternion Transform::rotation() const {
  Transform* p = parent();
  return p ? (p->rotation() * localRotation_).normalized() : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
  Transform* p = parent();
  localRotation_ = p ? (Quaternion::Inverse(p->rotation()) * world).normalized() : world.normalized();
  Touch();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::lossyScale() const {
  Transform* p = parent();
  return p ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

// Scale, then rotate, then move. With position (1, 0, 0), no rotation and scale 2, local (1, 0, 0)
// gives (3, 0, 0); InverseTransformPoint() undoes the steps backwards: (3 - 1) / 2 = 1.
Vector3 Transform::TransformPoint(Vector3 local) const { return position() + rotation() * Vector3::Scale(lossyScale(), local); }

Vector3 Transform::TransformVector(Vector3 local) const { return rotation() * Vector3::Scale(lossyScale(), local); }

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector3 s = lossyScale();
  Vector3 v = Quaternion::Inverse(rotation()) * (world - position());
  auto safe = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  return {safe(v.x, s.x), safe(v.y, s.y), safe(v.z, s.z)};
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
  SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
  Quaternion q = Quaternion::Euler(eulerDegrees);
  // A turn about the object's own axes multiplies on the right of the local rotation and needs no
  // parent. A world turn multiplies on the left of the world rotation and goes back through
  // SetRotation().
  if (relativeTo == Space::Self) {
    localRotation_ = (localRotation_ * q).normalized();
    Touch();
  } else {
    SetRotation(q * rotation());
  }
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
  if (relativeTo == Space::Self) {
    localRotation_ = (localRotation_ * Quaternion::AngleAxis(degrees, axis)).normalized();
    Touch();
  } else {
    SetRotation(Quaternion::AngleAxis(degrees, axis) * rotation());
  }
}

// The object orbits and turns by the same angle, so it keeps its facing relative to the point.
// Half a turn about y around the origin takes (1, 0, 0) to (-1, 0, 0).
void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
  Quaternion q = Quaternion::AngleAxis(degrees, axis);
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
  Vector3 d = worldPosition - position();
  // Closer than a millionth of a unit there is no usable direction, so the rotation stays as it
  // is.
  if (d.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::LookAt(const Transform* target, Vector3 worldUp) {
  if (target) LookAt(target->position(), worldUp);
}

Transform* Transform::parent() const {
  GameObject* p = gameObject()->parent();
  return p ? p->transform() : nullptr;
}

std::uint64_t Transform::worldChangeStamp() const {
  std::uint64_t stamp = stamp_;
  for (const Transform* p = parent(); p; p = p->parent()) stamp = std::max(stamp, p->stamp_);
  return stamp;
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return const_cast<Transform*>(t);
}

int Transform::childCount() const { return static_cast<int>(gameObject()->children().size()); }

Transform* Transform::GetChild(int index) const {
  auto& kids = gameObject()->children();
  if (index < 0 || index >= static_cast<int>(kids.size())) return nullptr;
  return kids[index]->transform();
}

// Takes one name per pass: "A/B" goes to the first child named A, then to its first child named B.
// A second A is not tried when the first has no B. An empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    const Transform* next = nullptr;
    for (auto& child : t->gameObject()->children())
      if (child->name() == head) {
        next = child->transform();
        break;
      }
    if (!next) return nullptr;
    t = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(t);
}

// A transform counts as its own child here, which SetParent() relies on to refuse parenting an
// object to itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == ancestor) return true;
  return false;
}

namespace {
std::vector<std::unique_ptr<GameObject>>& SiblingList(GameObject* go) {
  if (go->parent()) return const_cast<std::vector<std::unique_ptr<GameObject>>&>(go->parent()->children());
  return const_cast<std::vector<std::unique_ptr<GameObject>>&>(go->scene()->roots());
}
}  // namespace

int Transform::GetSiblingIndex() const {
  GameObject* go = gameObject();
  if (!go->parent() && !go->scene()) return 0;
  auto& list = SiblingList(go);
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == go) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  GameObject* go = gameObject();
  if (!go->parent() && !go->scene()) return;
  auto& list = SiblingList(go);
  int from = GetSiblingIndex();
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  auto owned = std::move(list[from]);
  // The index counts places after the removal: with A, B, C, D, moving A to 2 leaves B, C, D and
  // then gives B, C, A, D.
  list.erase(list.begin() + from);
  list.insert(list.begin() + index, std::move(owned));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList(gameObject()).size()) - 1); }

bool Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* go = gameObject();
  GameObject* target = newParent ? newParent->gameObject() : nullptr;
  if (target == go->parent()) return true;
  if (newParent && newParent->IsChildOf(this)) {
    EngineLog::Error("SetParent: " + go->name() + " cannot become a child of its own descendant " + target->name());
    return false;
  }
  if (go->isTemplate() != (target && target->isTemplate()) && target) {
    EngineLog::Error("SetParent: " + go->name() + " cannot move between a template and a scene");
    return false;
  }
  // Read while the old parent is still in place; once parent_ changes, the same calls would answer
  // for the new one.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();

  // Must come before parent_ changes, since SiblingList() picks the list by the current parent.
  // Between the two lists, `owned` alone keeps the object alive.
  auto& from = SiblingList(go);
  auto it = std::find_if(from.begin(), from.end(), [go](auto& p) { return p.get() == go; });
  std::unique_ptr<GameObject> owned = std::move(*it);
  from.erase(it);

  Scene* scene = target ? target->scene() : (go->scene() ? go->scene() : SceneStore::SceneForNewObjects());
  go->parent_ = target;
  Touch();
  if (target)
    target->children_.push_back(std::move(owned));
  else
    scene->roots_.push_back(std::move(owned));
  // The whole subtree follows its new parent's scene.
  std::vector<GameObject*> stack{go};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->scene_ = scene;
    for (auto& c : g->children_) stack.push_back(c.get());
  }

  // Otherwise the local values stay as they are, and the object lands where the new parent puts
  // them.
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one();
    // World scale 2 under a parent scale of 4 gives local 0.5. A parent axis of 0 cannot be
    // divided out, so the world value itself becomes the local one.
    auto safe = [](float a, float b) { return b != 0.0f ? a / b : a; };
    localScale_ = {safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)};
    Touch();
  }
  detail::Lifecycle::RefreshActive(go);
  return true;
}

// Each SetParent() call shortens the child list by one, which ends the loop. Children A, B, C are
// taken from the end and so join the roots as C, B, A.
void Transform::DetachChildren() {
  while (childCount() > 0) GetChild(childCount() - 1)->SetParent(nullptr, true);
}

}  // namespace redoubt


/*
 * Computes UI layout on demand and pushes it into Transforms. Sizes and anchor points are worked
 * out recursively from the parent rectangle each time, so only the anchored position and the last
 * written local x, y are kept as state. Sync first takes over a move made through the Transform,
 * then Apply writes the resulting position back. World-space queries sync the ancestors first. Two
 * process-wide lists serve the frame pass and input: one of rectangles, one of enabled canvases.
 */
#include "platform/engine/io/ui_rect.h"

#include <algorithm>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/io/detail/io_frame.h"
#include "platform/engine/io/device.h"
#include "platform/engine/reflect.h"
#include "platform/engine/transform.h"

namespace redoubt {
namespace {

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
Vector2 XY(Vector3 v) { return {v.x, v.y}; }

// Every RectTransform (templates too), so that the frame can bring them all in line.
// Both lists outlive every object (never freed): objects may still be destroyed at exit.
std::vector<RectTransform*>& Rects() {
  static auto* rects = new std::vector<RectTransform*>();
  return *rects;
}

// Held as Ref, so an entry whose canvas was destroyed reads as null and can be skipped or erased.
std::vector<Ref<Canvas>>& EnabledCanvases() {
  static auto* canvases = new std::vector<Ref<Canvas>>();
  return *canvases;
}
// Starts at 1, so an enableOrder_ of 0 means the canvas has not been enabled yet.
uint64_t nextEnableOrder = 1;

// Looks at the direct parent only. A plain object in between yields nullptr, which the callers
// treat as a parent of size zero, even if a rectangle sits higher up.
RectTransform* ParentRect(const Component* c) {
  Transform* t = c->transform();
  Transform* p = t ? t->parent() : nullptr;
  return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Vector2 ScreenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

}  // namespace

// The header's friend declaration names this struct, which gives the free functions and the
// registration below their way to private members.
struct RectTransformAccess {
  static void Sync(const RectTransform& rt) { rt.Sync(); }
  static size_t& Index(RectTransform& rt) { return rt.registryIndex_; }
  static Vector2& Stored(RectTransform& rt) { return rt.anchoredPosition_; }
  static void Apply(RectTransform& rt) { rt.Apply(); }
  static Vector2& AnchorMin(RectTransform& rt) { return rt.anchorMin_; }
  static Vector2& AnchorMax(RectTransform& rt) { return rt.anchorMax_; }
  static Vector2& Pivot(RectTransform& rt) { return rt.pivot_; }
  static Vector2& SizeDelta(RectTransform& rt) { return rt.sizeDelta_; }
};

RectTransform::RectTransform() {
  registryIndex_ = Rects().size();
  Rects().push_back(this);
}

// Constant-time removal: the last entry moves into this one's slot and takes over its index. When
// this is itself the last entry, the assignments change nothing and the pop removes it. List order
// is therefore not stable.
RectTransform::~RectTransform() {
  auto& rects = Rects();
  RectTransform* last = rects.back();
  rects[registryIndex_] = last;
  last->registryIndex_ = registryIndex_;
  rects.pop_back();
}

Canvas* RectTransform::OwnCanvas() const {
  // Searches when nothing is cached or when the canvas found earlier has died. A cached "none" is
  // kept until Canvas::Awake clears ownCanvasKnown_.
  if (!ownCanvasKnown_ || (ownCanvasFound_ && !ownCanvas_)) {
    ownCanvas_ = Ref<Canvas>(gameObject() ? gameObject()->GetComponent<Canvas>() : nullptr);
    ownCanvasKnown_ = true;
    ownCanvasFound_ = ownCanvas_.get() != nullptr;
  }
  return ownCanvas_.get();
}

// Decides whether the screen or the anchors place this rectangle. A disabled, nested or
// world-space canvas falls back to the anchors.
bool RectTransform::IsCanvasDriven() const {
  Canvas* c = OwnCanvas();
  return c && c->enabled() && c->renderMode != RenderMode::WorldSpace && c->isRootCanvas();
}

Vector2 RectTransform::EffectivePivot() const { return IsCanvasDriven() ? Vector2{0.5f, 0.5f} : pivot_; }

// The recursion ends at a screen-driven canvas or where the direct parent has no rectangle. With a
// parent of 200 x 100, anchors (0, 0) to (1, 0) and sizeDelta (-20, 30), the size is (200 - 20, 0
// + 30) = 180 x 30.
Vector2 RectTransform::Size() const {
  if (IsCanvasDriven()) return ScreenSize();
  RectTransform* parent = ParentRect(this);
  Vector2 parentSize = parent ? parent->Size() : Vector2{};
  return Mul(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
}

// The point in the parent's local space from which the anchored position is measured. For a 200 x
// 100 parent with a centred pivot, anchors (0, 0) to (1, 0) and an own pivot of (0.5, 0.5): min is
// (-100, -50), the box is 200 x 0, and the result is (0, -50).
Vector2 RectTransform::AnchorReference() const {
  RectTransform* parent = ParentRect(this);
  if (!parent) return {};
  Vector2 size = parent->Size();
  Vector2 min = -Mul(parent->EffectivePivot(), size);
  Vector2 boxMin = min + Mul(anchorMin_, size);
  Vector2 boxSize = Mul(anchorMax_ - anchorMin_, size);
  return boxMin + Mul(boxSize, pivot_);
}

void RectTransform::Apply() const {
  Transform* t = transform();
  if (!t) return;
  if (IsCanvasDriven()) {
    Vector2 centre = ScreenSize() * 0.5f;
    // Set in world space, so offsets of objects above the canvas do not shift it off the screen's
    // centre.
    Vector3 p = t->position();
    if (XY(p) != centre) t->SetPosition({centre.x, centre.y, p.z});
  } else {
    Vector2 target = AnchorReference() + anchoredPosition_;
    Vector3 lp = t->localPosition();
    if (XY(lp) != target) t->SetLocalPosition({target.x, target.y, lp.z});
  }
  // Read back from the Transform rather than copied from the target: Sync compares exactly, and
  // any rounding in the Transform would otherwise look like an outside move.
  written_ = XY(t->localPosition());
  synced_ = true;
}

void RectTransform::Sync() const {
  Transform* t = transform();
  if (!t) return;
  Vector2 lp = XY(t->localPosition());
  // Moved by someone else (or never seen): the anchored position follows the Transform.
  if (!synced_ || lp != written_) {
    const bool firstSight = !synced_;
    // With the Transform at (30, -20) and a reference of (0, -50), the anchored position becomes
    // (30, 30). On first sight with anchors stretched along x only, it then becomes (0, 30).
    anchoredPosition_ = lp - AnchorReference();
    // Never given an anchored position: along an axis whose anchors stretch, the rectangle fills its
    // anchor box (anchored position 0) rather than staying where the Transform was.
    if (firstSight && anchorMin_.x != anchorMax_.x) anchoredPosition_.x = 0.0f;
    if (firstSight && anchorMin_.y != anchorMax_.y) anchoredPosition_.y = 0.0f;
  }
  Apply();
}

// Recurses to the nearest rectangle above, skipping plain objects, so the outermost one is synced
// first. World coordinates depend on every Transform in the chain, and a stale ancestor would
// shift the result.
void RectTransform::SyncChain() const {
  Transform* t = transform();
  if (!t) return;
  if (Transform* p = t->parent())
    for (Transform* a = p; a; a = a->parent())
      if (auto* rt = a->gameObject()->GetComponent<RectTransform>()) {
        rt->SyncChain();
        break;
      }
  Sync();
}

Vector2 RectTransform::anchoredPosition() const {
  Sync();
  return anchoredPosition_;
}

void RectTransform::SetAnchorMin(Vector2 v) {
  // Must come before the new value is stored: a pending Transform move has to be measured against
  // the old anchors. The setters for anchorMax, pivot and sizeDelta rely on the same order.
  Sync();
  anchorMin_ = v;
  Apply();
}
void RectTransform::SetAnchorMax(Vector2 v) {
  Sync();
  anchorMax_ = v;
  Apply();
}
void RectTransform::SetPivot(Vector2 v) {
  Sync();
  pivot_ = v;
  Apply();
}
void RectTransform::SetSizeDelta(Vector2 v) {
  Sync();
  sizeDelta_ = v;
  Apply();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
  // No Sync first, since the value it would derive is overwritten here anyway.
  anchoredPosition_ = v;
  Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  RectTransform* parent = ParentRect(this);
  Vector2 parentSize = parent ? parent->Size() : Vector2{};
  Vector2 d = sizeDelta_;
  if (axis == Axis::Horizontal)
    d.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
  else
    d.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
  SetSizeDelta(d);
}

Rect RectTransform::rect() const {
  Vector2 size = Size();
  Vector2 min = -Mul(EffectivePivot(), size);
  return {min.x, min.y, size.x, size.y};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  SyncChain();
  Rect r = rect();
  Transform* t = transform();
  Vector3 local[4] = {{r.x, r.y, 0}, {r.x, r.y + r.height, 0}, {r.x + r.width, r.y + r.height, 0}, {r.x + r.width, r.y, 0}};
  for (int i = 0; i < 4; ++i) corners[i] = t ? t->TransformPoint(local[i]) : local[i];
}

// Takes the bounds over all four corners, because a rotation or negative scale can make any of
// them the lowest or leftmost.
Rect RectTransform::screenRect() const {
  Vector3 c[4];
  GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, c[i].x);
    x1 = std::max(x1, c[i].x);
    y0 = std::min(y0, c[i].y);
    y1 = std::max(y1, c[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Vector2 RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint) const {
  SyncChain();
  Transform* t = transform();
  if (!t) return screenPoint;
  // Uses the object's own world z, so the point lies at the pivot's depth before it is transformed
  // back.
  return XY(t->InverseTransformPoint({screenPoint.x, screenPoint.y, t->position().z}));
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
  // A rectangle scaled to nothing (a button before it pops in) covers no point, not even its centre.
  const Transform* t = transform();
  const Vector3 scale = t ? t->lossyScale() : Vector3::one();
  if (scale.x == 0.0f || scale.y == 0.0f) return false;
  return rect().Contains(ScreenPointToLocalPoint(screenPoint));
}

Canvas* RectTransform::canvas() const { return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr; }

// Canvas --------------------------------------------------------------------------------------------

bool Canvas::isRootCanvas() const {
  Transform* p = transform() ? transform()->parent() : nullptr;
  // Disabled canvases above are ignored, so disabling an outer canvas can turn an inner one into a
  // root that the screen drives.
  for (; p; p = p->parent())
    if (auto* c = p->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return false;
  return true;
}

// Unlike isRootCanvas, it walks to the top without stopping, so the outermost enabled canvas wins.
// Returns this canvas when there is none above.
Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  for (Transform* p = transform() ? transform()->parent() : nullptr; p; p = p->parent())
    if (auto* c = p->gameObject()->GetComponent<Canvas>(); c && c->enabled()) root = c;
  return root;
}

Rect Canvas::pixelRect() const {
  Vector2 s = ScreenSize();
  return {0, 0, s.x, s.y};
}

void Canvas::Awake() {
  // A canvas is a rectangle too; an object made in code may not have one yet.
  if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
  // The rectangle may have cached that no canvas is here; without this reset OwnCanvas would keep
  // that answer.
  if (auto* rt = GetComponent<RectTransform>()) rt->ownCanvasKnown_ = false;
}

void Canvas::OnEnable() {
  // Taken anew at each enabling, so switching a canvas off and on puts it above others with the
  // same sortingOrder.
  enableOrder_ = nextEnableOrder++;
  EnabledCanvases().emplace_back(this);
  if (auto* rt = GetComponent<RectTransform>()) RectTransformAccess::Sync(*rt);
}

void Canvas::OnDisable() {
  std::erase_if(EnabledCanvases(), [this](const Ref<Canvas>& c) { return !c || c.get() == this; });
}

namespace UI {
void InputCanvases(std::vector<Canvas*>& out) {
  out.clear();
  for (auto& ref : EnabledCanvases()) {
    Canvas* c = ref.get();
    if (!c || !c->isActiveAndEnabled() || c->renderMode == RenderMode::WorldSpace || !c->isRootCanvas()) continue;
    out.push_back(c);
  }
  // A handful of canvases: insertion sort keeps equal orders stable and, unlike stable_sort,
  // needs no buffer.
  auto below = [](const Canvas* a, const Canvas* b) {
    // Enabling order breaks ties: canvases (sortingOrder, enableOrder) of (0, 3), (1, 1), (0, 2)
    // come out as (0, 2), (0, 3), (1, 1).
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->enableOrder() < b->enableOrder();
  };
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && below(out[j], out[j - 1]); --j) std::swap(out[j], out[j - 1]);
}
}  // namespace UI

namespace detail {
// List order does not matter for anchored rectangles: sizes and local positions come from anchors
// and parent sizes, not from where the parent's Transform is. Rectangles not attached to an object
// are skipped.
void SyncRectTransforms() {
  auto& rects = Rects();
  for (size_t i = 0; i < rects.size(); ++i)
    if (rects[i]->gameObject()) RectTransformAccess::Sync(*rects[i]);
}
}  // namespace detail

// Registration: the anchored position is read through the setter (so it reaches the Transform) and
// written from the Transform's current place, so that copies made by Instantiate start where the
// original is.
namespace {
const TypeInfo& RegisterRectTransform() {
  using A = RectTransformAccess;
  Reflect<RectTransform> r("RectTransform");
  TypeInfo& info = TypeRegistry::Entry(typeid(RectTransform), "RectTransform");
  auto vectorField = [&](const char* name, Vector2& (*member)(RectTransform&), bool isPosition) {
    FieldInfo f;
    f.name = name;
    f.read = [member, isPosition](void* owner, const Variant& value, const FieldContext& ctx) {
      auto& rt = *static_cast<RectTransform*>(owner);
      Vector2 v;
      if (!Codec<Vector2>::Read(value, v, ctx)) return false;
      if (isPosition) {
        rt.SetAnchoredPosition(v);
      } else {
        // Stored without Sync or Apply, so synced_ stays as it was. If no anchored position is
        // read, the first Sync can still apply its first-sight rule; otherwise a later Apply uses
        // the new value.
        member(rt) = v;
      }
      return true;
    };
    f.write = [member, isPosition](const void* owner) -> Variant {
      auto& rt = *static_cast<RectTransform*>(const_cast<void*>(owner));
      // The getter syncs first, so a move made through the Transform is included in the written
      // value.
      return isPosition ? Variant(rt.anchoredPosition()) : Variant(member(rt));
    };
    info.fields.push_back(std::move(f));
  };
  vectorField("anchorMin", &A::AnchorMin, false);
  vectorField("anchorMax", &A::AnchorMax, false);
  vectorField("pivot", &A::Pivot, false);
  vectorField("sizeDelta", &A::SizeDelta, false);
  vectorField("anchoredPosition", &A::Stored, true);
  return r.info();
}
}  // namespace

// Exists for its initialiser, which runs the registration during static initialisation.
[[maybe_unused]] static const TypeInfo& rectTransformType = RegisterRectTransform();

static const TypeRegistration<Canvas> canvasReg = Reflect<Canvas>("Canvas")
                                                      .Field("renderMode", &Canvas::renderMode)
                                                      .Field("sortingOrder", &Canvas::sortingOrder)
                                                      .Method("isRootCanvas", &Canvas::isRootCanvas);

static const ReflectEnum<RenderMode> renderModeNames("RenderMode",
                                                     {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                                      {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                                                      {"WorldSpace", RenderMode::WorldSpace}});

}  // namespace redoubt

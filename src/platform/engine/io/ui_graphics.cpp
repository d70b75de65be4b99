/*
 * Works out how the opacity groups on an object and its ancestors affect it: whether they let ray
 * casts and interaction through, and how far they fade it. The three group queries share one
 * upward walk and differ only in the callback, which takes one group at a time and says whether to
 * go on. No result is stored, so each call sees the hierarchy and the group fields as they are at
 * that moment, at the cost of walking the parents again. The registrations below expose the
 * component fields and enumeration names.
 */
#include "platform/engine/io/ui_graphics.h"

#include "platform/engine/game_object.h"
#include "platform/engine/io/ui_rect.h"
#include "platform/engine/reflect.h"

namespace redoubt {
namespace {

// Walks the enabled groups from `object` up, stopping after one that ignores its parents.
template <class F>
void ForGroups(const GameObject* object, F&& fn) {
  // Starts with the object itself, so a group on it counts as well. A null object visits nothing,
  // and the queries then return their starting values.
  for (const GameObject* go = object; go; go = go->parent()) {
    // Kept per object and tested only after the inner loop, so every enabled group on the same
    // object is applied even if the first of them ignores its parents.
    bool stop = false;
    for (auto& c : go->components()) {
      auto* g = dynamic_cast<const CanvasGroup*>(c.get());
      // A disabled group is skipped before its ignoreParentGroups is looked at, so it neither
      // applies nor cuts off the groups above.
      if (!g || !g->enabled()) continue;
      // A false from the callback ends the whole walk, not just this object.
      if (!fn(*g)) return;
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) return;
  }
}

}  // namespace

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }
Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }
// Covers the graphic's own state only. The blocksRaycasts flags of the groups above are not
// consulted here; AllowsRaycasts answers for those.
bool Graphic::IsRaycastTarget() const { return raycastTarget && isActiveAndEnabled(); }
// A colour alpha of 0.8 under a single group of 0.5 gives 0.4.
float Graphic::effectiveAlpha() const { return color.a * CanvasGroup::AlphaOf(gameObject()); }

bool CanvasGroup::AllowsRaycasts(const GameObject* object) {
  bool allows = true;
  // The assignment is also the return value: the first group that refuses sets the result to false
  // and stops the walk, so no group higher up can turn it back to true.
  ForGroups(object, [&](const CanvasGroup& g) { return allows = g.blocksRaycasts; });
  return allows;
}

// Selectable::IsInteractable relies on this. An object without enabled groups on its chain is
// allowed. A group that allows interaction and ignores its parents hides a refusing group above
// it, because the walk ends before reaching that one.
bool CanvasGroup::AllowsInteraction(const GameObject* object) {
  bool allows = true;
  ForGroups(object, [&](const CanvasGroup& g) { return allows = g.interactable; });
  return allows;
}

float CanvasGroup::AlphaOf(const GameObject* object) {
  float a = 1;
  // Always goes on, since each group up to the stopping one contributes a factor: two nested
  // groups at 0.5 give 0.25.
  ForGroups(object, [&](const CanvasGroup& g) {
    a *= g.alpha;
    return true;
  });
  return a;
}

// The canvas and rectangle are not registered as fields because they are looked up from the
// hierarchy on each call.
static const TypeRegistration<Graphic> graphicReg = Reflect<Graphic>("Graphic")
                                                        .Field("color", &Graphic::color)
                                                        .Field("raycastTarget", &Graphic::raycastTarget)
                                                        .Method("SetAlpha", &Graphic::SetAlpha);

// The colour and ray-cast fields come from the Graphic base and are not repeated here.
static const TypeRegistration<Image> imageReg = Reflect<Image>("Image")
                                                    .Base<Graphic>()
                                                    .Field("sprite", &Image::sprite)
                                                    .Field("type", &Image::type)
                                                    .Field("fillMethod", &Image::fillMethod)
                                                    .Field("fillAmount", &Image::fillAmount)
                                                    .Field("fillOrigin", &Image::fillOrigin)
                                                    .Field("fillClockwise", &Image::fillClockwise)
                                                    .Field("preserveAspect", &Image::preserveAspect);

static const TypeRegistration<Text> textReg = Reflect<Text>("Text")
                                                  .Base<Graphic>()
                                                  .Field("text", &Text::text)
                                                  .Field("fontSize", &Text::fontSize)
                                                  .Field("alignment", &Text::alignment)
                                                  .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
                                                  .Field("resizeTextMinSize", &Text::resizeTextMinSize)
                                                  .Field("resizeTextMaxSize", &Text::resizeTextMaxSize);

// The walk reads these fields directly, so a change made through them shows in the next query
// without any further call.
static const TypeRegistration<CanvasGroup> groupReg = Reflect<CanvasGroup>("CanvasGroup")
                                                          .Field("alpha", &CanvasGroup::alpha)
                                                          .Field("interactable", &CanvasGroup::interactable)
                                                          .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
                                                          .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);

// Each enumeration lists its names by hand here, so a new enumerator needs its own row to be known
// by name.
static const ReflectEnum<ImageType> imageTypeNames("ImageType", {{"Simple", ImageType::Simple},
                                                                 {"Sliced", ImageType::Sliced},
                                                                 {"Tiled", ImageType::Tiled},
                                                                 {"Filled", ImageType::Filled}});
static const ReflectEnum<FillMethod> fillMethodNames("FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                                                    {"Vertical", FillMethod::Vertical},
                                                                    {"Radial90", FillMethod::Radial90},
                                                                    {"Radial180", FillMethod::Radial180},
                                                                    {"Radial360", FillMethod::Radial360}});
// Three rows of three: the vertical position comes first in the name, then the horizontal one.
static const ReflectEnum<TextAnchor> textAnchorNames("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                                                    {"UpperCenter", TextAnchor::UpperCenter},
                                                                    {"UpperRight", TextAnchor::UpperRight},
                                                                    {"MiddleLeft", TextAnchor::MiddleLeft},
                                                                    {"MiddleCenter", TextAnchor::MiddleCenter},
                                                                    {"MiddleRight", TextAnchor::MiddleRight},
                                                                    {"LowerLeft", TextAnchor::LowerLeft},
                                                                    {"LowerCenter", TextAnchor::LowerCenter},
                                                                    {"LowerRight", TextAnchor::LowerRight}});

}  // namespace redoubt

/*
 * Builds tweens that read and write one property of a UI object, and offers the same properties as
 * channels to authored animations. Each shortcut returns an empty handle for a null object;
 * otherwise it passes a getter and setter to `To` and ties the tween to the object with `LinkTo`.
 * A namespace-scope object registers the channel provider during static initialization, before any
 * shortcut is needed.
 */
#include "platform/tween/ui_shortcuts.h"

#include "platform/engine/game_object.h"

namespace redoubt {
namespace Tweens {

TweenHandle Fade(Graphic* graphic, float end, float seconds) {
  // The lambdas hold a raw pointer, so the link matters: `Seek` tests it before it captures or
  // applies a value.
  if (!graphic) return {};
  // Overshooting eases can pass the end: from 0.2 to 1 at eased progress 1.1 gives 1.08, which the
  // clamp turns into 1.
  TweenHandle h = To([graphic] { return graphic->color.a; }, [graphic](float a) { graphic->SetAlpha(Mathf::Clamp01(a)); },
                     end, seconds);
  return LinkTo(h, graphic);
}

TweenHandle Fade(CanvasGroup* group, float end, float seconds) {
  if (!group) return {};
  TweenHandle h = To([group] { return group->alpha.value(); }, [group](float a) { group->alpha = a; }, end, seconds);
  return LinkTo(h, group);
}

TweenHandle ColorTo(Graphic* graphic, Color end, float seconds) {
  if (!graphic) return {};
  TweenHandle h = To([graphic] { return graphic->color; }, [graphic](Color c) { graphic->color = c; }, end, seconds);
  return LinkTo(h, graphic);
}

TweenHandle Fill(Image* image, float end, float seconds) {
  if (!image) return {};
  TweenHandle h = To([image] { return image->fillAmount.value(); }, [image](float f) { image->fillAmount = f; }, end,
                     seconds);
  return LinkTo(h, image);
}

TweenHandle AnchorPos(RectTransform* rect, Vector2 end, float seconds) {
  if (!rect) return {};
  TweenHandle h = To([rect] { return rect->anchoredPosition(); }, [rect](Vector2 p) { rect->SetAnchoredPosition(p); },
                     end, seconds);
  return LinkTo(h, rect);
}

}  // namespace Tweens

namespace {
// Authored animations on UI objects reach the same values as the shortcuts.
struct UiChannels {
  UiChannels() {
    TweenAnimations::AddChannelProvider([](GameObject* go, TweenChannels& c) {
      // A graphic takes precedence; the group is looked up only without one, and then no colour
      // channel is set.
      if (auto* g = go->GetComponent<Graphic>()) {
        Ref<Graphic> ref(g);
        // Channels outlive this call, so they hold a `Ref` and test it each time: a lost object
        // reads as a default and writes nothing.
        c.getColor = [ref] { return ref ? ref->color : Color{}; };
        c.setColor = [ref](Color v) {
          if (ref) ref->color = v;
        };
        c.getAlpha = [ref] { return ref ? ref->color.a : 0.0f; };
        c.setAlpha = [ref](float a) {
          if (ref) ref->SetAlpha(Mathf::Clamp01(a));
        };
      } else if (auto* group = go->GetComponent<CanvasGroup>()) {
        Ref<CanvasGroup> ref(group);
        c.getAlpha = [ref] { return ref ? ref->alpha.value() : 0.0f; };
        c.setAlpha = [ref](float a) {
          if (ref) ref->alpha = a;
        };
      }
      // Independent of the choice above: an image can supply fill besides colour and alpha.
      if (auto* image = go->GetComponent<Image>()) {
        Ref<Image> ref(image);
        c.getFill = [ref] { return ref ? ref->fillAmount.value() : 0.0f; };
        c.setFill = [ref](float f) {
          if (ref) ref->fillAmount = f;
        };
      }
      if (auto* rect = go->GetComponent<RectTransform>()) {
        Ref<RectTransform> ref(rect);
        c.getAnchoredPosition = [ref] { return ref ? ref->anchoredPosition() : Vector2{}; };
        c.setAnchoredPosition = [ref](Vector2 p) {
          if (ref) ref->SetAnchoredPosition(p);
        };
      }
    });
  }
};
// Nothing reads this object; constructing it performs the registration.
const UiChannels kUiChannels;
}  // namespace

}  // namespace redoubt

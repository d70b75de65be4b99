/*
 * Each frame, after the updates, reads the health of the target and brings the bar's parts in line
 * with it. The target's components are looked up only when the target changes; then come the fill
 * fraction, the visibility that depends on it, and last the texts and the fill width. A hidden bar
 * skips that last part, so its texts and fill keep their old contents until it shows again.
 */
#include "actors/kit_health_bar.h"

namespace redoubt::kit {
namespace {
// Accepts null and calls SetActive only on a change, so it can run every frame.
void Show(GameObject* go, bool visible) {
  if (go && go->activeSelf() != visible) go->SetActive(visible);
}
}  // namespace

void HealthBar::LateUpdate() {
  // A destroyed target reads as null, and so does its cached copy, so the pointers compare equal.
  // The id left in the cache tells this case from never having had a target.
  if (cachedTarget_.get() != Target.get() || (!Target && cachedTarget_.id())) {
    cachedTarget_ = Target;
    GameObject* t = Target.get();
    characterHealth_ = Ref<CharacterHealth>(t ? t->GetComponent<CharacterHealth>() : nullptr);
    // The name component belongs to the character kit's presentation; it is read by its registered name.
    characterName_ = Ref<Component>(t ? t->GetComponent("CharacterName") : nullptr);
  }
  // 30 of 120 gives 0.25; a maximum of zero gives an empty bar instead of a division by zero.
  // Without a health component Value keeps what was set from outside.
  if (CharacterHealth* h = characterHealth_.get())
    Value = h->MaxHealth > 0.0f ? Mathf::Clamp01(h->Health / h->MaxHealth) : 0.0f;

  bool visible = (!HideWhenDead || Value > 0.0f) && (!HideWhenNone || Target);
  if (FillRect) Show(FillRect->gameObject(), visible);
  if (BackgroundRect) Show(BackgroundRect->gameObject(), visible);
  if (Name) Show(Name->gameObject(), visible);
  if (!visible) return;

  if (Name) {
    std::string_view characterName;
    // Declared outside the block because the view may point into it and is still read below.
    Variant nameValue;
    if (characterName_) {
      nameValue = ReadField(characterName_.get(), "Name");
      characterName = nameValue.toStringView();
    }
    if (characterName_) {
      if (Name->text != characterName) Name->text = std::string(characterName);
    } else if (Target && characterHealth_) {
      // Reached only for a target without a name component. The cast drops the fraction, so 37.9
      // shows as 37.
      health = static_cast<int>(characterHealth_->Health);
      if (HealthValue) {
        std::string text = std::to_string(health);
        if (HealthValue->text != text) HealthValue->text = std::move(text);
      }
    }
  }
  // The right edge is anchored at that fraction of the parent's width: 0.25 ends the fill at a
  // quarter.
  if (FillRect) FillRect->SetAnchorMax(Vector2(Value, 1.0f));
}

static const TypeRegistration<HealthBar> reg = Reflect<HealthBar>("kit.HealthBar")
                                                   .Field("Target", &HealthBar::Target)
                                                   .Field("Value", &HealthBar::Value)
                                                   .Field("HideWhenDead", &HealthBar::HideWhenDead)
                                                   .Field("HideWhenNone", &HealthBar::HideWhenNone)
                                                   .Field("BackgroundRect", &HealthBar::BackgroundRect)
                                                   .Field("FillRect", &HealthBar::FillRect)
                                                   .Field("Name", &HealthBar::Name)
                                                   .Field("HealthValue", &HealthBar::HealthValue)
                                                   .Field("health", &HealthBar::health);

}  // namespace redoubt::kit

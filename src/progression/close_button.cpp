/*
 * Hides a dialog when the button on the same object is clicked; the click listener lives from
 * Awake to OnDestroy.
 */
#include "progression/close_button.h"

#include "platform/engine/game_object.h"
#include "platform/engine/io/ui_controls.h"
#include "platform/engine/reflect.h"

namespace redoubt {

static const TypeRegistration<CloseButton> kCloseButton =
    Reflect<CloseButton>("CloseButton").Field("Dialog", &CloseButton::Dialog).Method("Close", &CloseButton::Close);

void CloseButton::Awake() {
  Button* button = GetComponent<Button>();
  if (!button) return;
  Ref<CloseButton> self(this);
  // The id is kept for OnDestroy, and the captured Ref is checked before each use in place of a
  // bare this.
  listener_ = button->onClick.AddListener([self] {
    if (CloseButton* c = self.get()) c->Close();
  });
}

void CloseButton::OnDestroy() {
  if (Button* button = GetComponent<Button>(); button && listener_) button->onClick.RemoveListener(listener_);
}

void CloseButton::Close() {
  if (GameObject* dialog = Dialog.get()) dialog->SetActive(false);
}

}  // namespace redoubt

#pragma once
// CloseButton: the button on its object closes (hides) `Dialog`.

#include "platform/engine/component.h"
#include "platform/engine/events.h"

namespace redoubt {

class CloseButton : public Component {
 public:
  Ref<GameObject> Dialog;

  /// Hides the dialog, when set.
  void Close();

  void Awake() override;
  void OnDestroy() override;

 private:
  ListenerId listener_ = 0;
};

}  // namespace redoubt

#pragma once
// EnemyName: a random name over an enemy, picked each time the component is enabled.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/io/ui_graphics.h"

namespace redoubt {

class EnemyName : public Component {
 public:
  /// The label that shows the name.
  Ref<Text> Nametxt;
  /// The names to pick from.
  std::vector<std::string> RandonName;
  /// Index of the name shown, in [0, RandonName size); 0 while there are none.
  int32_t currentname = 0;

  /// Picks a uniform random index of RandonName and shows that name; nothing for an empty list.
  void OnEnable() override;
};

}  // namespace redoubt

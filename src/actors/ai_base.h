#pragma once
// AIBase: the common base of the AI components. Their orders and reports are named messages sent
// to every component of the character's object; a missing receiver is never an error.

#include <string_view>

#include "platform/engine.h"

namespace redoubt {

class AIBase : public Component {
 public:
  /// Sends message `name`, without or with an argument, to the components of this object.
  void Message(std::string_view name) const { SendMessage(name); }
  void Message(std::string_view name, const Variant& value) const { SendMessage(name, value); }
};

}  // namespace redoubt

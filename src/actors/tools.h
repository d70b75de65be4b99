#pragma once
// The two tools a character can hold: a phone (its alternate use makes a call) and a radio (its
// primary use does). A call is the message "OnCallMade" to the character; no receiver is no error.

#include "actors/combat_records.h"

namespace redoubt {

class Phone : public Tool {
 public:
  bool HasAiming() const override { return false; }
  bool IsContinuous() const override { return false; }
  bool HasAlternateAiming() const override { return true; }
  bool IsAlternateContinuous() const override { return true; }
  void Use(GameObject* character, bool isAlternate) override;
};

class Radio : public Tool {
 public:
  bool HasAiming() const override { return false; }
  bool IsContinuous() const override { return false; }
  bool HasAlternateAiming() const override { return false; }
  bool IsAlternateContinuous() const override { return false; }
  void Use(GameObject* character, bool isAlternate) override;
};

}  // namespace redoubt

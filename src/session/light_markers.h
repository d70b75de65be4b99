#pragma once
// Markers that scenes put on lights and the objects that use them; they carry no fields and do
// nothing, other components find them by type.

#include "platform/engine/component.h"

namespace redoubt {

class FPS_CustomLight : public Component {};
class FPS_UseLight : public Component {};

}  // namespace redoubt

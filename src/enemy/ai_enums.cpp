/*
 * Gives the AI enumerations their text form in two separate ways: the ReflectEnum objects register
 * pairs of name and value, and the NameOf functions turn a value into text through constant
 * arrays. Those arrays rely on the enumerators running from 0 without gaps. A new AnimationStates
 * or WeaponType value therefore needs an entry in both its registration and its array.
 */
#include "enemy/ai_enums.h"

#include "platform/engine.h"

namespace redoubt {

static const ReflectEnum<AIStates> kAIStates("AIStates", {{"Firing", AIStates::Firing},
                                                          {"Reloading", AIStates::Reloading},
                                                          {"FiringIdle", AIStates::FiringIdle},
                                                          {"Died", AIStates::Died}});

static const ReflectEnum<playerMoveState> kMoveStates("playerMoveState", {{"Move", playerMoveState::Move},
                                                                          {"Idle", playerMoveState::Idle},
                                                                          {"Crouched", playerMoveState::Crouched},
                                                                          {"StayIdle", playerMoveState::StayIdle},
                                                                          {"LowCover", playerMoveState::LowCover}});

// Names in value order: the table is indexed by the value.
static constexpr const char* kAnimationStateNames[] = {
    "Idle",       "Crouching",   "Cover",        "Sprint",       "Firing",
    "FiringIdle", "WalkForward", "Reload",       "StrafeLeft",   "StrafeRight",
    "MoveForward", "MoveBackward", "OnLocomotion", "Died",       "LowCover"};
// Also in value order: ShotGun is 3, so it has to stay the fourth entry.
static constexpr const char* kWeaponTypeNames[] = {"Rifle", "Pistol", "Sniper", "ShotGun"};

// Each pair carries its own value, so the order here is free, unlike in the array above.
static const ReflectEnum<AnimationStates> kAnimationStates(
    "AnimationStates",
    {{"Idle", AnimationStates::Idle},           {"Crouching", AnimationStates::Crouching},
     {"Cover", AnimationStates::Cover},         {"Sprint", AnimationStates::Sprint},
     {"Firing", AnimationStates::Firing},       {"FiringIdle", AnimationStates::FiringIdle},
     {"WalkForward", AnimationStates::WalkForward}, {"Reload", AnimationStates::Reload},
     {"StrafeLeft", AnimationStates::StrafeLeft}, {"StrafeRight", AnimationStates::StrafeRight},
     {"MoveForward", AnimationStates::MoveForward}, {"MoveBackward", AnimationStates::MoveBackward},
     {"OnLocomotion", AnimationStates::OnLocomotion}, {"Died", AnimationStates::Died},
     {"LowCover", AnimationStates::LowCover}});

static const ReflectEnum<WeaponType> kWeaponType("WeaponType", {{"Rifle", WeaponType::Rifle},
                                                                {"Pistol", WeaponType::Pistol},
                                                                {"Sniper", WeaponType::Sniper},
                                                                {"ShotGun", WeaponType::ShotGun}});

// The range check covers both ends: 9 gives "StrafeRight", while -1 and 15 give an empty string
// instead of reading outside the array. The result points to a literal, so callers need not free
// or copy it.
const char* NameOf(AnimationStates value) {
  const auto i = static_cast<int32_t>(value);
  return i >= 0 && i < static_cast<int32_t>(std::size(kAnimationStateNames)) ? kAnimationStateNames[i] : "";
}

// Same scheme for the four weapon kinds: 2 gives "Sniper" and 4 an empty string.
const char* NameOf(WeaponType value) {
  const auto i = static_cast<int32_t>(value);
  return i >= 0 && i < static_cast<int32_t>(std::size(kWeaponTypeNames)) ? kWeaponTypeNames[i] : "";
}

}  // namespace redoubt

#pragma once
// A player on the kit's test ground: motor, controller, inventory with a rifle, the touch input and
// a third-person camera following it; a track pad on a screen-space canvas; touches fed through
// InputFeed as a finger would.

#include "platform/engine/io/ui.h"
#include "platform/kit/inventory.h"
#include "platform/kit/motor_test_scene.h"
#include "platform/kit/third_person_camera.h"
#include "platform/kit/third_person_controller.h"
#include "player/camera_trackpad.h"
#include "player/third_person_input.h"

namespace redoubt::testing {

class PlayerScene : public kit::testing::MotorScene {
 protected:
  void SetUp() override {
    MotorScene::SetUp();
    motor = Character({0, 0, 0}, 0, "Player");
    motor->gameObject()->SetTag("Player");
    controller = motor->gameObject()->AddComponent<kit::ThirdPersonController>();
    auto* inventory = motor->gameObject()->AddComponent<kit::CharacterInventory>();
    kit::WeaponDescription rifle;
    rifle.Gun = MakeGun("Rifle");
    inventory->Weapons.push_back(rifle);
    input = motor->gameObject()->AddComponent<ThirdPersonInput>();

    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->SetTag("MainCamera");
    camera = camObject->AddComponent<kit::ThirdPersonCamera>();
    camera->Target = motor;
  }

  /// A screen-space canvas with an event system and a full-screen track pad; returns the pad.
  CameraTrackpad* AddTrackpad() {
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    GameObject* padObject = GameObject::Create("TrackPad", canvas->transform());
    auto* rt = padObject->AddComponent<RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    padObject->AddComponent<Image>()->color = Color{1, 1, 1, 0};
    CameraTrackpad* pad = padObject->AddComponent<CameraTrackpad>();
    input->cameraTrackpad = pad;
    return pad;
  }

  CameraTrackpad* Pad() const { return input->cameraTrackpad.get(); }

  kit::CharacterMotor* motor = nullptr;
  kit::ThirdPersonController* controller = nullptr;
  ThirdPersonInput* input = nullptr;
  kit::ThirdPersonCamera* camera = nullptr;
};

}  // namespace redoubt::testing

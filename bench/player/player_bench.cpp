// One frame of the player's side: the touch input (camera steering with a track-pad drag, targets,
// movement, touch aim and fire), the kit camera and motor it drives, and the crosshair's GUI pass.
// Goal: well under 0.1 ms a frame, and no heap allocation per frame once warm (allocs/frame, from
// the shared counting allocator).

#include <benchmark/benchmark.h>

#include "counting_allocator.h"
#include "platform/engine.h"
#include "platform/engine/io/ui.h"
#include "platform/engine/physics/physics_components.h"
#include "platform/kit.h"
#include "player/camera_trackpad.h"
#include "player/crosshair.h"
#include "player/third_person_input.h"

namespace redoubt {
namespace {

void PlayerFrame(benchmark::State& state) {
  World::Reset();
  Assets::LoadFromText(R"({"sprites": ["cross"]})", "bench");
  GameObject* floor = GameObject::Create("Floor");
  floor->transform()->SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->size = {100, 1, 100};
  floor->GetComponent<BoxCollider>()->RefreshShape();

  GameObject* player = GameObject::Create("Player");
  player->SetLayer(kit::LayerIndex::Character);
  auto* capsule = player->AddComponent<CapsuleCollider>();
  capsule->radius = 0.35f, capsule->height = 1.8f, capsule->center = {0, 0.9f, 0};
  capsule->RefreshShape();
  player->AddComponent<Rigidbody>()->isKinematic = true;
  kit::CharacterMotor* motor = player->AddComponent<kit::CharacterMotor>();
  player->AddComponent<kit::ThirdPersonController>();
  auto* inventory = player->AddComponent<kit::CharacterInventory>();
  kit::WeaponDescription rifle;
  rifle.Gun = GameObject::Create("Rifle")->AddComponent<kit::Gun>();
  inventory->Weapons.push_back(rifle);
  ThirdPersonInput* input = player->AddComponent<ThirdPersonInput>();
  input->RotateWhenUnlocked = true;

  GameObject* camObject = GameObject::Create("Main Camera");
  camObject->SetTag("MainCamera");
  auto* camera = camObject->AddComponent<kit::ThirdPersonCamera>();
  camera->Target = motor;
  camObject->AddComponent<Crosshair>()->Rifle.Sprites = {"cross"};

  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<RectTransform>();
  GameObject* pad = GameObject::Create("TrackPad", canvas->transform());
  auto* rt = pad->AddComponent<RectTransform>();
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
  rt->SetSizeDelta({0, 0});
  pad->AddComponent<Image>();
  input->cameraTrackpad = pad->AddComponent<CameraTrackpad>();
  Physics::SyncTransforms();

  // A finger held on the pad, swaying, so every frame drags, aims and fires.
  InputFeed::TouchDown(0, {640, 360});
  int frame = 0;
  auto step = [&] {
    const float x = 640.0f + 40.0f * static_cast<float>((frame % 40) - 20);
    InputFeed::TouchMove(0, {x, 360});
    World::Frame(1.0f / 60.0f);
    ++frame;
  };
  for (int i = 0; i < 120; ++i) step();  // warm: equip, first shots, buffers
  const long long before = bench::Allocations();
  for (auto _ : state) step();
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations()));
  World::Reset();
}
BENCHMARK(PlayerFrame);

}  // namespace
}  // namespace redoubt

// Animator controller documents from arbitrary bytes: the reader must report, never crash or
// leak, and whatever it accepts must play: every parameter toggled, every state played, stepped
// with short and long frames.

#include <cstdint>
#include <string>

#include "platform/engine.h"

namespace {
using namespace redoubt;

class Receiver : public Component {
 public:
  int calls = 0;
  void Shoot() { ++calls; }
  void Footstep(const std::string&) { ++calls; }
  void Flip() {
    ++calls;
    // An event that plays another state from inside the step.
    if (auto* a = GetComponent<Animator>()) a->Play("Idle");
  }
};
const TypeRegistration<Receiver> kReceiver = Reflect<Receiver>("FuzzAnimReceiver")
                                                 .Method("Shoot", &Receiver::Shoot)
                                                 .Method("Footstep", &Receiver::Footstep)
                                                 .Method("Flip", &Receiver::Flip);

struct Quiet {
  Quiet() { LogSinks::SetConsole(nullptr); }
} quiet;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  World::Reset();
  std::vector<std::string> errors;
  auto asset = AnimatorControllers::Parse("fuzz", text, "fuzz.json", &errors);
  if (!asset) return 0;
  GameObject* go = GameObject::Create("Fuzz");
  go->AddComponent<Receiver>();
  Animator* a = go->AddComponent<Animator>();
  a->SetRuntimeAnimatorController(RuntimeAnimatorController(asset));
  const float steps[] = {1.0f / 60.0f, 0.0f, 0.5f, 7.0f};
  for (float dt : steps) {
    for (const auto& p : asset->parameters) {
      a->SetBool(p.name, true);
      a->SetTrigger(p.name);
      a->SetFloat(p.name, 3.0f);
      a->SetInteger(p.name, 2);
    }
    for (int l = 0; l < a->layerCount(); ++l) a->SetLayerWeight(l, 0.5f);
    World::Frame(dt);
  }
  for (const auto& layer : asset->layers)
    for (const auto& state : layer.states) {
      a->Play(state.name, -1, 0.5f);
      a->Step(1.0f / 30.0f);
    }
  a->SetRuntimeAnimatorController({});
  World::Frame(1.0f / 60.0f);
  World::Reset();
  return 0;
}

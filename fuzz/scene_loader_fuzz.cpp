// Scene and template documents from arbitrary bytes: the loader must report, never crash or leak.

#include <cstdint>
#include <string>

#include "platform/engine.h"

namespace {
using namespace redoubt;

// One of each kind of field the loader can meet follows from here on. Statics in one file are
// initialised in order of definition, so the enum and the record are registered before the
// component that has fields of those types.
enum class Side { Player, Enemy };
const ReflectEnum<Side> kSide("FuzzSide", {{"Player", Side::Player}, {"Enemy", Side::Enemy}});

// A record that itself holds a list, so that a list of these makes the loader read a list inside a
// list.
struct Entry {
  int count = 0;
  float wait = 0;
  std::string label;
  std::vector<Vector3> points;
};
const TypeRegistration<Entry> kEntry = Reflect<Entry>("FuzzEntry")
                                           .Field("count", &Entry::count)
                                           .Field("wait", &Entry::wait)
                                           .Field("label", &Entry::label)
                                           .Field("points", &Entry::points);

// References point at an object, at another component of this same type and at a transform, so an
// input can form links between objects, even a component that is its own peer.
struct Everything : Component {
  int i = 0;
  float f = 0;
  bool b = false;
  std::string s;
  Vector3 v;
  Quaternion q;
  Color c;
  Side side = Side::Player;
  std::vector<Entry> entries;
  Ref<GameObject> object;
  Ref<Everything> peer;
  Ref<Transform> anchor;
  SceneEvent onEvent;
  // Invoking the event here makes the bindings read from the input run, not just parse. Poke is
  // registered as a method so that a binding has something to name.
  void Awake() override { onEvent.Invoke(); }
  void Poke() { ++i; }
};
const TypeRegistration<Everything> kEverything = Reflect<Everything>("Everything")
                                                     .Field("i", &Everything::i)
                                                     .Field("f", &Everything::f)
                                                     .Field("b", &Everything::b)
                                                     .Field("s", &Everything::s)
                                                     .Field("v", &Everything::v)
                                                     .Field("q", &Everything::q)
                                                     .Field("c", &Everything::c)
                                                     .Field("side", &Everything::side)
                                                     .Field("entries", &Everything::entries)
                                                     .Field("object", &Everything::object)
                                                     .Field("peer", &Everything::peer)
                                                     .Field("anchor", &Everything::anchor)
                                                     .Field("onEvent", &Everything::onEvent)
                                                     .Method("Poke", &Everything::Poke);

// The constructor runs before the first input, so refusals of bad texts do not flood the console.
struct Quiet {
  Quiet() {
    LogSinks::SetConsole(nullptr);
  }
} quiet;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  // All inputs share one process, so the world is emptied before each one and again at the end; a
  // result then depends on its own bytes alone.
  World::Reset();
  std::vector<std::string> errors;
  SceneManager::LoadSceneFromText(text, "fuzz.json", LoadSceneMode::Single, &errors);
  World::Frame(1.0f / 60.0f);
  // The same text is tried a second time as a template. A refusal gives null and there is nothing
  // to instantiate; otherwise the next frame runs the new object too.
  if (GameObject* t = Templates::LoadFromText("Fuzz", text, &errors)) Instantiate(t);
  World::Frame(1.0f / 60.0f);
  World::Reset();
  return 0;
}

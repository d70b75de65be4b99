// A brain written in the compact form that uses a class of every folder of the expression,
// extension and target/event/value/object/layer catalogues runs for a character beside a friend;
// its "ai" trace shows every node reached (each expression steering an If), and the character,
// its friend and the interpreter show each action's and extension's effect.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "action_fixture.h"
#include "app/brain_compact.h"
#include "graph_ai/brain.h"
#include "platform/engine/trace.h"

namespace redoubt::app {
namespace {

using ai::testing::ActorDouble;

std::vector<std::string> gLines;
void Collect(std::string_view line, void*) {
  if (line.find("\"kind\":\"ai\"") != std::string_view::npos) gLines.emplace_back(line);
}

class EveryFolder : public redoubt::testing::EngineTest {};

TEST_F(EveryFolder, EachClassTakesEffectInTheTrace) {
  std::ifstream in(std::filesystem::path(REDOUBT_FIXTURES) / "every_folder.short.json");
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> errors;
  const std::shared_ptr<ai::Brain> brain = ImportCompact(text.str(), "every_folder.short.json", errors);
  ASSERT_TRUE(brain) << errors.front();

  // The brain has a class of every expression and extension folder, and of every folder of the
  // actions on targets, events, values, flow, objects and layers (those the brain's actions use).
  std::set<std::string> used, wanted;
  const auto note = [](std::set<std::string>& into, const ai::NodeClass* c) {
    if (c) into.insert(std::string(ai::NodeKindName(c->kind)) + " " + c->folder);
  };
  for (const auto& [id, a] : brain->Actions) note(used, a.Attachment ? a.Attachment->Class() : nullptr);
  for (const auto& [id, e] : brain->Expressions) note(used, e.Attachment->Class());
  for (const auto& [id, e] : brain->Extensions) note(used, e.Attachment->Class());
  for (const char* cls : {"SendEventInArea", "SetOffSearch", "SetTarget", "SetFieldOfView", "AddTo", "SetValue",
                          "FreezeAboveLayers", "Activate", "PlayAudioAt", "SetAnimatorValue"})
    note(wanted, ai::NodeClasses::Find(cls));
  for (const auto& c : ai::NodeClasses::All())
    if (c->kind != ai::NodeKind::Action && c->folder != "Tests") note(wanted, c.get());
  for (const std::string& folder : wanted) EXPECT_TRUE(used.count(folder)) << "no class of " << folder;

  ActorDouble self("Self", {0, 0, 0}, 1), mate("Mate", {5, 0, 0}, 1);
  kit::Gun* pistol = GameObject::Create("Pistol")->AddComponent<kit::Gun>();  // carried, not in hand
  pistol->Type = kit::WeaponType::Pistol;
  self.weapon.Gun = pistol;
  ai::Brain mateBrain;
  mateBrain.AddLayer("Idle");
  ai::State state, mateState;
  state.Setup(brain.get(), &self);
  mateState.Setup(&mateBrain, &mate);
  ai::AIAgents::Register(mate.object, &mateState);
  mate.object->SetActive(false);  // switched on by the graph (still found: the query reads the registry)

  gLines.clear();
  Trace::SetObserver(&Collect, nullptr);
  for (int frame = 0; frame < 40; ++frame) {
    Clock& c = Time::clock();
    c.deltaTime = c.unscaledDeltaTime = 1.0f / 60;
    c.time += c.deltaTime;
    c.unscaledTime += c.deltaTime;
    ++c.frameCount;
    state.Update();
  }
  Trace::SetObserver(nullptr, nullptr);
  ai::AIAgents::Unregister(&mateState);

  // Every node was reached, and no check failed.
  std::string trace;
  for (const std::string& l : gLines) trace += l + "\n";
  for (const auto& [id, a] : brain->Actions) {
    const std::string node = "\"to\":\"" + a.Name + "#" + std::to_string(id) + "\"";
    if (a.Name == "Log") EXPECT_EQ(trace.find(node), std::string::npos) << "a check failed:\n" << trace;
    else EXPECT_NE(trace.find(node), std::string::npos) << a.Name << " never ran:\n" << trace;
  }
  // Values, target, perception and events.
  const ai::Variable* count = nullptr;
  for (const auto& [id, v] : brain->Variables)
    if (v.Name == "Count") count = &v;
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(state.Evaluate(brain->Variables.begin()->first).Float(), 3.0f);
  EXPECT_EQ(state.Evaluate(std::next(brain->Variables.begin())->first).Count(), 1);
  EXPECT_EQ(state.FieldOfView, 60.0f);
  EXPECT_EQ(state.TargetPosition, Vector3(3, 0, 3));
  ASSERT_FALSE(mateState.Layers[0].CurrentEvents.empty());
  EXPECT_EQ(mateState.Layers[0].CurrentEvents[0].Type, ai::AIEvent::Investigate);
  EXPECT_TRUE(mate.object->activeSelf());
  // Extensions ran while the Wait held.
  EXPECT_GT(self.calls.moveTo, 0);
  EXPECT_EQ(self.calls.moveTarget, Vector3(0, 0, 9));
  EXPECT_GT(self.calls.aim, 0);
  EXPECT_GT(self.calls.crouch, 0);
  EXPECT_GT(self.calls.equip, 0);  // the fire extension asks for the gun first
  EXPECT_EQ(self.calls.block, 0);  // no melee part: the block extension does nothing
  // The freeze: once it ran, the lower layer ("Checks", ticking every frame) moves no more.
  size_t freezeLine = 0, lastCheck = 0;
  for (size_t i = 0; i < gLines.size(); ++i) {
    if (gLines[i].find("\"to\":\"FreezeAboveLayers#") != std::string::npos) freezeLine = i;
    if (gLines[i].find("\"layer\":\"Checks\"") != std::string::npos) lastCheck = i;
  }
  ASSERT_GT(freezeLine, 0u);
  EXPECT_LT(lastCheck, freezeLine) << trace;
  EXPECT_GT(lastCheck, 20u);  // it ticked until then
}

}  // namespace
}  // namespace redoubt::app

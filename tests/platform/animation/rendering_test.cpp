// Renderer stand-ins: materials with colours and keywords, per-renderer copies, material swaps,
// line renderer points; and the legacy clip player.

#include "animation_fixture.h"

namespace redoubt::testing {
namespace {

using RenderingTest = AnimationTest;

// A missing colour reads as clear, while EnemySkin's stored black is opaque, so the two stay
// distinguishable. HasProperty gives the direct answer.
TEST_F(RenderingTest, MaterialColoursAndKeywords) {
  auto skin = Materials::Find("EnemySkin");
  ASSERT_NE(skin, nullptr);
  EXPECT_TRUE(skin->HasProperty("_EmissionColor"));
  EXPECT_EQ(skin->GetColor("_EmissionColor"), Color(0, 0, 0, 1));
  EXPECT_FALSE(skin->HasProperty("_Glow"));
  EXPECT_EQ(skin->GetColor("_Glow"), Color::clear());
  auto gear = Materials::Find("EnemyGear");
  EXPECT_FALSE(gear->HasProperty("_EmissionColor"));
  EXPECT_TRUE(gear->IsKeywordEnabled("_NORMALMAP"));

  Material m("Flash");
  m.SetColor("_EmissionColor", Color(1, 0.5f, 0, 1));
  // Setting a colour again replaces its entry instead of adding one.
  m.SetColor("_EmissionColor", Color(1, 1, 1, 1));
  EXPECT_EQ(m.colors().size(), 1u);
  EXPECT_EQ(m.GetColor("_EmissionColor"), Color::white());
  m.EnableKeyword("_EMISSION");
  // Keywords behave as a set and are not counted, so a single disable is enough after two enables.
  m.EnableKeyword("_EMISSION");
  EXPECT_EQ(m.shaderKeywords().size(), 1u);
  m.DisableKeyword("_EMISSION");
  EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));

  LogCapture log;
  EXPECT_EQ(Materials::Find("Chrome"), nullptr);
  // The second miss returns null again but logs nothing, so a lookup repeated each frame would not
  // flood the log.
  EXPECT_EQ(Materials::Find("Chrome"), nullptr);
  EXPECT_EQ(log.lines().size(), 1u);
}

// Renderers start out sharing the asset's material and get private copies on first access through
// materials() or material(). Changes made to the copies must reach neither the other renderers nor
// the asset.
TEST_F(RenderingTest, EachRendererFlashesItsOwnCopies) {
  WriteContent("scenes/Squad.json", R"({"objects": [
    {"name": "A", "components": [{"type": "SkinnedMeshRenderer", "fields": {"materials": ["EnemySkin", "EnemyGear"]}}]},
    {"name": "B", "components": [{"type": "SkinnedMeshRenderer", "fields": {"materials": ["EnemySkin"]}}]},
    {"name": "C", "components": [{"type": "MeshRenderer", "fields": {"materials": ["Gold"]}}]}]})");
  LogCapture log;
  SceneManager::LoadSceneImmediate("Squad");
  // Gold is not a known material. The error gives the full path down to the list index, and the
  // rest of the scene still loads.
  EXPECT_TRUE(log.Contains("objects[2].components[0].MeshRenderer.materials[0]", LogLevel::Error));
  // Asking for the base type finds the SkinnedMeshRenderer on the object.
  auto* a = GameObject::Find("A")->GetComponent<Renderer>();
  auto* b = GameObject::Find("B")->GetComponent<SkinnedMeshRenderer>();
  ASSERT_EQ(a->sharedMaterial(), b->sharedMaterial()) << "the scene assigns the shared asset";

  const auto& own = a->materials();
  ASSERT_EQ(own.size(), 2u);
  EXPECT_EQ(own[0]->name(), "EnemySkin (Instance)");
  own[0]->EnableKeyword("_EMISSION");
  own[0]->SetColor("_EmissionColor", Color::white());
  EXPECT_EQ(a->materials()[0], own[0]) << "copies are made once";
  EXPECT_EQ(b->sharedMaterial()->GetColor("_EmissionColor"), Color(0, 0, 0, 1)) << "B is untouched";
  EXPECT_FALSE(Materials::Find("EnemySkin")->IsKeywordEnabled("_EMISSION")) << "and so is the asset";

  // A skin swap puts the asset in place; the next materials() copies it in turn.
  b->SetMaterial(Materials::Find("EnemySkinDesert"));
  EXPECT_EQ(b->sharedMaterial(), Materials::Find("EnemySkinDesert").get());
  // material() makes the copy here, so the red goes into B's own instance and the desert asset
  // keeps its colour.
  b->material()->SetColor("_Color", Color::red());
  EXPECT_NE(Materials::Find("EnemySkinDesert")->color(), Color::red());

  // A already holds altered copies by now. The new object must not inherit them; it refers to the
  // asset again.
  GameObject* copy = Instantiate(a->gameObject());
  auto* c = copy->GetComponent<Renderer>();
  EXPECT_EQ(c->sharedMaterial(), Materials::Find("EnemySkin").get()) << "a copy starts from the asset";
}

// Valid indices run from 0 to the count minus one. Bad indices and negative counts are absorbed
// with a defined result.
TEST_F(RenderingTest, LineRendererPoints) {
  GameObject* go = GameObject::Create("Path");
  auto* line = go->AddComponent<LineRenderer>();
  line->startWidth = line->endWidth = 0.1f;
  line->SetPositionCount(0);
  EXPECT_EQ(line->positionCount(), 0);
  const std::vector<Vector3> corners{{0, 0, 0}, {1, 0, 2}, {3, 0, 2}};
  // SetPositions sets the count as well, from 0 to 3 here, with no earlier call to make room.
  line->SetPositions(corners);
  EXPECT_EQ(line->positionCount(), 3);
  line->SetPosition(0, {0, 0, -1});
  EXPECT_EQ(line->GetPosition(0), Vector3(0, 0, -1));
  Vector3 out[2];
  // The buffer holds two of the three points, so two are written and the return value gives the
  // number copied.
  EXPECT_EQ(line->GetPositions(out, 2), 2);
  EXPECT_EQ(out[1], Vector3(1, 0, 2));
  LogCapture log;
  // With three points, index 3 is the first one past the end: the write is dropped without growing
  // the line, and the read below gives a zero vector.
  line->SetPosition(3, {9, 9, 9});
  EXPECT_EQ(line->positionCount(), 3);
  EXPECT_EQ(line->GetPosition(3), Vector3());
  EXPECT_TRUE(log.Contains("out of range", LogLevel::Warning));
  line->SetPositionCount(-4);
  EXPECT_EQ(line->positionCount(), 0);
  // Writing the field by name replaces the whole list, so the emptied line has one point again.
  ASSERT_TRUE(WriteField(line, "positions", VariantList{Vector3(1, 2, 3)}));
  EXPECT_EQ(line->GetPosition(0), Vector3(1, 2, 3));
  EXPECT_NE(go->GetComponent<Renderer>(), nullptr) << "a line renderer is a renderer";
}

// The three clips cover the wrap modes: Loop starts over, ClampForever holds the last moment and
// still counts as playing, Once stops.
TEST_F(RenderingTest, LegacyClipsPlayOneAtATime) {
  GameObject* go = GameObject::Create("Drum");
  auto* anim = go->AddComponent<Animation>();
  anim->clips = {{"Idle", 1.0f, WrapMode::Loop}, {"Death", 0.5f, WrapMode::ClampForever}, {"Hit", 0.2f, WrapMode::Once}};
  EXPECT_TRUE(anim->Play("Idle"));
  Frames(30);
  EXPECT_TRUE(anim->Play("Idle")) << "asking again keeps it going";
  EXPECT_NEAR(anim->time(), 0.5f, 1e-4f);
  // 30 and 45 frames make 1.25 s, which wraps to 0.25 in the 1 s clip. Had the second Play
  // restarted it, the time would be 0.75.
  Frames(45);
  EXPECT_TRUE(anim->IsPlaying("Idle"));
  EXPECT_NEAR(anim->time(), 0.25f, 1e-3f) << "a looping clip wraps";
  anim->Play("Death");
  // One second is twice the clip's length, so the time must stay at 0.5 and not run on.
  Frames(60);
  EXPECT_TRUE(anim->IsPlaying("Death")) << "a clamped clip holds its end";
  EXPECT_FLOAT_EQ(anim->time(), 0.5f);
  anim->Play("Hit");
  // 0.2 s is 12 frames; the thirteenth makes sure the end has been passed.
  Frames(13);
  EXPECT_FALSE(anim->isPlaying()) << "a Once clip stops at its end";
  LogCapture log;
  EXPECT_FALSE(anim->Play("Explode"));
  EXPECT_FALSE(anim->Play("Explode"));
  EXPECT_EQ(log.lines().size(), 1u);

  auto* fromAsset = GameObject::Create("Case")->AddComponent<Animation>();
  // No clips are listed on this component, so both the count and the playable names come from the
  // controller.
  fromAsset->controller = RuntimeAnimatorController::Load("briefcase");
  EXPECT_EQ(fromAsset->GetClipCount(), 2);
  EXPECT_TRUE(fromAsset->Play("Opencase"));
  // Stopping a clip by name does nothing to a different clip that is playing; the call without a
  // name stops whatever is.
  fromAsset->Stop("Closed");
  EXPECT_TRUE(fromAsset->isPlaying());
  fromAsset->Stop();
  EXPECT_FALSE(fromAsset->isPlaying());
}

}  // namespace
}  // namespace redoubt::testing

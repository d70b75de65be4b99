// Tweens on UI objects, by shortcut and authored in a scene.

#include "platform/engine/engine_fixture.h"
#include "platform/tween/ui_shortcuts.h"

namespace redoubt::testing {
namespace {

using UiTweens = EngineTest;

// Starts several UI tweens side by side on an image, a canvas group and a RectTransform, then
// checks their values midway, at the end and after the owner is destroyed. The authored test
// reaches the same fade and fill through scene JSON, where they play without a call.
TEST_F(UiTweens, FadesFillsAndMovesStayInRangeAndStopWithTheirObject) {
  GameObject* go = GameObject::Create("Badge");
  go->AddComponent<RectTransform>();
  auto* image = go->AddComponent<Image>();
  auto* group = GameObject::Create("Panel")->AddComponent<CanvasGroup>();
  Tweens::Fade(image, 0.0f, 0.5f).SetEase(Ease::Linear);
  Tweens::Fill(image, 0.25f, 0.5f);
  Tweens::Fade(group, 0.0f, 0.5f).SetEase(Ease::OutBack);  // overshoots below 0: clamped
  Tweens::AnchorPos(go->GetComponent<RectTransform>(), {100, -40}, 0.5f);
  // 15 frames are 0.25 s, half of the 0.5 s linear fade, so alpha is near 0.5.
  Frames(15);
  EXPECT_NEAR(image->color.a, 0.5f, 0.02f);
  Frames(30);
  EXPECT_FLOAT_EQ(image->color.a, 0.0f);
  EXPECT_FLOAT_EQ(image->fillAmount, 0.25f);
  EXPECT_GE(static_cast<float>(group->alpha), 0.0f);
  EXPECT_EQ(go->GetComponent<RectTransform>()->anchoredPosition(), Vector2(100, -40));

  // This fade lasts 1 s and the 90 frames below 1.5 s, so it would still be writing had the
  // destruction not stopped it.
  Tweens::Fade(image, 1.0f, 1.0f);
  Object::Destroy(go);
  Frames(90);  // the tween must not touch the destroyed image
}

TEST_F(UiTweens, AuthoredFadeAndFillOnAnImage) {
  WriteContent("scenes/Hud.json", R"({"objects": [{"name": "Bar", "components": [
    {"type": "RectTransform"}, {"type": "Image", "fields": {"fillAmount": 1}},
    {"type": "TweenAnimations", "fields": {"animations": [
      {"type": "Fill", "endFloat": 0, "duration": 0.25, "ease": "Linear"},
      {"type": "Fade", "endFloat": 0.5, "duration": 0.25}]}}]}]})");
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("Hud"));
  auto* image = GameObject::Find("Bar")->GetComponent<Image>();
  Frames(30);
  EXPECT_FLOAT_EQ(image->fillAmount, 0.0f);
  EXPECT_FLOAT_EQ(image->color.a, 0.5f);
}

}  // namespace
}  // namespace redoubt::testing

// The full-screen fader: the wait, the linear fade in scaled time, the hide at the end, and the
// wait that a variant with an argument leaves for the fades after it.

#include "session/fader.h"
#include "session/session_fixture.h"

namespace redoubt::testing {
namespace {

// The fixture drives one Fader against an Image on a separate object, both built by SetUp and kept
// as raw pointers for the test body. The image starts opaque and inactive, so a test can see the
// fader both show and hide it. A test starts a fade, advances the world with RunFor or Frames,
// then reads Alpha(), the object's active state and currentFade. Run times end a little before or
// after a boundary, because a fade only moves once per frame.
class FaderTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    imageObject = GameObject::Create("FadeImage");
    image = imageObject->AddComponent<Image>();
    image->color = Color(0, 0, 0, 1);
    imageObject->SetActive(false);
    fader = GameObject::Create("Fader")->AddComponent<Fader>();
    fader->targetImage = image;
  }
  float Alpha() const { return image->color.a; }

  GameObject* imageObject = nullptr;
  Image* image = nullptr;
  Fader* fader = nullptr;
};

TEST_F(FaderTest, AFadeWaitsMovesLinearlyThenHidesTheImage) {
  fader->FadeToLow(0.5f);
  EXPECT_TRUE(imageObject->activeSelf()) << "shown at once";
  EXPECT_TRUE(fader->currentFade.IsRunning());
  RunFor(0.45f);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f) << "still waiting";
  // One second has now passed: 0.5 s of wait and 0.5 s of fade, so the alpha is 1.0 + (0.2 - 1.0)
  // * 0.5 = 0.6. The tolerance of 0.03 is worth about 0.04 s of fading and absorbs frame rounding.
  RunFor(0.55f);  // about halfway through the one-second fade
  EXPECT_NEAR(Alpha(), 0.6f, 0.03f);
  EXPECT_EQ(image->color.r, 0.0f) << "only the alpha moves";
  RunFor(0.55f);
  EXPECT_FLOAT_EQ(Alpha(), 0.2f) << "exactly the low alpha";
  EXPECT_FALSE(imageObject->activeSelf()) << "hidden at the end";
  EXPECT_FALSE(fader->currentFade.IsRunning());
}

TEST_F(FaderTest, TheWaitOfOneFadeAppliesToTheFadesAfterIt) {
  fader->FadeToLow(0.5f);
  RunFor(2);
  ASSERT_FLOAT_EQ(Alpha(), 0.2f);
  fader->FadeToFull();
  EXPECT_TRUE(imageObject->activeSelf());
  // Without the remembered wait, 0.45 s of fading would already have raised the alpha from 0.2 to
  // about 0.56.
  RunFor(0.45f);
  EXPECT_FLOAT_EQ(Alpha(), 0.2f) << "waits 0.5 s as well";
  RunFor(1.2f);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  EXPECT_FALSE(imageObject->activeSelf()) << "hidden after a fade to full opacity too";
}

TEST_F(FaderTest, ANewFadeStopsTheRunningOneAndStartsFromWhereItWas) {
  fader->FadeToLow();
  RunFor(0.5f);
  const float reached = Alpha();
  // Guards the test's premise: the first fade must have moved clearly away from 1.0, or starting
  // from the reached alpha would look the same as starting from full.
  ASSERT_LT(reached, 0.75f);
  fader->FadeToFull();
  Frames(1);
  EXPECT_NEAR(Alpha(), reached, 0.001f) << "the new fade's first frame is its start";
  RunFor(0.5f);
  EXPECT_GT(Alpha(), reached) << "only the new fade moves it";
  RunFor(0.6f);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
}

TEST_F(FaderTest, FadesHoldWhilePausedAndAZeroDurationJumps) {
  fader->fadeDuration = 0;
  fader->lowAlpha = 0.4f;
  Time::SetTimeScale(0);
  fader->FadeToLow(0.3f);
  RunFor(1);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f) << "the wait is scaled";
  EXPECT_TRUE(imageObject->activeSelf());
  Time::SetTimeScale(1);
  // This run outlasts the 0.3 s wait, and with no duration the alpha must land on lowAlpha without
  // passing through values in between.
  RunFor(0.4f);
  EXPECT_FLOAT_EQ(Alpha(), 0.4f);
  EXPECT_FALSE(imageObject->activeSelf());
}

TEST_F(FaderTest, AFaderOnItsOwnImageFadesAgainAfterHidingItself) {
  GameObject* go = GameObject::Create("SelfFading");
  auto* own = go->AddComponent<Image>();
  auto* f = go->AddComponent<Fader>();
  f->targetImage = own;
  f->fadeDuration = 0.2f;
  f->FadeToLow();
  RunFor(0.5f);
  ASSERT_FALSE(go->activeSelf());
  // The fader sits on the object it has just hidden, so the next fade has to start from an
  // inactive object, and must do so without logging anything.
  LogCapture log;
  f->FadeToFull();
  EXPECT_TRUE(f->currentFade.IsRunning());
  RunFor(0.5f);
  EXPECT_FLOAT_EQ(own->color.a, 1.0f);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(FaderTest, WithoutAnImageNothingFadesAndTheSceneIsTold) {
  fader->targetImage = nullptr;
  LogCapture log;
  fader->FadeToLow();
  EXPECT_FALSE(fader->currentFade.IsRunning());
  EXPECT_TRUE(log.Contains("no target image", LogLevel::Warning));

  fader->targetImage = image;
  fader->FadeToLow();
  Object::Destroy(imageObject);  // gone in the middle of the fade
  RunFor(1.5f);
  EXPECT_FALSE(fader->currentFade.IsRunning());
}

TEST_F(FaderTest, TheInstanceIsTheLastFaderCreated) {
  EXPECT_EQ(Fader::instance.get(), fader);
  auto* second = GameObject::Create("Fader2")->AddComponent<Fader>();
  EXPECT_EQ(Fader::instance.get(), second);
  Object::Destroy(second->gameObject());
  Frames(1);
  // The first fader still exists here, yet instance becomes null and does not fall back to it.
  EXPECT_EQ(Fader::instance.get(), nullptr) << "a destroyed fader is no instance";
}

TEST_F(FaderTest, TheOverlaySceneFadesToLowHalfASecondAfterItOpens) {
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("Test_Session_Overlay"));
  GameObject* fadeImage = Fader::instance->targetImage->gameObject();
  Frames(2);
  EXPECT_TRUE(fadeImage->activeSelf());
  EXPECT_FLOAT_EQ(Fader::instance->targetImage->color.a, 1.0f);
  RunFor(2);
  EXPECT_FLOAT_EQ(Fader::instance->targetImage->color.a, 0.2f);
  EXPECT_FALSE(fadeImage->activeSelf());
}

}  // namespace
}  // namespace redoubt::testing

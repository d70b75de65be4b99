// ShowMrec: shown when enabled unless gated off by its remote switch, hidden when disabled.

#include "monetisation/fake_services.h"
#include "monetisation/ordo_remote_config.h"
#include "monetisation/show_mrec.h"
#include "platform/engine/engine_fixture.h"

namespace redoubt::testing {
namespace {

class ShowMrecTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ads = MakeCurrentAdController();
  }
  /// A ShowMrec on an inactive object, so that its fields are set before it is first enabled.
  ShowMrec* Make(bool useRC, const char* placement) {
    GameObject* go = GameObject::Create("MrecPanel");
    go->SetActive(false);
    auto* mrec = go->AddComponent<ShowMrec>();
    mrec->useRC = useRC;
    mrec->placement = placement;
    return mrec;
  }
  FakeAdController* ads = nullptr;
};

TEST_F(ShowMrecTest, ShowsWhenEnabledAndHidesWhenDisabled) {
  struct Case {
    bool useRC;
    const char* placement;
    bool switchOn;  // OrdoRemoteConfig::Mrec_location
    bool shown;
  };
  const Case cases[] = {
      {false, "Mrec_location", true, true},
      {false, "Mrec_location", false, true},   // not gated: the switch does not matter
      {false, "Mrec_custom", true, true},      // any placement when not gated
      {true, "Mrec_location", true, true},
      {true, "Mrec_location", false, false},   // gated off
      {true, "Mrec_custom", true, false},      // not a switch name: gated off
  };
  for (const Case& c : cases) {
    OrdoRemoteConfig::Mrec_location = c.switchOn;
    ads->calls.clear();
    ShowMrec* mrec = Make(c.useRC, c.placement);
    mrec->gameObject()->SetActive(true);
    std::vector<std::string> expected;
    if (c.shown) expected.push_back(std::string("ShowBannerAd(NATIVE,") + c.placement + ")");
    EXPECT_EQ(ads->calls, expected) << c.placement << " useRC " << c.useRC << " switch " << c.switchOn;

    ads->calls.clear();
    mrec->SetEnabled(false);
    EXPECT_EQ(ads->calls, std::vector<std::string>{"HideBannerAd(NATIVE)"}) << "hidden even when never shown";
    Object::DestroyImmediate(mrec->gameObject());
  }
}

TEST_F(ShowMrecTest, DeactivatingTheObjectHidesAndReactivatingShowsAgain) {
  ShowMrec* mrec = Make(true, "Mrec_gotohom");
  mrec->gameObject()->SetActive(true);
  mrec->gameObject()->SetActive(false);
  mrec->gameObject()->SetActive(true);
  EXPECT_EQ(ads->calls, (std::vector<std::string>{"ShowBannerAd(NATIVE,Mrec_gotohom)", "HideBannerAd(NATIVE)",
                                                  "ShowBannerAd(NATIVE,Mrec_gotohom)"}));
}

TEST_F(ShowMrecTest, FieldsComeFromTheScene) {
  DontDestroyOnLoad(ads->gameObject());  // as the real controller does
  ASSERT_TRUE(SceneManager::LoadSceneFromText(
      R"({"objects": [{"name": "Map", "components": [
            {"type": "ShowMrec", "fields": {"useRC": true, "placement": "Mrec_location"}}]}]})",
      "mrec.json"));
  EXPECT_EQ(ads->calls, std::vector<std::string>{"ShowBannerAd(NATIVE,Mrec_location)"});
}

}  // namespace
}  // namespace redoubt::testing

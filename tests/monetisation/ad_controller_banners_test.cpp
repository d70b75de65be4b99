// The banner and the MREC: how the banner is set up, its show on the first load, the requests that
// do nothing, the MREC's placement on the screen, and what the hub is told.

#include "monetisation/ad_controller_fixture.h"
#include "monetisation/ads_manager.h"

namespace redoubt::testing {
namespace {

using AdBanners = AdControllerTest;
using sdk::AdFormat;

TEST_F(AdBanners, TheBannerIsSetUpFromTheControllersFields) {
  const struct {
    bool smart, adaptive, background;
    float width;
    const char* extras;
    float alpha;
  } cases[] = {{false, false, false, 320, "", 0}, {true, true, true, 1280, "adaptive_banner=true;", 1}};
  for (auto k : cases) {
    Fresh(settings);
    ReadyController([&](AdController& c) {
      c.isSmartBanner = k.smart;
      c.isAdaptiveBanner = k.adaptive;
      c.shouldHaveBannerBg = k.background;
      c.bannerPosition = sdk::AdViewPosition::TopCenter;
    });
    const sdk::AdViewState* v = sdk::AdSdk::View(Unit(AdFormat::Banner));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->width, k.width);
    EXPECT_EQ(v->extraParameters, k.extras);
    EXPECT_EQ(v->background.a, k.alpha);
    EXPECT_EQ(v->anchor, sdk::AdViewPosition::TopCenter);
    EXPECT_EQ(v->placement, "Banner");
    EXPECT_FALSE(v->loading || v->loaded || v->visible);  // not loaded until asked
  }
}

TEST_F(AdBanners, TheFirstLoadShowsTheBannerOnceAndLaterLoadsDoNotBringItBack) {
  Network([](sdk::AdSettings& s) { s.refreshSeconds = 5; });
  AdController* c = ReadyController([](AdController& c) { c.showBannerOnIntialization = true; });
  const sdk::AdViewState* v = sdk::AdSdk::View(Unit(AdFormat::Banner));
  EXPECT_TRUE(v->visible);
  EXPECT_EQ(v->placement, "BannerOnStart");
  EXPECT_FALSE(c->showBannerOnIntialization);
  AdsManager::HideBanner();
  EXPECT_FALSE(c->isBannerAdShowing);
  c->LoadBanner();
  Run(1);
  EXPECT_TRUE(c->isBannerAdShowing);  // loaded: meant to be visible again …
  EXPECT_FALSE(v->visible);           // … but nothing shows it
  // A visible banner refreshes, and each ad on screen pays.
  auto* hub = GameObject::Create("Hub")->AddComponent<FakeAdReports>();
  AdReportService::SetCurrent(hub);
  AdsManager::ShowBanner();
  Run(6);
  EXPECT_EQ(hub->reports,
            (std::vector<std::string>{"PaidAdAnalytics(Banner)", "AdAnalysis(BANNER)", "PaidAdAnalytics(Banner)"}));
}

TEST_F(AdBanners, RequestsThatDoNothing) {
  AdController* c = ReadyController();
  AdsManager::ShowBanner();
  Run(1);
  const sdk::AdViewState* banner = sdk::AdSdk::View(Unit(AdFormat::Banner));
  ASSERT_TRUE(banner->visible);
  // The ignored type leaves both views alone, to show or to hide.
  c->ShowBannerAd(BannerAdTypes::IDLE_NATIVE, "Idle");
  c->HideBannerAd(BannerAdTypes::IDLE_NATIVE);
  Run(1);
  EXPECT_TRUE(banner->visible);
  EXPECT_FALSE(sdk::AdSdk::View(Unit(AdFormat::MRec))->visible);
  // With the master switch off nothing shows, but hiding still works.
  c->useBannerAd = false;
  c->ShowBannerAd(BannerAdTypes::NATIVE, "Mrec_location");
  Run(1);
  EXPECT_FALSE(sdk::AdSdk::View(Unit(AdFormat::MRec))->visible);
  c->DestroyBannerAd(BannerAdTypes::ADAPTIVE);
  EXPECT_FALSE(banner->visible);
  EXPECT_NE(sdk::AdSdk::View(Unit(AdFormat::Banner)), nullptr);  // hidden, not destroyed
}

TEST_F(AdBanners, TheMRecShowsAtItsPlacementAndItsCustomPosition) {
  // 1280 x 720 screen at 320 dpi: density 2; banner not yet laid out, so its height counts as 60.
  const struct {
    AdController::CustomMrecPos pos;
    bool bannerOffset;
    float x, y;
  } cases[] = {
      {AdController::CustomMrecPos::Bottom, false, (1280 - 600) * 0.5f / 2, (720 - 500) / 2.0f - 70},
      {AdController::CustomMrecPos::Bottom, true, (1280 - 600) * 0.5f / 2, (720 - 500) / 2.0f - 1.3f * 60},
      {AdController::CustomMrecPos::Top, false, (1280 - 600) * 0.5f / 2, 70},
  };
  for (auto k : cases) {
    sdk::AdSettings s = TestSettings();
    s.adUnits[static_cast<size_t>(AdFormat::Banner)].clear();
    Fresh(s);
    AdController* c = ReadyController([&](AdController& c) {
      c.customMrecPosition = true;
      c.MrecPosition = k.pos;
      c.useBannerHeightForMrecOffset = k.bannerOffset;
    });
    const sdk::AdViewState* v = sdk::AdSdk::View(Unit(AdFormat::MRec));
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->customPosition);
    EXPECT_NEAR(v->position.x, k.x, 1e-3);
    EXPECT_NEAR(v->position.y, k.y, 1e-3);
    EXPECT_TRUE(c->isMRECBannerAdShowing);  // loaded on creation
    AdsManager::ShowMrec("Mrec_location");
    EXPECT_FALSE(c->isMRECBannerAdShowing);
    EXPECT_TRUE(v->visible);
    EXPECT_EQ(v->placement, "Mrec_location");
    AdsManager::HideMrec();
    EXPECT_FALSE(v->visible);
  }
}

TEST_F(AdBanners, TheRatePromptHidesTheMRecWhileItMayBeOffered) {
  AdController* c = ReadyController();
  int dialogs = 0;
  AdController::reviewDialogMethod.Add([&] { ++dialogs; });
  for (int rateKey : {1, 0}) {
    PlayerPrefs::SetInt("RATE_KEY", rateKey);
    c->ShowBannerAd(BannerAdTypes::NATIVE, "Mrec_gotohom");
    c->PromptRateMenu(3);
    EXPECT_EQ(sdk::AdSdk::View(Unit(AdFormat::MRec))->visible, rateKey == 0);
    c->HideMRec();
  }
  EXPECT_EQ(dialogs, 1);
}

}  // namespace
}  // namespace redoubt::testing

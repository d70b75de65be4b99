// What the stand-in network's ads look like in the pictures: the space each takes, marked as an ad,
// at the size and place the controller asked for, over the game's UI; the placements named only
// with the debug overlay.

#include <cmath>
#include <functional>

#include "monetisation/ad_controller_fixture.h"
#include "monetisation/ads_manager.h"
#include "platform/engine/io/device.h"
#include "platform/engine/io/ui.h"
#include "platform/render/frame_renderer.h"

namespace redoubt::testing {
namespace {

using AdPictures = AdControllerTest;
using sdk::AdFormat;

// An ad area is a light grey (hatched); the world view's floor and background are dark.
bool IsAdArea(uint32_t p) { return ((p >> 16) & 0xFF) > 170 && ((p >> 8) & 0xFF) > 170 && (p & 0xFF) > 170; }

// Pixels of the caption's text colour for the placements, pale blue, in the upper-right corner.
int PlacementInk(const render::FrameRenderer& r) {
  int n = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = r.width() - 300; x < r.width(); ++x) {
      const uint32_t p = r.PixelAt(x, y);
      const int red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
      n += blue > 170 && std::abs(red - 191) < 40 && std::abs(green - 204) < 40;
    }
  return n;
}

TEST_F(AdPictures, TheBannerTakesItsSpaceMarkedAsAnAd) {
  ReadyController([](AdController& c) { c.bannerPosition = sdk::AdViewPosition::BottomCenter; });
  AdsManager::ShowBanner();
  Run(1);
  ASSERT_TRUE(sdk::AdSdk::View(Unit(AdFormat::Banner))->visible);
  const Rect frame = sdk::AdSdk::GetBannerLayout(Unit(AdFormat::Banner));
  const float k = sdk::AdSdk::ScreenDensity();  // the picture is the screen's size
  const int x0 = static_cast<int>(frame.x * k), y0 = static_cast<int>(frame.y * k);
  const int x1 = static_cast<int>((frame.x + frame.width) * k), y1 = static_cast<int>((frame.y + frame.height) * k);

  render::FrameRenderer plain;
  plain.Draw();
  ASSERT_EQ(plain.width(), Screen::width());
  EXPECT_TRUE(IsAdArea(plain.PixelAt(x0 + 60, y1 - 8)));
  EXPECT_TRUE(IsAdArea(plain.PixelAt(x1 - 20, y1 - 8)));
  EXPECT_FALSE(IsAdArea(plain.PixelAt(x0 + 60, y0 - 4))) << "nothing above its top";
  EXPECT_FALSE(IsAdArea(plain.PixelAt(x0 - 4, y1 - 8))) << "nothing left of it";
  EXPECT_EQ(PlacementInk(plain), 0) << "no placement named without the overlay";

  render::RenderSettings debug;
  debug.debugOverlay = true;
  render::FrameRenderer overlay(debug);
  overlay.Draw();
  EXPECT_GT(PlacementInk(overlay), 20) << "\"banner: Banner\" with it";
}

// The MREC (300 × 250) where its anchor puts it: in the middle, or against the left edge.
TEST_F(AdPictures, TheMrecLiesAtItsAnchor) {
  const float k = 320.0f / 160;  // the test screen's density
  struct Case {
    sdk::AdViewPosition anchor;
    float x, y;  // its upper-left corner, density-independent units from the upper-left
  } cases[] = {{sdk::AdViewPosition::Centered, (1280 / k - 300) / 2, (720 / k - 250) / 2},
               {sdk::AdViewPosition::CenterLeft, 0, (720 / k - 250) / 2},
               {sdk::AdViewPosition::BottomRight, 1280 / k - 300, 720 / k - 250}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    Fresh(settings);
    AdController* ads = ReadyController([&](AdController& a) { a.NativeBannerPos = c.anchor; });
    ads->ShowBannerAd(BannerAdTypes::NATIVE, "Mrec_location");
    Run(1);
    ASSERT_TRUE(sdk::AdSdk::View(Unit(AdFormat::MRec))->visible);
    render::FrameRenderer r;
    r.Draw();
    const int x0 = static_cast<int>(c.x * k), y0 = static_cast<int>(c.y * k);
    EXPECT_TRUE(IsAdArea(r.PixelAt(x0 + 80, y0 + 470))) << "inside, near its lower-left corner";
    EXPECT_TRUE(IsAdArea(r.PixelAt(x0 + 590, y0 + 470))) << "inside, near its lower-right corner";
    EXPECT_FALSE(IsAdArea(r.PixelAt(x0 + 80, y0 + 505))) << "below it";
    if (x0 > 0) {
      EXPECT_FALSE(IsAdArea(r.PixelAt(x0 - 6, y0 + 470))) << "left of it";
    }
  }
}

TEST_F(AdPictures, AFullScreenAdCoversTheGameAndItsUi) {
  AdController* c = ReadyController();
  // A panel of the game's UI across the middle of the screen.
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* panel = GameObject::Create("Panel", canvas->transform());
  panel->AddComponent<RectTransform>()->SetSizeDelta({600, 300});
  panel->AddComponent<Image>()->color = Color{0.1f, 0.1f, 0.6f, 1};
  Run(0.1f);
  c->ShowAd(AdType::INTERSTITIAL, "Inter_lvlcmplt", nullptr);
  ASSERT_TRUE(sdk::AdSdk::IsShowingFullScreenAd());
  render::FrameRenderer r;
  r.Draw();
  for (auto [x, y] : {std::pair{40, r.height() - 40}, std::pair{r.width() / 2 - 200, r.height() / 2 + 60}})
    EXPECT_TRUE(IsAdArea(r.PixelAt(x, y))) << x << ", " << y;
}

}  // namespace
}  // namespace redoubt::testing

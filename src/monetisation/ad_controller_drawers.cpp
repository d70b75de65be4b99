// What the ads put on the phone's screen, in the pictures (`--record`, `--window`): the full-screen
// ad that covers the game, and the banner and MREC while they are visible, each as the marked space
// it takes. The stand-in network draws no ads of its own, so without this a recording would not
// show them. With the debug overlay a caption names the placements too.

#include <string>
#include <vector>

#include "monetisation/ad_controller.h"
#include "platform/engine/io/device.h"
#include "platform/render/world_drawers.h"
#include "platform/render/world_painter.h"
#include "platform/sdk/ads/ad_sdk.h"

namespace redoubt {
namespace {

constexpr Color kFullScreen{1.0f, 0.85f, 0.3f, 1};
constexpr Color kView{0.75f, 0.8f, 0.9f, 1};

std::string_view Spoken(std::string_view format) {
  if (format == "REWARDED") return "rewarded ad";
  if (format == "INTER") return "interstitial";
  if (format == "APPOPEN") return "app-open ad";
  return format;
}

// Where a banner or MREC lies on the phone's screen, in density-independent units from the upper-left
// corner: the banner as the network lays it out, the MREC (300 × 250) at its anchor or position.
Rect ViewFrame(const std::string& unit, const sdk::AdViewState& state, bool mrec) {
  if (!mrec) return sdk::AdSdk::GetBannerLayout(unit);
  constexpr float w = 300, h = 250;
  if (state.customPosition) return {state.position.x, state.position.y, w, h};
  const float density = sdk::AdSdk::ScreenDensity();
  const float screenW = Screen::width() / density, screenH = Screen::height() / density;
  using P = sdk::AdViewPosition;
  const P a = state.anchor;
  const bool left = a == P::TopLeft || a == P::CenterLeft || a == P::BottomLeft;
  const bool right = a == P::TopRight || a == P::CenterRight || a == P::BottomRight;
  const bool top = a == P::TopLeft || a == P::TopCenter || a == P::TopRight;
  const bool bottom = a == P::BottomLeft || a == P::BottomCenter || a == P::BottomRight;
  const float x = left ? 0 : right ? screenW - w : (screenW - w) * 0.5f;
  const float y = top ? 0 : bottom ? screenH - h : (screenH - h) * 0.5f;
  return {x, y, w, h};
}

// `reserveOnly`: before the captions, only marks where the ads will be.
void DrawAds(render::WorldPainter& p, bool reserveOnly) {
  if (!AdController::instance.get()) return;
  // The stand-in network shows no ads of its own: each one is drawn as the space it takes.
  const float density = sdk::AdSdk::ScreenDensity();
  const float toPicture = Screen::width() > 0 ? static_cast<float>(p.camera().width) / Screen::width() : 1.0f;
  const float toPictureY = Screen::height() > 0 ? static_cast<float>(p.camera().height) / Screen::height() : 1.0f;
  std::vector<std::string> texts;
  std::vector<Color> colors;
  const sdk::AdInfo* fullScreen = sdk::AdSdk::ShowingFullScreenAd();
  const struct {
    const std::string& unit;
    const char* name;
    bool mrec;
  } views[] = {{AdsIds::BannerAdUnitId(), "banner", false}, {AdsIds::MRECBannerAdUnitId(), "MREC", true}};
  for (auto& v : views) {
    const sdk::AdViewState* state = v.unit.empty() ? nullptr : sdk::AdSdk::View(v.unit);
    if (!state || !state->visible || !state->loaded) continue;
    const Rect frame = ViewFrame(v.unit, *state, v.mrec);
    const render::PixelBox box{frame.x * density * toPicture, frame.y * density * toPictureY,
                               frame.width * density * toPicture, frame.height * density * toPictureY};
    if (reserveOnly) p.Reserve(box);
    else if (!fullScreen) p.AdArea(box, v.mrec ? "MREC ad" : "banner ad");
    texts.push_back(std::string(v.name) + ": " + state->placement);
    colors.push_back(kView);
  }
  if (reserveOnly) return;
  if (fullScreen) {
    p.AdArea({0, 0, static_cast<float>(p.camera().width), static_cast<float>(p.camera().height)},
             std::string(Spoken(fullScreen->adFormat)));
    texts.insert(texts.begin(), "AD on screen: " + std::string(Spoken(fullScreen->adFormat)) + " at " + fullScreen->placement);
    colors.insert(colors.begin(), kFullScreen);
  }
  // Which placement asked for them is for developers.
  if (texts.empty() || !p.debugOverlay()) return;
  std::vector<render::CaptionLine> lines;
  for (size_t i = 0; i < texts.size(); ++i) lines.push_back({texts[i], colors[i]});
  p.Caption(render::Corner::TopRight, lines);
}

// Ads lie over the game's UI; the captions of the world view, drawn before it, keep clear of them.
[[maybe_unused]] const int adSpaceDrawer =
    render::WorldDrawers::Add([](render::WorldPainter& p) { DrawAds(p, true); }, render::DrawOrder::Captions - 10);
[[maybe_unused]] const int adDrawer =
    render::WorldDrawers::Add([](render::WorldPainter& p) { DrawAds(p, false); }, render::DrawOrder::Screen);

}  // namespace
}  // namespace redoubt

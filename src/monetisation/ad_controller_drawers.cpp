// What the ads put on the phone's screen, as a caption of the pictures (`--record`, `--window`):
// the full-screen ad that covers the game, and the banner and MREC while they are visible. The
// stand-in network draws no ads of its own, so without this a recording would not show them.

#include <string>
#include <vector>

#include "monetisation/ad_controller.h"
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

void DrawAds(render::WorldPainter& p) {
  if (!AdController::instance.get()) return;
  std::vector<std::string> texts;
  std::vector<Color> colors;
  if (const sdk::AdInfo* ad = sdk::AdSdk::ShowingFullScreenAd()) {
    texts.push_back("AD on screen: " + std::string(Spoken(ad->adFormat)) + " at " + ad->placement);
    colors.push_back(kFullScreen);
  }
  const struct {
    const std::string& unit;
    const char* name;
  } views[] = {{AdsIds::BannerAdUnitId(), "banner"}, {AdsIds::MRECBannerAdUnitId(), "MREC"}};
  for (auto& v : views) {
    const sdk::AdViewState* state = v.unit.empty() ? nullptr : sdk::AdSdk::View(v.unit);
    if (!state || !state->visible || !state->loaded) continue;
    texts.push_back(std::string(v.name) + ": " + state->placement);
    colors.push_back(kView);
  }
  if (texts.empty()) return;
  std::vector<render::CaptionLine> lines;
  for (size_t i = 0; i < texts.size(); ++i) lines.push_back({texts[i], colors[i]});
  p.Caption(render::Corner::TopRight, lines);
}

[[maybe_unused]] const int adDrawer = render::WorldDrawers::Add(DrawAds, render::DrawOrder::Captions);

}  // namespace
}  // namespace redoubt

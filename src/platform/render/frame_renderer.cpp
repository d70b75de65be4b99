/*
 * Draws one picture of the game into a cairo image in memory and hands out its pixels. The
 * constructor settles the size once and creates the image that later pictures reuse. Draw lays the
 * world, the UI and what covers the UI over one another in that order, then notes the frame
 * number, which DrawOnce compares to avoid drawing a frame twice. The pixel readers and WritePng
 * show what the last Draw left.
 */
#include "platform/render/frame_renderer.h"

#include <cairo.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/render/detail/passes.h"
#include "platform/render/png_file.h"

namespace redoubt::render {

struct FrameRenderer::Surface {
  cairo_surface_t* image = nullptr;
  cairo_t* cr = nullptr;
  ~Surface() {
    if (cr) cairo_destroy(cr);
    if (image) cairo_surface_destroy(image);
  }
};

namespace {

FramingSettings FramingOf(const RenderSettings& settings) {
  FramingSettings framing;
  framing.closest = settings.pixelsPerMetre > 0 ? settings.pixelsPerMetre : 24.0f;
  // Without frameFight both ends of the zoom range are the same number, so the framing has no room
  // to zoom out.
  framing.farthest = settings.frameFight ? settings.farthestPixelsPerMetre : framing.closest;
  return framing;
}

}  // namespace

FrameRenderer::FrameRenderer(const RenderSettings& settings)
    : surface_(std::make_unique<Surface>()), settings_(settings), framing_(FramingOf(settings)) {
  width_ = settings.width;
  height_ = settings.height;
  if (width_ <= 0 || height_ <= 0) detail::ScreenSize(width_, height_);
  // The screen facts are at most 16384 a side; keep a sane picture whatever the settings said.
  if (width_ <= 0 || height_ <= 0 || width_ > 16384 || height_ > 16384) {
    // One bad side replaces both: 20000 by 1000 becomes 1280 by 720, not 16384 by 1000.
    width_ = 1280;
    height_ = 720;
  }
  camera_.width = width_;
  camera_.height = height_;
  camera_.pixelsPerMetre = settings.pixelsPerMetre > 0 ? settings.pixelsPerMetre : 24.0f;
  surface_->image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
  surface_->cr = cairo_create(surface_->image);
}

FrameRenderer::~FrameRenderer() = default;

void FrameRenderer::Draw() {
  cairo_t* cr = surface_->cr;
  static std::vector<PixelBox> ui;
  ui.clear();
  if (settings_.drawUi) detail::UiBoxes(width_, height_, ui);
  cairo_save(cr);
  detail::DrawWorld(cr, settings_, framing_, camera_, ui);
  cairo_restore(cr);
  if (settings_.drawUi) {
    cairo_save(cr);
    detail::DrawUi(cr, width_, height_);
    cairo_restore(cr);
  }
  cairo_save(cr);
  detail::DrawOverUi(cr, settings_, camera_);
  cairo_restore(cr);
  // Cairo may hold drawing back, so it is flushed before pixels() lets others read the memory
  // directly.
  cairo_surface_flush(surface_->image);
  // Set even for a picture that broke off, so DrawOnce does not try the same frame again.
  drawnFrame_ = Time::frameCount();
  // A context in error (a drawer's degenerate path, an exhausted surface) ignores every later
  // drawing call: this picture stays as far as it got, the next one gets a fresh context.
  if (const cairo_status_t status = cairo_status(cr); status != CAIRO_STATUS_SUCCESS) {
    if (!reportedBrokenPicture_)
      EngineLog::Error(std::string("a picture could not be drawn completely: ") + cairo_status_to_string(status));
    reportedBrokenPicture_ = true;
    cairo_destroy(cr);
    surface_->cr = cairo_create(surface_->image);
  }
}

void FrameRenderer::DrawOnce() {
  if (drawnFrame_ != Time::frameCount()) Draw();
}

bool FrameRenderer::WritePng(const std::string& path, std::string* error) const {
  return WritePngFile(path, pixels(), width_, height_, stride(), error);
}

const uint8_t* FrameRenderer::pixels() const { return cairo_image_surface_get_data(surface_->image); }

int FrameRenderer::stride() const { return cairo_image_surface_get_stride(surface_->image); }

uint32_t FrameRenderer::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  uint32_t value;
  // With a stride of 5120, pixel (10, 2) starts at byte 2 * 5120 + 10 * 4 = 10280. Copying the
  // four bytes avoids reading a byte buffer through a uint32_t pointer.
  std::memcpy(&value, pixels() + static_cast<size_t>(y) * stride() + static_cast<size_t>(x) * 4, sizeof value);
  return value;
}

}  // namespace redoubt::render

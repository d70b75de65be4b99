// Recording: which frames become files, that the files are PNGs showing the picture, and what
// happens when the folder cannot be used.

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/render/frame_recorder.h"
#include "render_fixture.h"

namespace redoubt::testing {
namespace {

class Recorder : public RenderTest {
 protected:
  // Only composes the path; no test here creates the folder before calling Start.
  std::string Folder() const { return (root_ / "frames").string(); }
};

TEST_F(Recorder, WritesEveryNthFrameAsAPngOfThePicture) {
  WriteContent("scenes/Fixture.json", kRenderScene);
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("Fixture"));
  auto renderer = std::make_shared<render::FrameRenderer>();
  {
    // With an interval of 3, ten frames give pictures at 3, 6 and 9. The file name carries the
    // frame number, not a running count of files.
    render::FrameRecorder recorder(renderer, Folder(), 3);
    std::string error;
    ASSERT_TRUE(recorder.Start(&error)) << error;
    Frames(10);
    // Stop comes before the count and the folder are read, because pictures may still be with the
    // writers until then.
    recorder.Stop();
    EXPECT_EQ(recorder.written(), 3);
  }
  std::vector<std::string> names;
  for (auto& entry : std::filesystem::directory_iterator(Folder())) names.push_back(entry.path().filename().string());
  // A directory iterator gives no particular order, so the names are sorted before the comparison.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"frame_000003.png", "frame_000006.png", "frame_000009.png"}));

  // Read back with cairo: the size, and the low cover's colour at its place.
  cairo_surface_t* png = cairo_image_surface_create_from_png((root_ / "frames/frame_000009.png").c_str());
  // Cairo reports a failed load through the surface's status, not a null pointer, so this must
  // pass before the pixels are touched.
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), 1280);
  EXPECT_EQ(cairo_image_surface_get_height(png), 720);
  // The recorder draws with this same renderer, so its camera maps the middle of the low cover to
  // the pixel to read.
  const Vector2 at = renderer->camera().ToPixels(Vector3{-4, 0, 2});
  const int px = static_cast<int>(at.x), py = static_cast<int>(at.y);
  uint32_t p;
  // Rows are stride bytes apart, which may be more than width * 4. Copying the four bytes gives a
  // native 32-bit value with alpha in the top byte.
  std::memcpy(&p, cairo_image_surface_get_data(png) + py * cairo_image_surface_get_stride(png) + px * 4, 4);
  EXPECT_TRUE(Near(p, render::ViewColors::LowCover)) << Hex(p);
  EXPECT_EQ(p >> 24, 0xFFu) << "opaque";
  cairo_surface_destroy(png);
}

TEST_F(Recorder, AStoppedRecorderWritesNoMore) {
  auto renderer = std::make_shared<render::FrameRenderer>();
  render::FrameRecorder recorder(renderer, Folder(), 1);
  ASSERT_TRUE(recorder.Start());
  Frames(2);
  recorder.Stop();
  Frames(3);
  EXPECT_EQ(recorder.written(), 2);
  // The default-constructed iterator is the end, so this counts the files on disk independently of
  // the recorder's own counter.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder()), {}), 2);
}

// A picture every frame outruns the writers (a picture draws in about a millisecond and packs in
// several): none is lost or broken whether a writer or the game's own thread wrote it.
TEST_F(Recorder, PicturesFasterThanTheWritersAreAllWrittenWhole) {
  WriteContent("scenes/Fixture.json", kRenderScene);
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("Fixture"));
  auto renderer = std::make_shared<render::FrameRenderer>();
  render::FrameRecorder recorder(renderer, Folder(), 1);
  ASSERT_TRUE(recorder.Start());
  Frames(40);
  recorder.Stop();
  EXPECT_EQ(recorder.written(), 40);
  int whole = 0;
  for (auto& entry : std::filesystem::directory_iterator(Folder())) {
    cairo_surface_t* png = cairo_image_surface_create_from_png(entry.path().c_str());
    // Adds 1 only for a file that loads completely at full width. A surface in error still has to
    // be destroyed, so the next line runs either way.
    whole += cairo_surface_status(png) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_width(png) == 1280;
    cairo_surface_destroy(png);
  }
  EXPECT_EQ(whole, 40);
}

TEST_F(Recorder, AFolderThatIsAFileIsRefused) {
  WriteContent("occupied", "x");
  // WriteContent puts its files below root_/content, so this path names the plain file just
  // written.
  render::FrameRecorder recorder(std::make_shared<render::FrameRenderer>(), (root_ / "content/occupied").string(), 6);
  std::string error;
  EXPECT_FALSE(recorder.Start(&error));
  EXPECT_NE(error.find("not a folder"), std::string::npos) << error;
}

TEST_F(Recorder, AFolderThatVanishesStopsTheRecordingWithOneError) {
  auto renderer = std::make_shared<render::FrameRenderer>();
  render::FrameRecorder recorder(renderer, Folder(), 1);
  ASSERT_TRUE(recorder.Start());
  Frames(1);
  std::filesystem::remove_all(Folder());
  LogCapture log;
  Frames(5);
  // Stopping before the log is counted lets a late report from a writer be included; five frames
  // without a folder must still give a single error.
  recorder.Stop();
  int errors = 0;
  for (auto& line : log.lines()) errors += line.level == LogLevel::Error;
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(log.Contains("recording stopped"));
}

}  // namespace
}  // namespace redoubt::testing

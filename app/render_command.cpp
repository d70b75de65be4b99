#include "app/render_command.h"

#include <stdlib.h>

#include <filesystem>
#include <ostream>
#include <system_error>

#include "platform/render/frame_renderer.h"

namespace redoubt::app {

int Render(RenderOptions options, std::ostream& out, std::ostream& err) {
  // Made before the runner and removed after it, so that the final save has somewhere to go.
  std::string temporary;
  struct Cleanup {
    std::string& path;
    ~Cleanup() {
      std::error_code ec;
      if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
  } cleanup{temporary};
  if (options.runner.dataDir.empty()) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "redoubt-render-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      err << "redoubt: cannot create a temporary data folder under " << base.string() << "\n";
      return 1;
    }
    temporary = pattern;
    options.runner.dataDir = temporary;
  }

  // The picture is drawn once, at the end: the run itself records nothing.
  const ViewSettings view = options.runner.view;
  options.runner.view = {};
  Runner runner(out, err);
  if (!runner.Open(options.runner) || !runner.LoadFirstScene(options.scene)) return 1;
  while (!runner.QuitRequested() && !runner.Interrupted() && runner.realTime() + 1e-6 < options.at) runner.Frame();

  if (const int signal = runner.Interrupted()) {
    runner.Finish({"no picture written"});
    return 128 + signal;
  }
  render::RenderSettings look;
  look.follow = view.follow;
  look.pixelsPerMetre = view.pixelsPerMetre;
  render::FrameRenderer renderer(look);
  renderer.Draw();
  std::string error;
  const bool written = renderer.WritePng(options.outPath, &error);
  if (!written) runner.PrintError("error", error);
  runner.Finish({written ? "picture: " + options.outPath : "no picture written"});
  return written ? 0 : 1;
}

}  // namespace redoubt::app

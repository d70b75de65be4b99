#include "app/render_command.h"

#include <ostream>

#include "app/temporary_folder.h"
#include "platform/render/frame_renderer.h"

namespace redoubt::app {

int Render(RenderOptions options, std::ostream& out, std::ostream& err) {
  // Made before the runner and removed after it, so that the final save has somewhere to go.
  TemporaryFolder temporary("render");
  if (options.runner.dataDir.empty()) {
    std::string error;
    if (!temporary.Create(error)) {
      err << "redoubt: " << error << "\n";
      return 1;
    }
    options.runner.dataDir = temporary.path();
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

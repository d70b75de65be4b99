// The cost of one recorded picture of a level in play: Desert_1 after 20 s with nobody playing, so
// that its first wave has come out and fires at the player. A recording run pays the drawing on the
// game's thread and the PNG on a writer thread; the two are measured apart.
//
// Goal: a run recording every 6th frame stays well above 20 times real time, i.e. the drawing of a
// picture well under 6 / 60 s / 20 = 5 ms, and so does a writer's PNG (several writers share them).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/engine.h"
#include "platform/render/frame_renderer.h"
#include "platform/render/png_file.h"

namespace redoubt {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Level {
  bool ok = false;
  Level() {
    World::Reset();
    Content::SetRoot(REDOUBT_BENCH_CONTENT);
    if (!SceneManager::LoadSceneImmediate("Desert_1")) {
      std::fprintf(stderr, "Desert_1 did not load cleanly\n");
      return;
    }
    for (int i = 0; i < 20 * 60; ++i) World::Frame(kFrame);
    ok = true;
  }
};

Level& TheLevel() {
  static Level level;
  return level;
}

void Draw(benchmark::State& state, bool ui) {
  if (!TheLevel().ok) return state.SkipWithError("no level");
  render::RenderSettings settings;
  settings.drawUi = ui;
  render::FrameRenderer renderer(settings);
  for (auto _ : state) {
    renderer.Draw();
    benchmark::DoNotOptimize(renderer.pixels());
  }
}

void BM_DrawPicture(benchmark::State& state) { Draw(state, true); }
void BM_DrawWorldOnly(benchmark::State& state) { Draw(state, false); }

void BM_WritePng(benchmark::State& state) {
  if (!TheLevel().ok) return state.SkipWithError("no level");
  render::FrameRenderer renderer;
  renderer.Draw();
  const std::string path = (std::filesystem::temp_directory_path() / "redoubt_render_bench.png").string();
  for (auto _ : state) {
    std::string error;
    if (!renderer.WritePng(path, &error)) return state.SkipWithError(error.c_str());
  }
  std::error_code ec;
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path, ec));
  std::filesystem::remove(path, ec);
}

BENCHMARK(BM_DrawPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawWorldOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePng)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace redoubt

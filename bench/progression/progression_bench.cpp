// The menu's world map as it opens (stored progress read, level chosen, unlock pass) over the
// shipped catalogue of 15 levels with ten of them completed; and one frame of the win screen while
// its rows pop in and the experience and cash count up.
// Goals: opening the map well under 1 ms of CPU (its wall time is mostly the preference store's
// synced writes: the choice is flushed as soon as it is made); a win-screen frame well under 0.1 ms.
// Allocations are reported (allocs/op, allocs/frame).

#include <benchmark/benchmark.h>

#include "counting_allocator.h"
#include "platform/engine.h"
#include "platform/engine/io/ui.h"
#include "progression/level_handler.h"
#include "progression/player_profile.h"
#include "progression/win_screen_manager.h"
#include "session/game_progress.h"

namespace redoubt {
namespace {

LevelHandler::Region Region(const char* name, bool unlocked) {
  LevelHandler::Region region;
  region.regionName = name;
  region.levels.resize(5);
  region.isUnlocked = unlocked;
  return region;
}

void MapOpen(benchmark::State& state) {
  World::Reset();
  PlayerPrefs::DeleteAll();
  for (int r = 0; r < 2; ++r)
    for (int v = 0; v < 5; ++v) PlayerPrefs::SetInt(GameProgress::LevelCompletionKey(0, r, v), 1);
  PlayerPrefs::Save();
  std::vector<LevelHandler::Location> catalogue(2);
  catalogue[0].locationName = "Desert";
  catalogue[0].isUnlocked = true;
  catalogue[0].regions = {Region("Dunes", true), Region("Canyon", false)};
  catalogue[1].locationName = "Snow";
  catalogue[1].regions = {Region("Peaks", false)};

  const long long before = bench::Allocations();
  for (auto _ : state) {
    GameObject* go = GameObject::Create("WorldMap");
    go->SetActive(false);
    LevelHandler* map = go->AddComponent<LevelHandler>();
    map->locations = catalogue;
    go->SetActive(true);  // Awake: progress, choice
    map->Start();         // the unlock pass, as before the first frame
    benchmark::DoNotOptimize(map->currentLevelIndex);
    Object::DestroyImmediate(go);
  }
  state.counters["allocs/op"] =
      benchmark::Counter(static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations()));
  World::Reset();
}
BENCHMARK(MapOpen)->Unit(benchmark::kMicrosecond);

void WinScreenFrame(benchmark::State& state) {
  World::Reset();
  PlayerPrefs::DeleteAll();
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  auto ui = [&](const char* name) {
    GameObject* go = GameObject::Create(name, canvas->transform());
    go->AddComponent<RectTransform>();
    return go;
  };
  GameObject* panel = ui("LevelCompletePanel");
  panel->SetActive(false);
  WinScreenManager* win = panel->AddComponent<WinScreenManager>();
  win->levelFiller = ui("Filler")->AddComponent<Image>();
  win->xpGlow = ui("Glow")->AddComponent<Image>();
  win->xpGainedText = ui("Xp")->AddComponent<Text>();
  win->totalCashText = ui("Total")->AddComponent<Text>();
  win->xpGainedTextTransform = win->xpGainedText->transform();
  win->totalCashTextTransform = win->totalCashText->transform();
  win->xpGainedbg = ui("XpRow")->transform();
  win->totalCashbg = ui("TotalRow")->transform();
  win->claimButton = ui("Claim");
  win->doubleRewardButton = ui("Double");
  win->profile = ui("Profile")->AddComponent<PlayerProfile>();
  win->chestReward = 0;
  // Enough experience to keep the bar counting through every measured frame.
  win->earnedXP = 1000000;

  panel->SetActive(true);
  for (int i = 0; i < 60 * 3; ++i) World::Frame(1.0f / 60.0f);  // the rows are in, the bar counts
  const long long before = bench::Allocations();
  for (auto _ : state) World::Frame(1.0f / 60.0f);
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations()));
  World::Reset();
}
BENCHMARK(WinScreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace redoubt

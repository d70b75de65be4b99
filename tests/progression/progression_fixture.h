#pragma once
// An engine per test with the game's sprites and clips under short names, a canvas, and helpers to
// build the world map of the shipped catalogue (Desert: Dunes and Canyon of five levels; Snow: Peaks
// of five) in code, with one button and one panel per location.

#include <string>
#include <vector>

#include "platform/engine/engine_fixture.h"
#include "platform/engine/io/ui.h"
#include "progression/level_handler.h"
#include "progression/location_button.h"
#include "session/game_progress.h"

namespace redoubt::testing {

class ProgressionTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameProgress::isSpecialScreen = false;
    WriteContent("assets.json", R"({"clips": {"click": 0.2, "xp": 0.5, "cash": 0.6, "gold": 0.6, "claim": 0.7,
                                              "double": 0.9},
                                    "sprites": ["lock", "selected", "completed", "unlocked", "green", "red"]})");
    MakeCanvas();
  }
  void MakeCanvas() {
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
  }
  /// A clean world and store within one test (for tables of cases).
  void Fresh() {
    World::Reset();
    PlayerPrefs::DeleteAll();
    GameProgress::isSpecialScreen = false;
    MakeCanvas();
  }
  void TearDown() override {
    GameProgress::isSpecialScreen = false;
    EngineTest::TearDown();
  }

  static void RunFor(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

  /// A UI object under `parent` (the canvas when none) with a rectangle of `size` at `at`.
  GameObject* Ui(const std::string& name, Vector2 at = {}, Vector2 size = {100, 100}, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name, (parent ? parent : canvas)->transform());
    RectTransform* rect = go->AddComponent<RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
    return go;
  }
  Text* Label(const std::string& name, GameObject* parent = nullptr) {
    return Ui(name, {}, {100, 40}, parent)->AddComponent<Text>();
  }

  /// Regions of `levels` levels each; completed levels are stored, not set.
  static LevelHandler::Region MakeRegion(const std::string& name, int levels = 5, bool unlocked = false) {
    LevelHandler::Region region;
    region.regionName = name;
    region.levels.resize(levels);
    region.isUnlocked = unlocked;
    return region;
  }
  static std::vector<LevelHandler::Location> ShippedCatalogue() {
    LevelHandler::Location desert;
    desert.locationName = "Desert";
    desert.isUnlocked = true;
    desert.regions = {MakeRegion("Dunes", 5, true), MakeRegion("Canyon")};
    LevelHandler::Location snow;
    snow.locationName = "Snow";
    snow.regions = {MakeRegion("Peaks")};
    return {desert, snow};
  }

  /// Stores level V of region R of location L as completed.
  static void Complete(int location, int region, int level) {
    PlayerPrefs::SetInt(GameProgress::LevelCompletionKey(location, region, level), 1);
  }
  static void CompleteRegion(int location, int region, int levels = 5) {
    for (int v = 0; v < levels; ++v) Complete(location, region, v);
  }

  /// The map on an inactive object, with a scroll view holding one button per location 300 px
  /// apart and a panel per location; `Wake` activates it (Awake now, Start in the next frame).
  LevelHandler* MakeMap(std::vector<LevelHandler::Location> catalogue = ShippedCatalogue()) {
    GameObject* go = GameObject::Create("LevelHandler");
    go->SetActive(false);
    map = go->AddComponent<LevelHandler>();
    map->locations = std::move(catalogue);

    GameObject* view = Ui("ScrollView", {0, 0}, {400, 200});
    scroll = view->AddComponent<ScrollRect>();
    scroll->vertical = false;
    scroll->movementType = MovementType::Unrestricted;  // the view stays where a test puts it
    GameObject* viewport = Ui("Viewport", {-200, 0}, {400, 200}, view);
    viewport->GetComponent<RectTransform>()->SetPivot({0, 0.5f});
    GameObject* content = Ui("Content", {0, 0}, {300.0f * map->locations.size(), 200}, viewport);
    RectTransform* contentRect = content->GetComponent<RectTransform>();
    contentRect->SetAnchorMin({0, 0.5f});
    contentRect->SetAnchorMax({0, 0.5f});
    contentRect->SetPivot({0, 0.5f});
    contentRect->SetAnchoredPosition({0, 0});
    scroll->viewport = viewport->GetComponent<RectTransform>();
    scroll->content = contentRect;
    map->locationScrollView = scroll;

    for (size_t i = 0; i < map->locations.size(); ++i) {
      GameObject* b = Ui("Location" + std::to_string(i), {200 + 300.0f * i, 0}, {200, 150}, content);
      b->GetComponent<RectTransform>()->SetAnchorMin({0, 0.5f});
      b->GetComponent<RectTransform>()->SetAnchorMax({0, 0.5f});
      b->GetComponent<RectTransform>()->SetAnchoredPosition({200 + 300.0f * i, 0});
      b->AddComponent<Image>();
      b->AddComponent<Button>();
      LocationButton* button = b->AddComponent<LocationButton>();
      button->locationIndex = static_cast<int32_t>(i);
      button->buttonImage = b->GetComponent<Image>();
      button->lockedSprite = Assets::FindSprite("lock");
      button->selectedSprite = Assets::FindSprite("selected");
      button->completedSprite = Assets::FindSprite("completed");
      button->UnlcokedSprite = Assets::FindSprite("unlocked");
      button->nameText = Label("Name", b);
      button->progressText = Label("Progress", b);
      map->locationButtons.emplace_back(button);
      map->locationPanels.emplace_back(Ui("Panel" + std::to_string(i)));
    }
    return map;
  }
  void Wake() { map->gameObject()->SetActive(true); }

  GameObject* canvas = nullptr;
  LevelHandler* map = nullptr;
  ScrollRect* scroll = nullptr;
};

}  // namespace redoubt::testing

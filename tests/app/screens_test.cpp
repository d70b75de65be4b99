// The shipped screens as a player meets them: nothing on the win screen lies over anything else, no
// row is left empty, the level's controls are hidden under both screens, the fail screen dims the
// level behind it, leaves the MREC its room and its revive button says that it plays an ad; the
// HUD, the menu and the map keep clear of each other and of the ads.

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/render_command.h"
#include "app/runner.h"
#include "app_fixture.h"
#include "platform/engine/io/ui.h"
#include "session/game_manager.h"

namespace redoubt::testing {
namespace {

struct ScreenBox {
  std::string name;
  float x0, y0, x1, y1;  // screen pixels, y up
};

ScreenBox BoxOf(const GameObject* go) {
  Vector3 c[4];
  go->GetComponent<RectTransform>()->GetWorldCorners(c);
  ScreenBox b{go->name(), c[0].x, c[0].y, c[0].x, c[0].y};
  for (const Vector3& v : c) {
    b.x0 = std::min(b.x0, v.x), b.x1 = std::max(b.x1, v.x);
    b.y0 = std::min(b.y0, v.y), b.y1 = std::max(b.y1, v.y);
  }
  return b;
}

bool Overlap(const ScreenBox& a, const ScreenBox& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

std::string Describe(const ScreenBox& b) {
  std::ostringstream s;
  s << b.name << " (" << b.x0 << ", " << b.y0 << ") … (" << b.x1 << ", " << b.y1 << ")";
  return s.str();
}

// The boxes of the active children of `parent`, pairwise: the names of those that overlap.
std::vector<std::string> Overlaps(const GameObject* parent) {
  std::vector<ScreenBox> boxes;
  for (const auto& child : parent->children())
    if (child->activeSelf() && child->GetComponent<RectTransform>()) boxes.push_back(BoxOf(child.get()));
  std::vector<std::string> found;
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j)
      if (Overlap(boxes[i], boxes[j]))
        found.push_back(Describe(boxes[i]) + " / " + Describe(boxes[j]));
  return found;
}

// What a person sees under `root`: every active object with an image at least 0.3 opaque (fainter
// marks, such as the touch areas' outlines, are decoration) or a text. Pairs of them that overlap,
// leaving out an object and what lies on it (its descendants).
bool Shows(const GameObject* go) {
  if (!go->GetComponent<RectTransform>()) return false;
  for (auto& c : go->components()) {
    if (!c->enabled()) continue;
    if (auto* image = dynamic_cast<const Image*>(c.get()); image && image->effectiveAlpha() >= 0.3f) return true;
    if (auto* text = dynamic_cast<const Text*>(c.get()); text && !text->text.empty() && text->effectiveAlpha() >= 0.1f)
      return true;
  }
  return false;
}

void Visible(const GameObject* go, std::vector<const GameObject*>& out) {
  if (!go->activeSelf()) return;
  if (Shows(go)) out.push_back(go);
  for (const auto& child : go->children()) Visible(child.get(), out);
}

bool Above(const GameObject* ancestor, const GameObject* go) {
  for (const Transform* t = go->transform()->parent(); t; t = t->parent())
    if (t->gameObject() == ancestor) return true;
  return false;
}

std::vector<std::string> GraphicOverlaps(const GameObject* root) {
  std::vector<const GameObject*> shown;
  for (const auto& child : root->children()) Visible(child.get(), shown);
  std::vector<std::string> found;
  for (size_t i = 0; i < shown.size(); ++i)
    for (size_t j = i + 1; j < shown.size(); ++j) {
      if (Above(shown[i], shown[j]) || Above(shown[j], shown[i])) continue;
      const ScreenBox a = BoxOf(shown[i]), b = BoxOf(shown[j]);
      if (Overlap(a, b)) found.push_back(Describe(a) + " / " + Describe(b));
    }
  return found;
}

// The buttons under `root` that reach into a banner at the bottom of the screen.
std::vector<std::string> ButtonsInTheBannersWay(const GameObject* root) {
  const float banner = 50 * Screen::dpi() / 160;  // a banner's height, 50 density-independent units
  std::vector<const GameObject*> shown;
  Visible(root, shown);
  std::vector<std::string> found;
  for (const GameObject* go : shown)
    if (go->GetComponent<Button>() && BoxOf(go).y0 < banner) found.push_back(Describe(BoxOf(go)));
  return found;
}

// What under `root` lies under the MREC where the game shows it, against the left edge of the
// screen, halfway down (300 × 250 density-independent units).
std::vector<std::string> UnderTheMrec(const GameObject* root) {
  const float k = Screen::dpi() / 160, w = 300 * k, h = 250 * k;
  const ScreenBox mrec{"MREC", 0, (Screen::height() - h) / 2, w, (Screen::height() + h) / 2};
  std::vector<const GameObject*> shown;
  for (const auto& child : root->children()) Visible(child.get(), shown);
  std::vector<std::string> found;
  for (const GameObject* go : shown)
    if (Overlap(BoxOf(go), mrec)) found.push_back(Describe(BoxOf(go)));
  return found;
}

GameObject* Under(GameObject* parent, const std::string& name) {
  for (const auto& child : parent->children())
    if (child->name() == name) return child.get();
  return nullptr;
}

class ShippedScreens : public AppTest {
 protected:
  void Start(const std::string& scene = "Desert_1") {
    app::RunnerSettings settings;
    settings.dataDir = Data();
    settings.contentDir = REDOUBT_SHIPPED_CONTENT;
    ASSERT_TRUE(runner_.Open(settings)) << err_.str();
    ASSERT_TRUE(runner_.LoadFirstScene(scene)) << err_.str();
    Run(1.0);
    gm_ = GameManager::instance.get();
    ASSERT_NE(gm_, nullptr);
  }
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) runner_.Frame();
  }
  std::ostringstream out_, err_;
  app::Runner runner_{out_, err_};
  GameManager* gm_ = nullptr;
};

TEST_F(ShippedScreens, TheWinScreenLaysOutWithoutOverlapsOrGaps) {
  Start();
  gm_->LevelComplete();
  GameObject* panel = gm_->LevelCompletePanel.get();
  ASSERT_NE(panel, nullptr);
  // "LEVEL UP!" shows only after a level-up: it must fit beside the rest whenever it does.
  Under(panel, "LevelUpPopup")->SetActive(true);
  // The reveal, then the offer breathing (the double-reward button grows and shrinks): look at
  // every tenth of a second of it.
  for (int step = 0; step < 100; ++step) {
    Run(0.1);
    Under(panel, "LevelUpPopup")->SetActive(true);
    const std::vector<std::string> overlaps = Overlaps(panel);
    ASSERT_TRUE(overlaps.empty()) << "at " << step * 0.1 << " s: " << overlaps.front();
  }
  const std::vector<std::string> texts = GraphicOverlaps(panel);
  EXPECT_TRUE(texts.empty()) << texts.front();
  const std::vector<std::string> inTheWay = ButtonsInTheBannersWay(panel);
  EXPECT_TRUE(inTheWay.empty()) << inTheWay.front();
  EXPECT_TRUE(Overlaps(Under(panel, "XpRow")).empty()) << Overlaps(Under(panel, "XpRow")).front();
  EXPECT_FALSE(gm_->GamePlayPanel->activeSelf()) << "the level's controls are hidden under the win screen";

  // No chest reward: its row is hidden and the rows close up, one under the other.
  EXPECT_FALSE(Under(panel, "ChestRow")->activeSelf());
  std::vector<ScreenBox> rows;
  for (const char* name : {"XpRow", "HeadshotRow", "KillsRow", "WinRow", "TotalRow"}) rows.push_back(BoxOf(Under(panel, name)));
  for (size_t i = 1; i < rows.size(); ++i)
    EXPECT_LE(rows[i - 1].y0 - rows[i].y1, 16.0f) << "a gap between " << rows[i - 1].name << " and " << rows[i].name;
}

TEST_F(ShippedScreens, TheFailScreenDimsTheLevelAndItsReviveSaysItPlaysAnAd) {
  Start();
  gm_->LevelFailed(0);
  Run(0.5);
  GameObject* panel = gm_->LevelFailedPanel.get();
  ASSERT_TRUE(panel && panel->activeSelf());
  const Image* backdrop = panel->GetComponent<Image>();
  ASSERT_NE(backdrop, nullptr) << "a backdrop";
  EXPECT_GE(backdrop->color.a, 0.5f);
  const ScreenBox whole = BoxOf(panel);
  EXPECT_GE(whole.x1 - whole.x0, Screen::width());
  EXPECT_FALSE(gm_->GamePlayPanel->activeSelf());
  EXPECT_TRUE(Overlaps(panel).empty());
  EXPECT_TRUE(GraphicOverlaps(panel).empty()) << GraphicOverlaps(panel).front();
  EXPECT_TRUE(UnderTheMrec(panel).empty()) << UnderTheMrec(panel).front();

  std::string says;
  GameObject* revive = Under(panel, "ReviveButton");
  for (const auto& child : revive->children())
    if (const Text* t = child->GetComponent<Text>()) says += t->text + " ";
  std::transform(says.begin(), says.end(), says.begin(), [](unsigned char c) { return std::tolower(c); });
  EXPECT_NE(says.find("ad"), std::string::npos) << says;
  EXPECT_NE(Under(revive, "Icon"), nullptr) << "the play sign of an ad";
}

// Every level scene lays out its controls, its win screen and its fail screen alike.
TEST_F(ShippedScreens, EveryLevelScenesScreensLieClear) {
  for (const char* scene : {"Desert_1", "Desert_2", "Desert_3", "Desert_4", "Desert_5"}) {
    SCOPED_TRACE(scene);
    World::Reset();
    std::ostringstream out, err;
    app::Runner runner(out, err);
    app::RunnerSettings settings;
    settings.dataDir = Data() + "-" + scene;
    settings.contentDir = REDOUBT_SHIPPED_CONTENT;
    ASSERT_TRUE(runner.Open(settings)) << err.str();
    ASSERT_TRUE(runner.LoadFirstScene(scene)) << err.str();
    for (int i = 0; i < 30; ++i) runner.Frame();
    GameManager* gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    for (GameObject* panel : {gm->GamePlayPanel.get(), gm->LevelCompletePanel.get(), gm->LevelFailedPanel.get()}) {
      ASSERT_NE(panel, nullptr);
      panel->SetActive(true);
      for (int i = 0; i < 8 * 60; ++i) runner.Frame();  // the win screen's reveal
      const std::vector<std::string> overlaps = GraphicOverlaps(panel);
      EXPECT_TRUE(overlaps.empty()) << panel->name() << ": " << overlaps.front();
      const std::vector<std::string> inTheWay = ButtonsInTheBannersWay(panel);
      EXPECT_TRUE(inTheWay.empty()) << panel->name() << ": " << inTheWay.front();
      panel->SetActive(false);
    }
  }
}

// The level's controls, the menu and the level map: nothing a person sees lies over anything else,
// no button reaches into the banner shown at the bottom of the screen, and the map leaves the MREC
// its room.
TEST_F(ShippedScreens, TheHudTheMenuAndTheMapLieClearOfEachOtherAndOfTheBanner) {
  Start();
  GameObject* hud = gm_->GamePlayPanel.get();
  ASSERT_NE(hud, nullptr);
  EXPECT_TRUE(ButtonsInTheBannersWay(hud).empty()) << ButtonsInTheBannersWay(hud).front();
  EXPECT_TRUE(GraphicOverlaps(hud).empty()) << GraphicOverlaps(hud).front();

  World::Reset();
  std::ostringstream out, err;
  app::Runner menu(out, err);
  app::RunnerSettings settings;
  settings.dataDir = Data() + "-menu";
  settings.contentDir = REDOUBT_SHIPPED_CONTENT;
  ASSERT_TRUE(menu.Open(settings)) << err.str();
  ASSERT_TRUE(menu.LoadFirstScene("Main Menu Night")) << err.str();
  for (int i = 0; i < 60; ++i) menu.Frame();
  for (const char* name : {"MainMenu", "LevelSelection"}) {
    SCOPED_TRACE(name);
    GameObject* panel = Under(GameObject::Find("Canvas"), name);
    ASSERT_NE(panel, nullptr);
    panel->SetActive(true);
    for (int i = 0; i < 5; ++i) menu.Frame();
    const std::vector<std::string> overlaps = GraphicOverlaps(panel);
    EXPECT_TRUE(overlaps.empty()) << overlaps.front();
    const std::vector<std::string> inTheWay = ButtonsInTheBannersWay(panel);
    EXPECT_TRUE(inTheWay.empty()) << inTheWay.front();
    if (std::string(name) == "LevelSelection") {
      const std::vector<std::string> underAd = UnderTheMrec(panel);
      EXPECT_TRUE(underAd.empty()) << underAd.front();
    }
    panel->SetActive(false);
  }
}

// `redoubt render` of a level scene shows a level being played: on fresh data the scene's first
// level (the stored one, the campaign's first, lives in Desert_1), or the one `--level` names; a
// name the scene does not hold is refused with the names it does.
TEST_F(ShippedScreens, RenderOfALevelScenePlaysALevel) {
  struct Case {
    const char* level;
    int exit;
    const char* says;  // in the trace, or on the error stream when refused
  } cases[] = {
      {"", 0, R"(/Weapon/Muzzle")"},  // the level's enemies fire at the player
      {"Canyon_Level_3", 0, R"(/Weapon/Muzzle")"},
      {"Nope", 1, "holds no such level (it holds Dunes_Level_3, Canyon_Level_3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    World::Reset();
    app::RenderOptions options;
    options.scene = "Desert_3";
    options.level = c.level;
    options.at = 8;
    options.outPath = (root_ / "picture.png").string();
    options.runner.contentDir = REDOUBT_SHIPPED_CONTENT;
    options.runner.tracePath = (root_ / "trace.jsonl").string();
    std::ostringstream out, err;
    ASSERT_EQ(app::Render(options, out, err), c.exit) << err.str();
    std::ifstream trace(options.runner.tracePath);
    const std::string text((std::istreambuf_iterator<char>(trace)), std::istreambuf_iterator<char>());
    EXPECT_NE((c.exit ? err.str() : text).find(c.says), std::string::npos) << err.str();
  }
}

// On the player's own data a level named for the picture is played for it only: the stored
// progress is what it was.
TEST_F(ShippedScreens, RenderOnOwnDataKeepsTheStoredLevel) {
  app::RenderOptions options;
  options.scene = "Desert_3";
  options.level = "Canyon_Level_3";
  options.at = 0.5;
  options.outPath = (root_ / "picture.png").string();
  options.runner.contentDir = REDOUBT_SHIPPED_CONTENT;
  options.runner.dataDir = Data();
  std::ostringstream out, err;
  ASSERT_EQ(app::Render(options, out, err), 0) << err.str();
  std::ifstream prefs(Data() + "/prefs.json");
  const std::string text((std::istreambuf_iterator<char>(prefs)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find(R"("CurrentRegionIndex": 1)"), std::string::npos) << text;
  EXPECT_EQ(text.find(R"("CurrentLevelIndex": 2)"), std::string::npos) << text;
}

}  // namespace
}  // namespace redoubt::testing

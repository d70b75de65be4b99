// Every loader of outside input against the same malformed files: a syntax error, the wrong type,
// nesting 50 000 deep, a number past any range, a float past the float range, an empty file, a
// folder where the file should be, and a file that cannot be read. Each is refused with an error
// naming the file and the place; nothing crashes; a run exits with its error code; the data folder
// holds what it held before.
//
// Tests run as root, who can read a file of mode 000: the unreadable file is a read error injected
// for that one path (Content::FailReadsOf), and the folder case fails for root too.

#include <filesystem>
#include <functional>

#include "app/scenario.h"
#include "app_fixture.h"
#include "graph_ai/brain_asset.h"
#include "platform/engine/io/assets.h"
#include "platform/engine/io/device.h"
#include "platform/sdk/ads/ad_sdk_settings.h"
#include "platform/sdk/analytics/remote_config_file.h"
#include "platform/sdk/review/review_sdk.h"
#include "platform/sdk/store/store_settings.h"

namespace redoubt::testing {
namespace {

// An object that takes a template, as a spawner does.
struct MalformedSpawner : Component {
  Ref<GameObject> prefab;
};
const TypeRegistration<MalformedSpawner> kSpawner =
    Reflect<MalformedSpawner>("MalformedSpawner").Field("prefab", &MalformedSpawner::prefab);

enum class Bad { Syntax, WrongType, Deep, HugeNumber, HugeFloat, Empty, Folder, Unreadable };

struct BadCase {
  Bad kind;
  const char* name;
  const char* place;  ///< what the error must name besides the file
};
const BadCase kCases[] = {
    {Bad::Syntax, "syntax", ":3:"},  // the line of the stray comma
    {Bad::WrongType, "wrong type", ""},
    {Bad::Deep, "deep nesting", "nests deeper than 128 levels"},
    {Bad::HugeNumber, "huge number", "number overflow"},
    {Bad::HugeFloat, "float past the float range", ""},
    {Bad::Empty, "empty file", ":1:"},
    {Bad::Folder, "folder in place of the file", "cannot be read"},
    {Bad::Unreadable, "unreadable file", "cannot be read (injected read failure)"},
};

// One loader: where its file lives, a well-formed document to spoil, how to spoil it for the
// wrong-type and float cases, and how to load it — errors returned or logged.
struct Loader {
  const char* name;
  std::string relative;      ///< under the content folder
  std::string wrongType;     ///< the document with a member of the wrong type
  std::string hugeFloat;     ///< a float member of 1e39 (infinite as a float); "" when it has none
  const char* wrongPlace;    ///< the member the wrong-type error names
  const char* floatPlace;    ///< the member the float error names
  std::function<bool(const std::string& path, std::string& error)> load;
};

std::string Deep(const std::string& head, const std::string& tail) {
  return head + std::string(50000, '[') + std::string(50000, ']') + tail;
}

class MalformedInput : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    Content::SetRoot(Content());
    std::filesystem::create_directories(Data());
    Application::SetPersistentDataPath(Data());
  }
  void TearDown() override {
    Content::FailReadsOf("");
    AppTest::TearDown();
  }

  // Writes the case's file (or folder) at `path`.
  void Spoil(const Loader& l, const BadCase& c, const std::string& path) {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    auto write = [&](const std::string& text) { std::ofstream(path, std::ios::binary) << text; };
    switch (c.kind) {
      case Bad::Syntax: write("{\n  \"a\": 1,\n  ,\n}"); break;
      case Bad::WrongType: write(l.wrongType); break;
      case Bad::Deep: write(Deep("{\"x\": ", "}")); break;
      case Bad::HugeNumber: write("{\"x\": 1e999}"); break;
      case Bad::HugeFloat: write(l.hugeFloat); break;
      case Bad::Empty: write(""); break;
      case Bad::Folder: std::filesystem::create_directories(path + "/inside"); break;
      case Bad::Unreadable:
        write(l.wrongType);
        Content::FailReadsOf(path);
        break;
    }
  }
};

// Logged errors of a load that reports through the engine log.
bool Logged(const std::function<bool()>& load, std::string& error) {
  LogCapture log;
  const bool ok = load();
  for (auto& line : log.lines())
    if (line.level == LogLevel::Error) error += line.text + "\n";
  return ok && error.empty();
}

std::vector<Loader> Loaders() {
  return {
      {"scene", "scenes/Bad.json", R"({"objects": {"name": "A"}})",
       R"({"objects": [{"name": "A", "position": [1e39, 0, 0]}]})", "objects", "objects[0].position[0]",
       [](const std::string&, std::string& error) {
         return Logged([] { return SceneManager::LoadSceneImmediate("Bad"); }, error);
       }},
      {"template", "templates/Bad.json", R"({"name": 5})",
       R"({"name": "T", "position": {"x": 1e39}})", "name", "position.x",
       [](const std::string&, std::string& error) {
         World::Reset();  // templates, brains and animators are loaded once per world
         return Logged([] { return Templates::Get("Bad") != nullptr; }, error);
       }},
      {"scenario", "scenarios/bad.json", R"({"seconds": "ten", "steps": []})",
       R"({"seconds": 1, "prefs": {"floats": {"Volume": 1e39}}, "steps": []})", "seconds", "Volume",
       [](const std::string& path, std::string& error) {
         app::Scenario s;
         return app::LoadScenario(path, s, error);
       }},
      {"brain", "brains/Bad.json", R"({"nodes": 5})", "", "nodes", "",
       [](const std::string&, std::string& error) {
         World::Reset();
         return Logged([] { return ai::Brains::Load("Bad") != nullptr; }, error);
       }},
      {"animator", "animators/Bad.json", R"({"parameters": 5})", "", "parameters", "",
       [](const std::string&, std::string& error) {
         World::Reset();
         return Logged([] { return AnimatorControllers::Load("Bad") != nullptr; }, error);
       }},
      {"remote config", "remote_config.json", R"({"values": 5})", "", "values", "",
       [](const std::string& path, std::string& error) {
         sdk::RemoteConfigFile f;
         return sdk::LoadRemoteConfig(path, f, &error);
       }},
      {"ad settings", "ads.json", R"({"refreshSeconds": "soon"})", R"({"refreshSeconds": 1e39})",
       "refreshSeconds", "refreshSeconds",
       [](const std::string& path, std::string& error) {
         sdk::AdSettings s;
         return sdk::LoadAdSettings(path, s, &error);
       }},
      {"store settings", "store.json", R"({"products": 5})", "", "products", "",
       [](const std::string& path, std::string& error) {
         sdk::StoreSettings s;
         return sdk::LoadStoreSettings(path, s, &error);
       }},
      {"review settings", "review.json", R"({"requestSeconds": "soon"})", R"({"requestSeconds": 1e39})",
       "requestSeconds", "requestSeconds",
       [](const std::string& path, std::string& error) {
         std::string text;
         sdk::ReviewSettings s;
         return Content::ReadFile(path, text, &error) && sdk::ReadReviewSettings(text, path, s, error);
       }},
      {"services", "services.json", R"({"device": 5})", "", "device", "",
       [](const std::string& path, std::string& error) { return LoadServices(path, &error); }},
      {"assets", "assets.json", R"({"clips": 5})", "", "clips", "",
       [](const std::string&, std::string& error) { return Assets::Load(&error); }},
      {"materials", "materials.json", R"({"materials": 5})", "", "materials", "",
       [](const std::string&, std::string& error) {
         Materials::Clear();
         return Logged([] { return Materials::Find("Any") != nullptr; }, error);
       }},
      {"build list", "scenes/build.json", R"({"scenes": [5]})", "", "scenes[0]", "",
       [](const std::string&, std::string& error) {
         World::Reset();  // the build list is read once per world
         return Logged([] { return SceneManager::SceneNameAt(0) != ""; }, error);
       }},
  };
}

TEST_F(MalformedInput, EveryLoaderRefusesEveryBadFileNamingTheFileAndThePlace) {
  for (const Loader& l : Loaders()) {
    for (const BadCase& c : kCases) {
      if (c.kind == Bad::HugeFloat && l.hugeFloat.empty()) continue;
      SCOPED_TRACE(std::string(l.name) + ", " + c.name);
      const std::string path = Content::Path(l.relative);
      Spoil(l, c, path);
      std::string error;
      const bool ok = l.load(path, error);
      Content::FailReadsOf("");
      EXPECT_FALSE(ok);
      EXPECT_NE(error.find(path), std::string::npos) << "names the file: " << error;
      std::string place = c.place;
      if (c.kind == Bad::WrongType) place = l.wrongPlace;
      if (c.kind == Bad::HugeFloat) place = l.floatPlace;
      if (c.kind == Bad::Deep) {
        EXPECT_NE(error.find("x[0][0]"), std::string::npos) << "names the path: " << error;
      }
      EXPECT_NE(error.find(place), std::string::npos) << "names the place \"" << place << "\": " << error;
      std::filesystem::remove_all(path);
    }
  }
}

// Through the command: `run` exits 1 when the scene, a template it uses or the build list fails,
// the data folder keeps what it held, and nothing ends in std::terminate.
TEST_F(MalformedInput, ARunWhoseContentFailsExitsOneAndLeavesTheDataFolderAsItWas) {
  const std::string stored = R"({"version": 1, "ints": {"Cash": 99000}, "floats": {}, "strings": {}})";
  struct Case {
    const char* name;
    std::function<void()> spoil;
    const char* scene;
  } cases[] = {
      {"scene syntax", [&] { Write("content/scenes/Bad.json", "{\"objects\": [,]}"); }, "Bad"},
      {"scene nesting", [&] { Write("content/scenes/Bad.json", Deep(R"({"objects": [{"name": "A", "x": )", "}]}")); },
       "Bad"},
      {"scene folder", [&] { std::filesystem::create_directories(root_ / "content/scenes/Bad.json"); }, "Bad"},
      {"template", [&] {
         Write("content/scenes/Bad.json", R"({"objects": [{"name": "A", "components": [{"type": "MalformedSpawner",
                "fields": {"prefab": {"template": "Broken"}}}]}]})");
         Write("content/templates/Broken.json", "{\"name\": ");
       }, "Bad"},
      {"build list", [&] { Write("content/scenes/build.json", R"({"scenes": 5})"); }, ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(root_ / "content");
    std::filesystem::create_directories(root_ / "content/scenes");
    Write("content/scenes/build.json", R"({"scenes": ["Bad"]})");
    c.spoil();
    Write("data/prefs.json", stored);
    const std::string scenario = *c.scene ? std::string(R"({"scene": ")") + c.scene + R"(", "seconds": 0.5, "steps": []})"
                                          : std::string(R"({"seconds": 0.5, "steps": []})");
    EXPECT_EQ(Run(scenario), 1) << out_.str() << err_.str();
    EXPECT_NE((out_.str() + err_.str()).find(Content()), std::string::npos) << "names the file";
    // What it held, perhaps written out again in the store's own layout.
    EXPECT_EQ(Json::parse(ReadFile(Data() + "/prefs.json"), nullptr, false), Json::parse(stored))
        << "the data folder keeps what it held";
    for (auto& e : std::filesystem::directory_iterator(Data())) {
      const std::string name = e.path().filename().string();
      EXPECT_TRUE(name == "prefs.json" || name == "redoubt.lock") << "and nothing else: " << name;
    }
  }
}

TEST_F(MalformedInput, AFilePastTheSizeLimitIsRefusedBeforeItIsRead) {
  const std::string path = Content::Path("scenes/Huge.json");
  std::ofstream(path) << "{}";
  std::filesystem::resize_file(path, Content::kMaxFileBytes + 1);  // sparse: nothing to write
  LogCapture log;
  EXPECT_FALSE(SceneManager::LoadSceneImmediate("Huge"));
  EXPECT_TRUE(log.Contains(path + ": cannot be read (larger than the limit of 64 MiB for a game file)", LogLevel::Error));
  std::filesystem::resize_file(path, Content::kMaxFileBytes);
  std::string text, error;
  EXPECT_TRUE(Content::ReadFile(path, text, &error)) << "up to the limit is fine: " << error;
}

TEST_F(MalformedInput, ARunGivenAFolderForItsScenarioIsAClearErrorNotAnAbort) {
  std::filesystem::create_directories(root_ / "folder");
  std::ostringstream out, err;
  const std::string folder = (root_ / "folder").string();
  EXPECT_EQ(app::RunScenarioFile(folder, RunIn(), out, err), app::kRunMalformed);
  EXPECT_NE(err.str().find(folder + ": cannot be read"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace redoubt::testing

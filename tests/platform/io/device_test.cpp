// Device and application facts from services files, the errors of malformed ones, and the
// application's background and foreground hooks.

#include <string>
#include <vector>

#include "io_fixture.h"

namespace redoubt::testing {
namespace {

using DeviceTest = IoTest;

// The fixture's SetUp resets the device facts, so this is the state each test here starts from
// before it loads a services file. Tests that set only some facts lean on the rest keeping these
// values; the safe area, for one, starts as the whole 1280 x 720 screen.
TEST_F(DeviceTest, DefaultsDescribeAnAndroidPhoneOnline) {
  EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
  EXPECT_EQ(Application::PlatformName(Application::platform()), "Android");
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
  EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1280, 720}));
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
  EXPECT_EQ(GarbageCollector::mode(), GCMode::Enabled);
}

// The safe area stands before the width and height in the file on purpose: a reader that checked
// it as soon as it met it would hold 80 + 1440 = 1520 against the default height of 720 and refuse
// the file. Against the file's own 1600 it fits. The "ads" and "store" sections show that the
// device facts load beside other sections.
TEST_F(DeviceTest, FactsComeFromTheServicesFile) {
  WriteContent("services.json", R"({
    "ads": {"interstitialFill": 0.5},
    "device": {"operatingSystem": "Android OS 9.0 / API-28", "deviceModel": "OPPO CPH1853",
               "systemMemorySize": 2048, "graphicsMemorySize": 512, "batteryLevel": -1,
               "internetReachability": "NotReachable", "managedMemory": 1000,
               "screen": {"safeArea": [0, 80, 720, 1440], "width": 720, "height": 1600, "dpi": 420}},
    "application": {"platform": "IPhonePlayer", "version": "2.3.1", "productName": "Redoubt Beta"},
    "store": {"products": []}})");
  std::string error;
  ASSERT_TRUE(LoadServices(Content::Path("services.json"), &error)) << error;
  EXPECT_EQ(SystemInfo::operatingSystem(), "Android OS 9.0 / API-28");
  EXPECT_EQ(SystemInfo::deviceModel(), "OPPO CPH1853");
  EXPECT_EQ(SystemInfo::systemMemorySize(), 2048);
  EXPECT_EQ(SystemInfo::graphicsMemorySize(), 512);
  // -1 stands for an unknown level and is the one value accepted outside 0 to 1.
  EXPECT_EQ(SystemInfo::batteryLevel(), -1);
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
  EXPECT_EQ(GC::GetTotalMemory(), 1000);
  EXPECT_EQ(Screen::width(), 720);
  EXPECT_EQ(Screen::height(), 1600);
  EXPECT_EQ(Screen::dpi(), 420);
  EXPECT_EQ(Screen::safeArea(), (Rect{0, 80, 720, 1440})) << "checked against the screen of the same file";
  // The file gives no orientation; Portrait is expected for a screen 720 wide and 1600 high.
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
  EXPECT_EQ(Application::platform(), RuntimePlatform::IPhonePlayer);
  EXPECT_EQ(Application::version(), "2.3.1");
  EXPECT_EQ(Application::productName(), "Redoubt Beta");
  EXPECT_EQ(Application::identifier(), "com.redoubt.game") << "left out: the default";
}

TEST_F(DeviceTest, TheShippedServicesFileReads) {
  std::string error;
  // Reads from the source tree, not from the test's own content folder, so an edit to the shipped
  // file that the loader refuses fails here. No values are compared, so the facts in it can change
  // freely.
  EXPECT_TRUE(LoadServices(std::string(REDOUBT_SOURCE_DIR) + "/content/services.json", &error)) << error;
}

// One malformed file: the whole text of services.json and how the message must go on right after
// the path. The error is only a prefix, so a row may stop early, as "expects a whole number from 0
// to" does to leave the upper limit open.
struct BadCase {
  const char* text;
  const char* error;  // expected error text, after "services.json"
};

// The first row is broken JSON: the comma is missing after 1280, on the second line, hence ":2:".
// The other rows parse, but hold a wrong type, range, name or key, and their errors give the
// dotted path to the value, such as device.screen.width. In the 800x600 row the safe area is 900
// wide and so sticks out of the screen.
const BadCase kBad[] = {
    {"{\"device\": {\"batteryLevel\": 0.5,\n \"screen\": {\"width\": 1280 \"height\": 720}}}", ":2:"},
    {"[1, 2]", ": expects a record of sections at the top, got list"},
    {R"({"device": []})", ": device: expects a record, got list"},
    {R"({"device": {"batteryLevel": 1.5}})", ": device.batteryLevel: expects a level from 0 to 1, or -1 when unknown"},
    {R"({"device": {"batteryLevel": "full"}})", ": device.batteryLevel: expects a number, got string"},
    {R"({"device": {"systemMemorySize": 20.5}})", ": device.systemMemorySize: expects a whole number from 0 to"},
    {R"({"device": {"systemMemorySize": 1e300}})", ": device.systemMemorySize: expects a whole number from 0 to"},
    {R"({"device": {"internetReachability": "Wifi"}})",
     ": device.internetReachability: expects one of NotReachable, ReachableViaCarrierDataNetwork, "
     "ReachableViaLocalAreaNetwork"},
    {R"({"device": {"internetReachability": 7}})", ": device.internetReachability: expects one of"},
    {R"({"device": {"screen": {"width": 0}}})", ": device.screen.width: expects a whole number from 1 to 16384"},
    {R"({"device": {"screen": {"dpi": -1}}})", ": device.screen.dpi: expects a number of dots per inch"},
    {R"({"device": {"screen": {"width": 800, "height": 600, "safeArea": [0, 0, 900, 600]}}})",
     ": device.screen.safeArea: expects a rectangle of positive size inside the 800x600 screen"},
    {R"({"device": {"screen": {"safeArea": [0, 0, 100]}}})", ": device.screen.safeArea: expects [x, y, width, height]"},
    {R"({"device": {"batteryLevle": 0.5}})", ": device.batteryLevle: unknown key of \"device\""},
    {R"({"application": {"platform": "Symbian"}})", ": application.platform: expects one of Android, IPhonePlayer"},
    {R"({"application": {"version": 2}})", ": application.version: expects a text, got int"},
};

class MalformedServices : public IoTest, public ::testing::WithParamInterface<BadCase> {};

// A good file is loaded first so that there is a fact differing from the defaults to lose. If a
// refused load cleared the facts or applied half of them, "Pixel" would be the value to go.
TEST_P(MalformedServices, AreRefusedNamingTheFileAndThePlaceAndChangeNothing) {
  WriteContent("services.json", R"({"device": {"deviceModel": "Pixel"}})");
  const std::string path = Content::Path("services.json");
  ASSERT_TRUE(LoadServices(path));
  // Overwrites the same file, so the good and the bad load go through one path and the message can
  // be compared with it.
  WriteContent("services.json", GetParam().text);
  std::string error;
  EXPECT_FALSE(LoadServices(path, &error));
  // rfind with position 0 can match only at the start, so this is a "starts with" test: it gives 0
  // on a match and npos otherwise, even if the text occurs further on.
  EXPECT_EQ(error.rfind(path + GetParam().error, 0), 0u) << error;
  EXPECT_EQ(SystemInfo::deviceModel(), "Pixel") << "the facts read before stay";
}

INSTANTIATE_TEST_SUITE_P(Device, MalformedServices, ::testing::ValuesIn(kBad));

// A path the caller names must exist, while the default file may be absent: LoadDefaultServices
// then succeeds and the defaults stay. Once the file is there, the same call must read it, which
// the last lines check.
TEST_F(DeviceTest, AMissingFileIsAnErrorNamingItUnlessItIsTheDefaultOne) {
  std::string error;
  EXPECT_FALSE(LoadServices(Content::Path("nowhere.json"), &error));
  // The expected text stops at the opening bracket, so the reason given inside it is left open.
  EXPECT_EQ(error.rfind(Content::Path("nowhere.json") + ": cannot be read (", 0), 0u) << error;
  EXPECT_TRUE(LoadDefaultServices(&error)) << "no content/services.json: the defaults";
  WriteContent("services.json", R"({"device": {"deviceModel": "Pixel"}})");
  EXPECT_TRUE(LoadDefaultServices(&error)) << error;
  EXPECT_EQ(SystemInfo::deviceModel(), "Pixel");
}

// Lives outside the fixture, so neither a world reset nor TearDown empties it; a test that reads
// it has to clear it first.
std::vector<std::string> gHooks;

// Writes both hooks into one list, so that the order between pause and focus can be checked and
// not just how often each came.
class AppProbe : public Component {
 public:
  void OnApplicationPause(bool paused) override { gHooks.push_back(paused ? "Pause(true)" : "Pause(false)"); }
  void OnApplicationFocus(bool focused) override { gHooks.push_back(focused ? "Focus(true)" : "Focus(false)"); }
};

// EnterBackground and EnterForeground only make a request; the next World::Frame carries it out.
// Until then no hook has run and the application still counts as focused. Going away raises focus
// before pause, coming back raises pause before focus.
TEST_F(DeviceTest, BackgroundAndForegroundRaiseTheApplicationHooksAtTheNextFrame) {
  gHooks.clear();
  GameObject::Create("app")->AddComponent<AppProbe>();
  // The finger must be down, and a frame must have taken it in, before the application leaves;
  // otherwise there would be no touch to cancel.
  InputFeed::TouchDown(0, {10, 10});
  World::Frame(1.0f / 60.0f);
  Application::EnterBackground();
  Application::EnterBackground();  // already going: nothing more
  EXPECT_TRUE(gHooks.empty());
  EXPECT_TRUE(Application::isFocused());
  World::Frame(1.0f / 60.0f);
  EXPECT_EQ(gHooks, (std::vector<std::string>{"Focus(false)", "Pause(true)"}));
  EXPECT_FALSE(Application::isFocused());
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled) << "the finger was cancelled";
  Application::EnterForeground();
  World::Frame(1.0f / 60.0f);
  EXPECT_EQ(gHooks, (std::vector<std::string>{"Focus(false)", "Pause(true)", "Pause(false)", "Focus(true)"}));
  EXPECT_TRUE(Traced("app", R"("state":"background")"));
}

TEST_F(DeviceTest, ApplicationSettingsAreKeptAndResetWithTheWorld) {
  Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
  GarbageCollector::SetMode(GCMode::Disabled);
  GarbageCollector::CollectIncremental(GarbageCollector::incrementalTimeSliceNanoseconds() / 1'000'000);
  GC::Collect(0);
  // Collecting generation 0 counts for that generation alone, while a collection without an
  // argument counts for generation 1 as well. The two calls therefore leave counts of 2 and 1.
  GC::Collect();
  EXPECT_EQ(Screen::sleepTimeout(), -1);
  EXPECT_EQ(GarbageCollector::mode(), GCMode::Disabled);
  EXPECT_EQ(GarbageCollector::incrementalStepCount(), 1);
  EXPECT_EQ(GC::CollectionCount(0), 2);
  EXPECT_EQ(GC::CollectionCount(1), 1);
  EXPECT_TRUE(Traced("device", R"("sleepTimeout":-1)"));
  // These settings are static and would carry over into the next test if the reset did not put
  // them back.
  World::Reset();
  EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
  EXPECT_EQ(GarbageCollector::mode(), GCMode::Enabled);
  EXPECT_EQ(GC::CollectionCount(0), 0);
}

}  // namespace
}  // namespace redoubt::testing

// Scenarios that touch the screen and press buttons as a person would, and runs that pretend to be a
// given phone.

#include "app_fixture.h"
#include "platform/engine/io/device.h"

namespace redoubt::testing {
namespace {

// Runs scenarios against a menu scene with one button and judges them by the exit code, the error
// text and the trace. SetUp lets the base fixture prepare itself first, then writes the scene; the
// button's click handler finds its AudioSource through the id click.
class InputRun : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    Write("content/scenes/build.json", R"({"scenes": ["Menu"]})");
    Write("content/scenes/Menu.json", R"({"objects": [
      {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "Play", "components": [
          {"type": "RectTransform", "fields": {"anchoredPosition": [0, 0], "sizeDelta": [200, 80]}},
          {"type": "Image"}, {"type": "AudioSource", "id": "click", "fields": {"playOnAwake": false}},
          {"type": "Button", "fields": {"onClick": [{"target": {"ref": "click"}, "method": "Play"}]}}]}]}]})");
  }
};

TEST_F(InputRun, APressOnANamedButtonClicksItThroughTheEventSystem) {
  int rc = Run(R"({"seconds": 1, "steps": [
      {"at": 0.1, "press": {"object": "Canvas/Play"}},
      {"at": 0.5, "app": {"state": "background"}},
      {"at": 0.6, "app": {"state": "foreground"}}]})");
  EXPECT_EQ(rc, 0) << err_.str();
  auto ui = Records("ui");
  bool clicked = false;
  // value with a default reads a missing key as empty text, so records without these keys simply
  // do not match.
  for (auto& r : ui) clicked = clicked || (r.value("event", "") == "click" && r.value("object", "") == "Canvas/Play");
  EXPECT_TRUE(clicked);
  EXPECT_EQ(Records("input").size(), 3u);
}

TEST_F(InputRun, ABadInputStepFailsTheRunAndAnUnknownKindIsMalformed) {
  EXPECT_EQ(Run(R"({"seconds": 1, "steps": [{"at": 0.1, "press": {"object": "Canvas/Nowhere"}}]})"), 1);
  EXPECT_NE(err_.str().find("Canvas/Nowhere"), std::string::npos) << err_.str();
  // An object that is not in the scene fails during the run with 1, while a step kind the parser
  // does not know is refused up front with 2 and located by its index.
  EXPECT_EQ(Run(R"({"seconds": 1, "steps": [{"at": 0.1, "tickle": {"object": "Canvas/Play"}}]})"), 2);
  EXPECT_NE(err_.str().find("steps[0]"), std::string::npos) << err_.str();
}

TEST_F(InputRun, TheServicesFileSaysWhichPhoneThisIs) {
  std::string file = Write("phone.json", R"({"device": {"deviceModel": "Pixel 7", "batteryLevel": 0.5}})");
  RunOptions options = RunIn();
  options.servicesFile = file;
  EXPECT_EQ(Run(R"({"seconds": 0.1, "steps": []})", options), 0) << err_.str();
  // Read after Run has returned, so the device settings must outlast the run.
  EXPECT_EQ(SystemInfo::deviceModel(), "Pixel 7");
  std::string broken = Write("broken.json", R"({"device": {"batteryLevel": "full"}})");
  options.servicesFile = broken;
  // A text where batteryLevel needs a number fails the run with 1; exit code 2 stays with the
  // scenario file itself.
  EXPECT_EQ(Run(R"({"seconds": 0.1, "steps": []})", options), 1);
  EXPECT_NE(err_.str().find("broken.json"), std::string::npos) << err_.str();
}

}  // namespace
}  // namespace redoubt::testing

// The ad settings file: what it says is what the stand-in does, a missing file is no error, and a
// bad one changes nothing and names the file and the place.

#include "monetisation/ad_controller_fixture.h"

namespace redoubt::testing {
namespace {

using sdk::AdFormat;
using sdk::AdSettings;

// Parses settings text into AdSettings and checks both the values and the error wording, then
// reads files the way the game does. ParseAdSettings works on a string and needs no engine, so
// most cases call it directly. AdSdk::Settings() reads content/ads.json on first use and keeps the
// result until World::Reset, which is why the loading test resets before each new file. A refused
// file leaves the defaults in place, and a format without a unit identifier has an empty one.
TEST(AdSettingsFile, ReadsEverySetting) {
  const std::string text = R"({
    "sdkKey": ")" + std::string(86, 'k') +
                           R"(",
    "adUnits": {"banner": "0123456789abcdef", "rewarded": "fedcba9876543210", "mrec": ""},
    "network": {"initialiseSeconds": 0.1, "loadSeconds": 2, "adSeconds": 3, "refreshSeconds": 0,
                "revenue": 0.02, "networkName": "N",
                "formats": {"rewarded": {"grantReward": false, "failLoads": 2, "errorCode": "NoNetwork",
                                         "adSeconds": 5}}}})";
  AdSettings s;
  std::string error;
  ASSERT_TRUE(sdk::ParseAdSettings(text, "ads.json", s, &error)) << error;
  // The key is built from 86 equal letters because the parser insists on that length; the text
  // above is spliced around it.
  EXPECT_EQ(s.sdkKey, std::string(86, 'k'));
  EXPECT_EQ(s.adUnit(AdFormat::Banner), "0123456789abcdef");
  EXPECT_EQ(s.adUnit(AdFormat::Rewarded), "fedcba9876543210");
  // An identifier given as "" is accepted and reads the same as one left out, like the
  // interstitial below.
  EXPECT_EQ(s.adUnit(AdFormat::MRec), "");
  EXPECT_EQ(s.adUnit(AdFormat::Interstitial), "");
  EXPECT_FLOAT_EQ(s.initialiseSeconds, 0.1f);
  // Zero is a valid time; only values outside 0 to 3600 are refused.
  EXPECT_EQ(s.refreshSeconds, 0);
  EXPECT_DOUBLE_EQ(s.revenue, 0.02);
  EXPECT_EQ(s.networkName, "N");
  // Network-wide times reach every format; a format's own keys win.
  EXPECT_EQ(s.format(AdFormat::Banner).loadSeconds, 2);
  EXPECT_EQ(s.format(AdFormat::Interstitial).adSeconds, 3);
  // The network-wide 3 s is overridden by the 5 s of the rewarded record, while its load time,
  // absent there, stays at the shared 2 s.
  EXPECT_EQ(s.format(AdFormat::Rewarded).adSeconds, 5);
  EXPECT_EQ(s.format(AdFormat::Rewarded).loadSeconds, 2);
  EXPECT_FALSE(s.format(AdFormat::Rewarded).grantReward);
  EXPECT_EQ(s.format(AdFormat::Rewarded).failLoads, 2);
  EXPECT_EQ(s.format(AdFormat::Rewarded).errorCode, sdk::AdErrorCode::NoNetwork);
}

TEST(AdSettingsFile, BadSettingsAreRefusedWithTheirPlace) {
  const struct {
    const char* text;
    const char* error;  // the whole error starts "ads.json: " or "ads.json:LINE:COL"
  } cases[] = {
      {R"({"adUnits": {"banner": "0123"}})", "ads.json: adUnits.banner: expects an ad-unit identifier of 16"},
      {R"({"adUnits": {"banner": "0123456789ABCDEF"}})", "ads.json: adUnits.banner: expects an ad-unit identifier"},
      {R"({"adUnits": {"banner": 12}})", "ads.json: adUnits.banner: "},
      {R"({"adUnits": {"video": "0123456789abcdef"}})", "ads.json: adUnits.video: unknown ad format"},
      {R"({"sdkKey": "short"})", "ads.json: sdkKey: expects an SDK key of 86"},
      {R"({"network": {"loadSeconds": -1}})", "ads.json: network.loadSeconds: expects seconds from 0 to 3600"},
      {R"({"network": {"adSeconds": "1"}})", "ads.json: network.adSeconds: expects seconds (a number)"},
      {R"({"network": {"revenue": -0.5}})", "ads.json: network.revenue: expects revenue"},
      {R"({"network": {"latency": 1}})", "ads.json: network.latency: unknown key of \"network\""},
      {R"({"network": {"formats": {"rewarded": {"failLoads": 1.5}}}})",
       "ads.json: network.formats.rewarded.failLoads: expects a whole number"},
      {R"({"network": {"formats": {"rewarded": {"errorCode": "Oops"}}}})",
       "ads.json: network.formats.rewarded.errorCode: expects one of Unspecified, NoFill"},
      {R"({"network": {"formats": {"rewarded": {"fill": 1}}}})",
       "ads.json: network.formats.rewarded.fill: expects true or false"},
      {R"({"network": {"formats": {"popup": {}}}})", "ads.json: network.formats.popup: unknown ad format"},
      {R"({"network": {"formats": []}})", "ads.json: network.formats: expects a record"},
      {R"({"units": {}})", "ads.json: units: unknown key"},
      {R"([1, 2])", "ads.json: expects a record of \"sdkKey\""},
      {"{\"adUnits\": {\n  \"banner\": }", "ads.json:2:"},
  };
  for (auto& c : cases) {
    AdSettings s;
    // A marker that none of the texts sets. If it survives, the failed parse did not overwrite the
    // caller's settings with defaults.
    s.networkName = "unchanged";
    std::string error;
    EXPECT_FALSE(sdk::ParseAdSettings(c.text, "ads.json", s, &error)) << c.text;
    // rfind with position 0 can match only at the start, so this is a prefix test and the rows may
    // leave out the end of a long message. The last row breaks the syntax on its second line and
    // so expects "ads.json:2:", leaving the column open.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << "\n  got: " << error;
    EXPECT_EQ(s.networkName, "unchanged") << c.text;
  }
}

TEST(AdSettingsFile, TheKeyNeverAppearsInAnError) {
  // 85 letters and one "!" make 86 characters: the length is right and the last character is what
  // gets the key refused.
  const std::string key = std::string(85, 'x') + "!";
  AdSettings s;
  std::string error;
  EXPECT_FALSE(sdk::ParseAdSettings(R"({"sdkKey": ")" + key + R"("})", "ads.json", s, &error));
  // Four letters in a row are enough to betray the key, so a shortened quotation of it would fail
  // as well.
  EXPECT_EQ(error.find("xxxx"), std::string::npos) << error;
}

using AdSettingsLoading = EngineTest;

TEST_F(AdSettingsLoading, AMissingFileNamesNoUnitsAndABadOneIsReportedOnce) {
  // No content/ads.json: defaults, no error, no unit, so no format.
  {
    // The inner block ends this capture before the next part starts counting lines of its own.
    LogCapture log;
    EXPECT_EQ(sdk::AdSdk::Settings().adUnit(AdFormat::Rewarded), "");
    EXPECT_EQ(sdk::AdSdk::Settings().format(AdFormat::Rewarded).loadSeconds, 0.5f);
    EXPECT_EQ(sdk::AdSdk::Settings().format(AdFormat::Interstitial).adSeconds, 1.0f);
    EXPECT_TRUE(sdk::AdSdk::Settings().format(AdFormat::AppOpen).fill);
    EXPECT_TRUE(log.lines().empty());
  }
  // Without the reset, the defaults read above would still be held and the new file would not be
  // looked at.
  World::Reset();
  WriteContent("ads.json", R"({"adUnits": {"rewarded": "123"}})");
  LogCapture log;
  // This first access reads the file, refuses "123" as too short and logs it; the identifier stays
  // empty. The repeated access after it must not log again, hence exactly one line.
  EXPECT_EQ(sdk::AdSdk::Settings().adUnit(AdFormat::Rewarded), "");
  (void)sdk::AdSdk::Settings();
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
  // Searched anywhere in the line, since the log may put more text before the file name.
  EXPECT_NE(log.lines()[0].text.find("ads.json: adUnits.rewarded: expects"), std::string::npos) << log.lines()[0].text;
  // A good file is read after the next reset.
  World::Reset();
  WriteContent("ads.json", R"({"adUnits": {"rewarded": "00000000000000e4"}})");
  EXPECT_EQ(sdk::AdSdk::Settings().adUnit(AdFormat::Rewarded), "00000000000000e4");
}

TEST(AdSettingsFile, TheShippedFileIsValid) {
  const char* source = std::getenv("REDOUBT_SOURCE_DIR");
  // Stops the test here, because building a std::string from a null pointer is undefined
  // behaviour.
  ASSERT_NE(source, nullptr);
  AdSettings s;
  std::string error;
  ASSERT_TRUE(sdk::LoadAdSettings(std::string(source) + "/content/ads.json", s, &error)) << error;
  // Count closes the enumeration, so the loop covers each format. An empty identifier would pass
  // the parser but switch that format off in the game.
  for (int f = 0; f < static_cast<int>(AdFormat::Count); ++f)
    EXPECT_FALSE(s.adUnit(static_cast<AdFormat>(f)).empty()) << sdk::AdFormatKey(static_cast<AdFormat>(f));
  EXPECT_EQ(s.sdkKey.size(), 86u);
}

}  // namespace
}  // namespace redoubt::testing

// content/remote_config.json: values of every JSON kind, the service settings, and malformed files
// refused whole with the file and the place; and how one value reads as each type.

#include <gtest/gtest.h>

#include "platform/sdk/analytics/remote_config_file.h"

namespace redoubt::sdk {
namespace {

// One text covers the four kinds a value can be given as and the service settings. Each value is
// stored as a kind plus its text, and is converted when it is read. A fetchSeconds of 0 is
// accepted, being the lowest value of its range.
TEST(RemoteConfigFile, ReadsValuesOfEveryKindAndTheServiceSettings) {
  RemoteConfigFile f;
  std::string error;
  // The assertion stops the test on a failed parse, since the at() lookups below would throw for
  // keys that were never stored.
  ASSERT_TRUE(ParseRemoteConfig(R"({"values": {"logcat": true, "adDelayTime_sdk": 12, "Mrec_location": "false",
                                               "Device_Settings": {"platform": 0, "androidSettings": []}},
                                    "service": {"dependencies": "UnavailableMissing", "checkSeconds": 2,
                                                "fetch": "throttled", "fetchSeconds": 0, "throttleSeconds": 60}})",
                                "remote_config.json", f, &error))
      << error;
  using Kind = RemoteConfigValue::Kind;
  EXPECT_EQ(f.values.at("logcat").kind(), Kind::Bool);
  // A number is kept as text, so 12 reads back as "12", with no decimals added.
  EXPECT_EQ(f.values.at("adDelayTime_sdk").StringValue(), "12");
  // The quotes decide the kind: "false" in quotes is a text, even though such a text can still be
  // read as a boolean later.
  EXPECT_EQ(f.values.at("Mrec_location").kind(), Kind::Text);
  EXPECT_EQ(f.values.at("Device_Settings").kind(), Kind::Json);
  // A nested record is written back without spaces and with its keys in the order of the file:
  // platform stays ahead of androidSettings, where sorting would swap them.
  EXPECT_EQ(f.values.at("Device_Settings").StringValue(), R"({"platform":0,"androidSettings":[]})");
  EXPECT_EQ(f.service.dependencies, DependencyStatus::UnavailableMissing);
  EXPECT_EQ(f.service.checkSeconds, 2);
  EXPECT_EQ(f.service.fetch, FetchOutcome::Throttled);
  EXPECT_EQ(f.service.throttleSeconds, 60);
}

// Parsing is all or nothing: the target record takes the new content when the whole text is valid,
// and a refusal leaves it as it was.
TEST(RemoteConfigFile, AMalformedFileIsRefusedWholeWithThePlace) {
  struct Case {
    const char* text;
    // This is a fragment searched for within the message, so it can stop before the column or
    // before the rest of a list of choices.
    const char* error;
  };
  // Broken JSON is placed by line, as in "remote_config.json:1:", while well-formed JSON of the
  // wrong shape is placed by its dotted key, as in "values.logcat". Service settings are stricter
  // than values: checkSeconds refuses the quoted "1", though a remote value may hold a number as
  // text.
  const Case cases[] = {
      {R"({"values": {"logcat": tru}})", "remote_config.json:1:"},
      {R"([1, 2])", "remote_config.json: expects a record of \"values\" and \"service\" at the top"},
      {R"({"valeus": {}})", "remote_config.json: valeus: unknown key"},
      {R"({"values": []})", "remote_config.json: values: expects a record of remote values"},
      {R"({"values": {"logcat": null}})", "remote_config.json: values.logcat: expects true, false"},
      {R"({"values": {"": 1}})", "remote_config.json: values: a remote value needs a key"},
      {R"({"service": {"fetch": "sometimes"}})", "remote_config.json: service.fetch: expects one of success"},
      {R"({"service": {"fetchSeconds": -1}})", "remote_config.json: service.fetchSeconds: expects seconds from 0"},
      {R"({"service": {"checkSeconds": "1"}})", "remote_config.json: service.checkSeconds: expects seconds (a number)"},
      {R"({"service": {"dependencies": "Yes"}})", "remote_config.json: service.dependencies: expects one of Available"},
      {R"({"service": {"retries": 3}})", "remote_config.json: service.retries: unknown key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RemoteConfigFile f;
    // The seeded entry would vanish if the parser cleared its target before failing, and would
    // gain company if it stored values as it went.
    f.values["kept"] = RemoteConfigValue(RemoteConfigValue::Kind::Bool, "true");
    std::string error;
    EXPECT_FALSE(ParseRemoteConfig(c.text, "remote_config.json", f, &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(f.values.size(), 1u);  // unchanged
  }
}

// A missing file counts as success, unlike a malformed one. The record is reset to defaults, so
// the stale entry must be gone, and the service is available with fetches that succeed.
TEST(RemoteConfigFile, AMissingFileGivesTheDefaults) {
  RemoteConfigFile f;
  f.values["stale"] = RemoteConfigValue(RemoteConfigValue::Kind::Number, "1");
  EXPECT_TRUE(LoadRemoteConfig("/nonexistent/remote_config.json", f));
  EXPECT_TRUE(f.values.empty());
  EXPECT_EQ(f.service.fetch, FetchOutcome::Success);
  EXPECT_EQ(f.service.dependencies, DependencyStatus::Available);
}

TEST(RemoteConfigValue, ReadsAsBoolAndNumberOnlyWhenItIsOne) {
  using Kind = RemoteConfigValue::Kind;
  struct Case {
    Kind kind;
    const char* text;
    // An empty optional means that the text does not read as this type, which callers can tell
    // apart from a real false or 0.
    std::optional<bool> asBool;
    std::optional<double> asNumber;
  };
  // Booleans are true or false in either case, or exactly 1 or 0, so 12.75 and -3 are numbers but
  // no booleans. A number must use the whole text, which rules out "12abc", and must be finite,
  // which rules out "inf" and "nan".
  const Case cases[] = {
      {Kind::Bool, "true", true, std::nullopt},
      {Kind::Text, "FALSE", false, std::nullopt},
      {Kind::Number, "1", true, 1.0},
      {Kind::Number, "0", false, 0.0},
      {Kind::Number, "12.75", std::nullopt, 12.75},
      {Kind::Text, "-3", std::nullopt, -3.0},
      {Kind::Text, "maybe", std::nullopt, std::nullopt},
      {Kind::Text, "", std::nullopt, std::nullopt},
      {Kind::Text, "12abc", std::nullopt, std::nullopt},
      {Kind::Text, "inf", std::nullopt, std::nullopt},
      {Kind::Text, "nan", std::nullopt, std::nullopt},
      {Kind::Json, "{\"a\":1}", std::nullopt, std::nullopt},
      {Kind::Missing, "", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RemoteConfigValue v(c.kind, c.text);
    EXPECT_EQ(v.BooleanValue(), c.asBool);
    EXPECT_EQ(v.DoubleValue(), c.asNumber);
    // The raw text comes back whatever the kind, even where both conversions above fail.
    EXPECT_EQ(v.StringValue(), c.text);
  }
}

}  // namespace
}  // namespace redoubt::sdk

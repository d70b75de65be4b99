// The remote switches before any fetch, the placement lookup by name, and the logging front they gate.

#include "monetisation/ordo_debuger.h"
#include "monetisation/ordo_remote_config.h"
#include "platform/engine/engine_fixture.h"

namespace redoubt::testing {
namespace {

using RemoteConfigTest = EngineTest;

// Reads the switches as they stand when no fetch has run. They are static fields, so the values
// belong to the whole process and not to an object the test creates.
TEST_F(RemoteConfigTest, BuiltInDefaultsHoldUntilAFetch) {
  EXPECT_TRUE(OrdoRemoteConfig::Use_AppOpen_Ad);
  EXPECT_EQ(OrdoRemoteConfig::Rate_us_popup, 60);
  EXPECT_EQ(OrdoRemoteConfig::inter_ad_delay, 5);
  EXPECT_TRUE(OrdoRemoteConfig::Inter_location_plybtn);
  EXPECT_TRUE(OrdoRemoteConfig::Inter_lvlcmplt);
  EXPECT_TRUE(OrdoRemoteConfig::Inter_lvlfail);
  EXPECT_TRUE(OrdoRemoteConfig::Inter_setingclos);
  EXPECT_TRUE(OrdoRemoteConfig::Mrec_location);
  EXPECT_TRUE(OrdoRemoteConfig::Mrec_gotohom);
  EXPECT_TRUE(OrdoRemoteConfig::Inter_equipment_pnl);
  EXPECT_FALSE(OrdoRemoteConfig::logcat);
  EXPECT_EQ(OrdoRemoteConfig::adDelayTime_sdk, 10);
}

// Moves three switches away from their defaults, one of them from on to off, one from off to on
// and one number from 10 to 30, so that each check after the reset can fail if its value was left
// alone.
TEST_F(RemoteConfigTest, AWorldResetIsAFreshRunWithTheDefaults) {
  OrdoRemoteConfig::Inter_lvlcmplt = false;
  OrdoRemoteConfig::logcat = true;
  OrdoRemoteConfig::adDelayTime_sdk = 30;
  World::Reset();
  EXPECT_TRUE(OrdoRemoteConfig::Inter_lvlcmplt);
  EXPECT_FALSE(OrdoRemoteConfig::logcat);
  EXPECT_EQ(OrdoRemoteConfig::adDelayTime_sdk, 10);
}

TEST_F(RemoteConfigTest, EachPlacementSwitchAnswersByItsExactName) {
  // Pairs the name passed to the lookup with the address of the field expected to answer for it,
  // so the loop can flip the field without a branch per switch.
  struct Case {
    const char* name;
    bool* field;
  };
  const Case switches[] = {
      {"Inter_location_plybtn", &OrdoRemoteConfig::Inter_location_plybtn},
      {"Inter_lvlcmplt", &OrdoRemoteConfig::Inter_lvlcmplt},
      {"Inter_lvlfail", &OrdoRemoteConfig::Inter_lvlfail},
      {"Inter_setingclos", &OrdoRemoteConfig::Inter_setingclos},
      {"Mrec_location", &OrdoRemoteConfig::Mrec_location},
      {"Mrec_gotohom", &OrdoRemoteConfig::Mrec_gotohom},
      {"Inter_equipment_pnl", &OrdoRemoteConfig::Inter_equipment_pnl},
      {"Use_AppOpen_Ad", &OrdoRemoteConfig::Use_AppOpen_Ad},
  };
  // All eight switches are on at the start of a round, because the round before put its own back.
  // That restore at the end is what keeps the rounds independent.
  for (const Case& c : switches) {
    EXPECT_TRUE(OrdoRemoteConfig::PlacementSwitch(c.name)) << c.name;
    *c.field = false;
    EXPECT_FALSE(OrdoRemoteConfig::PlacementSwitch(c.name)) << c.name << " follows its own switch";
    // With one switch off, the seven others must still answer true. A lookup that mapped two names
    // to one field would pass the two checks above but fail here.
    for (const Case& other : switches)
      if (other.field != c.field) {
        EXPECT_TRUE(OrdoRemoteConfig::PlacementSwitch(other.name)) << other.name;
      }
    *c.field = true;
  }
}

TEST_F(RemoteConfigTest, NamesThatAreNoPlacementSwitchAnswerFalse) {
  // Logcat is off by default, so without this line "logcat" could answer false just by reporting
  // its own value. Turned on, a false answer shows that the name is not accepted as a placement.
  OrdoRemoteConfig::logcat = true;
  const char* names[] = {
      "Inter_lvl_failhom",      // a placement, gated by "Inter_lvlfail"
      "Inter_lvl_failrestart",  // likewise
      "inter_lvlcmplt",         // another letter case
      "INTER_LVLCMPLT",
      "Inter_lvlcmplt ",        // trailing space
      "",
      "logcat",                 // a remote switch, but not a placement's
      "Rate_us_popup",
      "Inter_ad_delay",
  };
  // The quotes in the failure text make the trailing space and the empty name visible.
  for (const char* n : names) EXPECT_FALSE(OrdoRemoteConfig::PlacementSwitch(n)) << '"' << n << '"';
}

TEST_F(RemoteConfigTest, TheLoggingFrontIsSilentUntilLogcatIsOn) {
  LogCapture log;
  OrdoDebuger::Log("MAX SDK Initialized");
  OrdoDebuger::LogWarning("warning");
  OrdoDebuger::LogFormat("Defaul Device Json Settings {0}", "{}");
  OrdoDebuger::LogErrorFormat("Remote Config key '{0}' found its value'{1}'.", "logcat", true);
  // All four entry points have been called by now, so this covers plain and formatted logging at
  // once.
  EXPECT_TRUE(log.lines().empty());

  OrdoRemoteConfig::logcat = true;
  OrdoDebuger::Log("MAX SDK Initialized");
  OrdoDebuger::LogWarning("-------- Rewarded Ad is not ready yet --------");
  OrdoDebuger::LogFormat("Defaul Device Json Settings {0}", "[]");
  OrdoDebuger::LogErrorFormat("Remote Config key '{0}' found its value'{1}'.", "Rate_us_popup", 45.0);
  // An assertion, because the lines are indexed below. Four is also the number of calls made since
  // the switch went on: messages from before are dropped and not held back for later.
  ASSERT_EQ(log.lines().size(), 4u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Info);
  EXPECT_EQ(log.lines()[0].text, "MAX SDK Initialized");
  EXPECT_EQ(log.lines()[1].level, LogLevel::Warning);
  EXPECT_EQ(log.lines()[2].level, LogLevel::Info);
  EXPECT_EQ(log.lines()[2].text, "Defaul Device Json Settings []");
  EXPECT_EQ(log.lines()[3].level, LogLevel::Error);
  // The double 45.0 comes out as 45, with no decimal part.
  EXPECT_EQ(log.lines()[3].text, "Remote Config key 'Rate_us_popup' found its value'45'.");
}

}  // namespace
}  // namespace redoubt::testing

// The preference store: defaults, kinds, saving atomically, and files that cannot be read.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <limits>
#include <thread>

#include "engine_fixture.h"

namespace redoubt::testing {
namespace {

using Prefs = EngineTest;

// Reads in binary mode, so comparisons see the exact bytes. A file that cannot be opened gives an
// empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(Prefs, MissingKeysAndOtherKindsGiveTheDefault) {
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevelIndex"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("HealthKit", 3), 3);
  PlayerPrefs::SetInt("Cash", 250);
  PlayerPrefs::SetFloat("Volume", 0.75f);
  PlayerPrefs::SetString("Name", "Redoubt");
  EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 250);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Volume"), 0.75f);
  EXPECT_EQ(PlayerPrefs::GetString("Name"), "Redoubt");
  // The default -1 tells a refused read from a converted one, which would give 250.
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Cash", -1), -1) << "an int is not read as a float";
  EXPECT_EQ(PlayerPrefs::GetString("Cash", "none"), "none");
  // Writing another kind replaces the entry, so the int 250 is gone and not hidden behind the
  // float.
  PlayerPrefs::SetFloat("Cash", 2.5f);  // a key holds one kind: the last written
  EXPECT_EQ(PlayerPrefs::GetInt("Cash", -1), -1);
  EXPECT_TRUE(PlayerPrefs::HasKey("Cash"));
  PlayerPrefs::DeleteKey("Cash");
  EXPECT_FALSE(PlayerPrefs::HasKey("Cash"));
}

TEST_F(Prefs, ValuesStayInMemoryUntilSavedThenReadBack) {
  PlayerPrefs::SetInt("Gold", 12);
  PlayerPrefs::SetFloat("Sensitivity", 0.1f);
  PlayerPrefs::SetString("Quote", "say \"hi\"\n");
  EXPECT_FALSE(std::filesystem::exists(PlayerPrefs::FilePath())) << "nothing written before Save";
  EXPECT_TRUE(PlayerPrefs::IsDirty());
  ASSERT_TRUE(PlayerPrefs::Save());
  EXPECT_FALSE(PlayerPrefs::IsDirty());
  // The float is written in its short form, not widened to a double such as 0.10000000149.
  EXPECT_NE(ReadFile(PlayerPrefs::FilePath()).find("\"Sensitivity\": 0.1"), std::string::npos);
  // Empties the store in memory only. The values found after Load can therefore come from nowhere
  // but the saved file.
  PlayerPrefs::DeleteAll();
  PlayerPrefs::Load(DataPath());
  EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 12);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Sensitivity"), 0.1f);
  EXPECT_EQ(PlayerPrefs::GetString("Quote"), "say \"hi\"\n");
}

TEST_F(Prefs, AFileThatDoesNotParseIsMovedAsideAndTheGameStartsFromDefaults) {
  // Well-formed JSON with a good Cash, refused only for its nesting of 5000 levels.
  const std::string deep = R"({"ints": {"Cash": 5}, "strings": {"deep": )" + std::string(5000, '[') +
                           std::string(5000, ']') + "}}";
  // Each of these costs the whole file. The first holds a readable Cash of 5 before it breaks off,
  // but nothing is taken from a partial read: the check below must get its default 7. "[1, 2, 3]"
  // parses, yet is no object and fares the same.
  const std::string broken[] = {"{\"ints\": {\"Cash\": 5", "[1, 2, 3]", "\x01\x02garbage", "",
                                "{\"floats\": {\"Volume\": 1e999}}",  // past any number: the parser refuses it
                                deep};
  for (const std::string& text : broken) {
    // A fresh folder for each text keeps the name of the moved copy at .corrupt-1.
    std::filesystem::remove_all(DataPath());
    std::filesystem::create_directories(DataPath());
    std::ofstream(PlayerPrefs::FilePath()) << text;
    LogCapture log;
    PlayerPrefs::Load(DataPath());
    EXPECT_EQ(PlayerPrefs::GetInt("Cash", 7), 7) << text;
    EXPECT_TRUE(log.Contains(PlayerPrefs::FilePath() + " could not be read", LogLevel::Warning)) << text;
    EXPECT_TRUE(log.Contains("moved aside to " + PlayerPrefs::FilePath() + ".corrupt-1", LogLevel::Warning)) << text;
    EXPECT_FALSE(std::filesystem::exists(PlayerPrefs::FilePath())) << text;
    EXPECT_EQ(ReadFile(PlayerPrefs::FilePath() + ".corrupt-1"), text) << "kept for a person to look at";
    // With the broken file out of the way its path is free, so saving works again in the same
    // session.
    PlayerPrefs::SetInt("Cash", 1);
    EXPECT_TRUE(PlayerPrefs::Save());
  }
}

// The counterpart of the test above: here the file parses, so the good Cash is kept, only the
// faulty entry is dropped and nothing is moved aside. 1e39 fits a double but not a float, unlike
// 1e999, which the parser itself refuses. A section of the wrong type, as in the last row, is
// reported as a whole.
TEST_F(Prefs, ABadEntryCostsOnlyThatEntryAndTheWarningNamesIt) {
  struct Case {
    const char* text;
    const char* place;
  } cases[] = {
      {R"({"ints": {"Cash": 500, "Level": "five"}})", "ints.Level"},
      {R"({"ints": {"Cash": 500, "Level": 99999999999}})", "ints.Level"},
      {R"({"ints": {"Cash": 500, "Level": 1.5}})", "ints.Level"},
      {R"({"ints": {"Cash": 500}, "floats": {"Volume": 1e39}})", "floats.Volume"},  // infinite as a float
      {R"({"ints": {"Cash": 500}, "floats": {"Volume": "Infinity"}})", "floats.Volume"},
      {R"({"ints": {"Cash": 500}, "floats": {"Volume": [1]}})", "floats.Volume"},
      {R"({"ints": {"Cash": 500}, "strings": {"Name": 3}})", "strings.Name"},
      {R"({"ints": {"Cash": 500}, "strings": [1, 2]})", "strings"},
  };
  for (auto& c : cases) {
    std::filesystem::remove_all(DataPath());
    std::filesystem::create_directories(DataPath());
    std::ofstream(PlayerPrefs::FilePath()) << c.text;
    LogCapture log;
    PlayerPrefs::Load(DataPath());
    EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 500) << c.text;
    // The colon after the place pins the exact path, so "strings" is not satisfied by a warning
    // about "strings.Name".
    EXPECT_TRUE(log.Contains(std::string("prefs.json: ") + c.place + ": ", LogLevel::Warning)) << c.text;
    EXPECT_FALSE(std::filesystem::exists(PlayerPrefs::FilePath() + ".corrupt-1")) << c.text;
    ASSERT_TRUE(PlayerPrefs::Save());
    std::string error;
    // Saving writes the store as it was loaded, without the bad entry, so the new file reads back
    // and still holds Cash.
    EXPECT_TRUE(PlayerPrefs::LoadFromText(ReadFile(PlayerPrefs::FilePath()), &error)) << "saved back: " << error;
    EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 500) << c.text;
  }
}

// JSON has no way to write infinity or NaN, so such a value must be stopped in SetFloat, before it
// can reach the file.
TEST_F(Prefs, InfiniteFloatsAreRefusedWhenSetSoTheFileAlwaysReadsBack) {
  PlayerPrefs::SetFloat("Volume", 0.5f);
  for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN()}) {
    // Needed because an uncaptured misuse aborts in some builds. A new capture for each value
    // keeps the count at one.
    MisuseCapture misuse;
    PlayerPrefs::SetFloat("Volume", bad);
    ASSERT_EQ(misuse.reports().size(), 1u);
    EXPECT_NE(misuse.reports()[0].find("\"Volume\""), std::string::npos) << misuse.reports()[0];
  }
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Volume"), 0.5f) << "the value stays as it was";
  ASSERT_TRUE(PlayerPrefs::Save());
  std::string error;
  EXPECT_TRUE(PlayerPrefs::LoadFromText(ReadFile(PlayerPrefs::FilePath()), &error)) << error;
}

// A file that is there but cannot be read may hold a player's progress: it is never written over.
// Tests run as root, who reads any file whatever its mode, so the unreadable file is a folder in
// its place, or a read error injected for that one path.
TEST_F(Prefs, AFileThatCannotBeReadIsNeverWrittenOver) {
  const std::string stored = R"({"ints": {"Cash": 99000, "CurrentLevelIndex": 7}})";
  for (bool folder : {false, true}) {
    std::filesystem::remove_all(DataPath());
    std::filesystem::create_directories(DataPath());
    if (folder) {
      std::filesystem::create_directories(PlayerPrefs::FilePath());
      std::ofstream(PlayerPrefs::FilePath() + "/inside") << stored;
    } else {
      std::ofstream(PlayerPrefs::FilePath()) << stored;
      // The failure lasts for the Load only. Save is still refused after it has been lifted, so
      // the refusal comes from what Load met, not from a new attempt to read.
      Content::FailReadsOf(PlayerPrefs::FilePath());
    }
    LogCapture log;
    PlayerPrefs::Load(DataPath());
    Content::FailReadsOf("");
    EXPECT_EQ(PlayerPrefs::GetInt("Cash", 7), 7) << "starts from defaults";
    EXPECT_TRUE(log.Contains(PlayerPrefs::FilePath() + " exists but could not be read", LogLevel::Warning));
    // Gives the store a change worth saving, so Save returning false is a refusal and not a lack
    // of work.
    PlayerPrefs::SetInt("Cash", 1);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(log.Contains("preferences not saved", LogLevel::Warning));
    if (folder)
      EXPECT_EQ(ReadFile(PlayerPrefs::FilePath() + "/inside"), stored);
    else
      EXPECT_EQ(ReadFile(PlayerPrefs::FilePath()), stored) << "the player's file is as it was";
    // A refused save must not leave a half-done temporary file behind either.
    EXPECT_FALSE(std::filesystem::exists(PlayerPrefs::FilePath() + ".tmp"));
  }
}

TEST_F(Prefs, ABrokenFileThatCannotBeMovedAsideIsKeptAndTheWarningSaysSo) {
  // Every name for a copy is taken (by earlier broken files, which must survive too).
  for (int n = 1; n < 1000; ++n) std::ofstream(PlayerPrefs::FilePath() + ".corrupt-" + std::to_string(n)) << n;
  // With names 1 to 999 all taken the broken file has to stay where it is. Saving is then refused
  // for the session, since it would overwrite the only copy.
  std::ofstream(PlayerPrefs::FilePath()) << "{broken";
  LogCapture log;
  PlayerPrefs::Load(DataPath());
  EXPECT_TRUE(log.Contains("could not be moved aside (no free name", LogLevel::Warning));
  EXPECT_FALSE(log.Contains("moved aside to"));
  PlayerPrefs::SetInt("Cash", 1);
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_EQ(ReadFile(PlayerPrefs::FilePath()), "{broken");
  // Each earlier copy holds its own number, so an overwritten one would show.
  EXPECT_EQ(ReadFile(PlayerPrefs::FilePath() + ".corrupt-999"), "999");
}

TEST_F(Prefs, AProcessKilledWhileSavingLeavesTheOldFileOrTheNewOne) {
  // A child saves ever larger values as fast as it can; it is killed at a random moment. Whatever
  // instant the kill lands on, the file on disk must be a whole store.
  for (int round = 0; round < 12; ++round) {
    // Every round first saves a whole file, so there is an old version to fall back on even if the
    // child is killed before its first save.
    PlayerPrefs::SetInt("Counter", 0);
    // The padding makes the file long enough for a partial write to show, as a parse error or a
    // shorter string.
    PlayerPrefs::SetString("Padding", std::string(4096, 'x'));
    ASSERT_TRUE(PlayerPrefs::Save());
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The loop has no exit, so the child never returns into the test framework; only the kill
      // ends it. SIGKILL cannot be caught, so no cleanup runs in the child.
      for (int i = 1;; ++i) {
        PlayerPrefs::SetInt("Counter", i);
        PlayerPrefs::Save();
      }
    }
    // The delay grows from 2 ms to 35 ms over the twelve rounds, to spread the kills over
    // different moments of a save.
    std::this_thread::sleep_for(std::chrono::milliseconds(2 + round * 3));
    ::kill(child, SIGKILL);
    // Waiting for the child ensures that it is gone before the file is read, and leaves no zombie
    // process behind.
    int status = 0;
    ::waitpid(child, &status, 0);
    std::string error;
    ASSERT_TRUE(PlayerPrefs::LoadFromText(ReadFile(PlayerPrefs::FilePath()), &error)) << "round " << round << ": " << error;
    // 0 is the old file and anything above it one of the child's saves. The default -1 would mean
    // that Counter is missing.
    EXPECT_GE(PlayerPrefs::GetInt("Counter", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetString("Padding").size(), 4096u);
  }
}

}  // namespace
}  // namespace redoubt::testing

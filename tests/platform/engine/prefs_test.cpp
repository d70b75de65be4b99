// The preference store: defaults, kinds, saving atomically, and files that cannot be read.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine_fixture.h"

namespace redoubt::testing {
namespace {

using Prefs = EngineTest;

// Exercises the key-value preference store through its file as well as its calls: what a read
// gives for a missing key or another kind, when values reach the disk, and what survives bad
// content or a killed process. The store is static, so each test acts on one shared set of values,
// and the file sits where FilePath points once the fixture is set up. Reading the raw bytes here
// lets tests inspect the file without going through the loader.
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
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Cash", -1), -1) << "an int is not read as a float";
  EXPECT_EQ(PlayerPrefs::GetString("Cash", "none"), "none");
  PlayerPrefs::SetFloat("Cash", 2.5f);  // a key holds one kind: the last written
  // The key still exists, but now as a float, so the int read falls back to -1 instead of giving
  // 250 or 2.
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
  EXPECT_NE(ReadFile(PlayerPrefs::FilePath()).find("\"Sensitivity\": 0.1"), std::string::npos);
  // Emptying memory first means the values read below can come only from the file. DeleteAll must
  // therefore leave the saved file alone.
  PlayerPrefs::DeleteAll();
  PlayerPrefs::Load(DataPath());
  EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 12);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Sensitivity"), 0.1f);
  EXPECT_EQ(PlayerPrefs::GetString("Quote"), "say \"hi\"\n");
}

TEST_F(Prefs, AnUnreadableFileIsMovedAsideAndTheGameStartsFromDefaults) {
  // In order: JSON cut short, valid JSON that is not a record, text where an int belongs, a number
  // beyond 32 bits, and text that is not JSON.
  const char* broken[] = {"{\"ints\": {\"Cash\": 5", "[1, 2, 3]", "{\"ints\": {\"Cash\": \"five\"}}",
                          "{\"ints\": {\"Cash\": 99999999999}}", "\x01\x02garbage"};
  for (const char* text : broken) {
    // Each round starts with an empty folder, so the file moved aside is numbered 1 every time.
    std::filesystem::remove_all(DataPath());
    std::filesystem::create_directories(DataPath());
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // reads it.
    std::ofstream(PlayerPrefs::FilePath()) << text;
    LogCapture log;
    PlayerPrefs::Load(DataPath());
    EXPECT_EQ(PlayerPrefs::GetInt("Cash", 7), 7) << text;
    EXPECT_TRUE(log.Contains(PlayerPrefs::FilePath(), LogLevel::Warning)) << text;
    EXPECT_FALSE(std::filesystem::exists(PlayerPrefs::FilePath())) << text;
    EXPECT_EQ(ReadFile(PlayerPrefs::FilePath() + ".corrupt-1"), text) << "kept for a person to look at";
    PlayerPrefs::SetInt("Cash", 1);
    EXPECT_TRUE(PlayerPrefs::Save());
  }
}

TEST_F(Prefs, AProcessKilledWhileSavingLeavesTheOldFileOrTheNewOne) {
  // A child saves ever larger values as fast as it can; it is killed at a random moment. Whatever
  // instant the kill lands on, the file on disk must be a whole store.
  for (int round = 0; round < 12; ++round) {
    PlayerPrefs::SetInt("Counter", 0);
    PlayerPrefs::SetString("Padding", std::string(4096, 'x'));
    // This save gives the file a whole store even if the child dies before finishing its first
    // one.
    ASSERT_TRUE(PlayerPrefs::Save());
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The loop has no exit, so the child cannot fall through into the rest of the test.
      for (int i = 1;; ++i) {
        PlayerPrefs::SetInt("Counter", i);
        PlayerPrefs::Save();
      }
    }
    // The delay grows from 2 ms in round 0 to 35 ms in round 11, to vary where the kill lands.
    std::this_thread::sleep_for(std::chrono::milliseconds(2 + round * 3));
    ::kill(child, SIGKILL);
    // Once the child has been waited for, it can no longer write while the parent reads.
    int status = 0;
    ::waitpid(child, &status, 0);
    std::string error;
    // Parsing the text directly reports damage as an error; Load would move the file aside and
    // carry on with defaults.
    ASSERT_TRUE(PlayerPrefs::LoadFromText(ReadFile(PlayerPrefs::FilePath()), &error)) << "round " << round << ": " << error;
    // The default of -1 tells a missing counter from the 0 saved before the fork.
    EXPECT_GE(PlayerPrefs::GetInt("Counter", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetString("Padding").size(), 4096u);
  }
}

}  // namespace
}  // namespace redoubt::testing

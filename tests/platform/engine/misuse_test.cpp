// Misuse reports and the test log's own checks: what a failed check prints, and errors no check
// looked for.

#include <gtest/gtest.h>

#include <limits>

#include "platform/engine.h"
#include "platform/engine/saturating.h"

namespace redoubt::testing {
namespace {

TEST(Misuse, AbortsInDebugAndSanitizerBuildsAndLogsAnErrorInRelease) {
  {
    // While the capture lives, reports are stored in it. The inner scope ends it, so the calls
    // below take the uncaptured path of this build.
    MisuseCapture capture;
    ReportMisuse("SetFloat(\"Volume\"): inf");
    ASSERT_EQ(capture.reports().size(), 1u) << "captured, neither aborted nor logged";
  }
  if (MisuseAborts()) {
    // EXPECT_DEATH runs the call in a child process, so the abort does not end the test run.
    EXPECT_DEATH(ReportMisuse("a wrong call"), "misuse: a wrong call");
  } else {
    LogCapture log;
    ReportMisuse("a wrong call");
    EXPECT_TRUE(log.Contains("misuse: a wrong call", LogLevel::Error));
  }
}

TEST(LogChecks, AFailedCheckShowsTheLinesThatWereLogged) {
  LogCapture log;
  EngineLog::Warning("the first line");
  Debug::LogError("the second line");
  // The results are kept instead of asserted, so that a failing check's message can itself be
  // tested.
  const ::testing::AssertionResult missing = log.Contains("nowhere");
  EXPECT_FALSE(missing);
  EXPECT_NE(std::string(missing.message()).find("no line contains \"nowhere\""), std::string::npos) << missing.message();
  EXPECT_NE(std::string(missing.message()).find("warning: the first line"), std::string::npos) << missing.message();
  EXPECT_NE(std::string(missing.message()).find("error: the second line"), std::string::npos) << missing.message();
  // Negating an AssertionResult flips the outcome and keeps the message, so a failed "must not
  // contain" check also explains itself.
  const ::testing::AssertionResult present = !log.Contains("first");
  EXPECT_NE(std::string(present.message()).find("a line contains \"first\""), std::string::npos) << present.message();
}

TEST(LogChecks, ErrorLinesNoCaptureLookedForAreNoted) {
  LogCapture watch(LogCapture::Mode::Watch);
  EngineLog::Error("unlooked-for");
  {
    // Being open while the error is logged is enough: this capture makes no Contains call, and the
    // outer watch still leaves the line out.
    LogCapture looking;
    EngineLog::Error("looked-for");
  }
  EngineLog::Warning("a warning is no fault");
  EXPECT_EQ(watch.UnexpectedErrors(), std::vector<std::string>{"unlooked-for"});
}

TEST(Saturating, StoredNumbersStopAtTheEndsInsteadOfWrapping) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
  struct Case {
    int32_t a, b, sum, difference, product;
  } cases[] = {
      {kMax, 1, kMax, kMax - 1, kMax},      {kMax, 500, kMax, kMax - 500, kMax},
      {kMin, -1, kMin, kMin + 1, kMax},     {kMin, 1, kMin + 1, kMin, kMin},
      {1, kMin, kMin + 1, kMax, kMin},      {100, 200, 300, -100, 20000},
      {kMax, kMax, kMax, 0, kMax},          {kMax / 2 + 1, 2, kMax / 2 + 3, kMax / 2 - 1, kMax},
      {-3, kMax, kMax - 3, kMin, kMin},
  };
  // Each pair goes through all three operations. For example, kMin * -1 is 2147483648, one more
  // than kMax, and stops there; -3 - kMax falls below kMin and stops at kMin.
  for (auto& c : cases) {
    EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(SaturatingSub(c.a, c.b), c.difference) << c.a << " - " << c.b;
    EXPECT_EQ(SaturatingMul(c.a, c.b), c.product) << c.a << " * " << c.b;
  }
}

}  // namespace
}  // namespace redoubt::testing

// The in-app review flow: request then launch, on real time (the game may be paused), and its
// outcome in the log; the review stand-in's refusal of an info it never handed out.

#include "monetisation/policy/inapp_review_manager.h"
#include "platform/sdk/review/review_sdk.h"
#include "policy_fixture.h"

namespace redoubt::testing {
namespace {

using Review = PolicyTest;

// Each case breaks the flow at a different step and compares the counters with the log line. A
// refused request must stop before the launch, while a failed launch still counts as a launch but
// shows nothing.
TEST_F(Review, TheFlowRequestsThenLaunchesAndLogsItsOutcome) {
  using E = sdk::ReviewErrorCode;
  const struct {
    E request, launch;
    std::string line;
    int launches, shown;
  } cases[] = {
      {E::NoError, E::NoError, "<color=green>Rate Us operation successfull</color>", 1, 1},
      {E::StoreNotFound, E::NoError, "<color=orange>StoreNotFound</color>", 0, 0},
      {E::NoError, E::OperationFailed, "<color=orange>OperationFailed</color>", 1, 0},
  };
  for (const auto& c : cases) {
    Fresh(settings);
    sdk::Review::SetSettings({.requestError = c.request, .launchError = c.launch});
    // With the time scale at 0, a flow that waited on game time would never get past its first
    // delay.
    Time::SetTimeScale(0);  // behind a paused rate dialog
    auto* review = GameObject::Create("Shell")->AddComponent<InappReviewManager>();
    LogCapture log;
    review->showRateMenu();
    EXPECT_EQ(sdk::Review::RequestCount(), 0);  // after 0.1 s of real time
    // 0.15 s takes the flow past its 0.1 s wait but leaves the request unanswered, as an answer
    // takes 0.2 s by default.
    Run(0.15);
    EXPECT_EQ(sdk::Review::RequestCount(), 1);
    // Covers the default 0.2 s for the request and 0.5 s for the launch with room to spare.
    Run(1.5);
    EXPECT_EQ(sdk::Review::LaunchCount(), c.launches);
    EXPECT_EQ(sdk::Review::ShownCount(), c.shown);
    // Failures are logged at Info level too; only the colour and the error name set them apart.
    EXPECT_TRUE(log.Contains(c.line, LogLevel::Info)) << c.line;
  }
}

TEST_F(Review, ALaunchWithAnInfoNoRequestGaveIsRefused) {
  sdk::ReviewManager manager;
  auto launch = manager.LaunchReviewFlow({});
  // The refusal is immediate: the operation is already done before any frame has run.
  EXPECT_TRUE(launch->isDone);
  EXPECT_EQ(launch->error, sdk::ReviewErrorCode::InvalidRequest);

  auto request = manager.RequestReviewFlow();
  // The default answer time is 0.2 s, so the info is ready by now.
  Run(0.3);
  ASSERT_TRUE(request->isDone);
  ASSERT_EQ(request->error, sdk::ReviewErrorCode::NoError);
  auto first = manager.LaunchReviewFlow(request->result);
  auto again = manager.LaunchReviewFlow(request->result);  // an info is good for one launch
  EXPECT_EQ(again->error, sdk::ReviewErrorCode::InvalidRequest);
  // The accepted launch needs its 0.5 s. The refused second one neither disturbs it nor adds to
  // the shown count.
  Run(0.6);
  EXPECT_TRUE(first->isDone);
  EXPECT_EQ(first->error, sdk::ReviewErrorCode::NoError);
  EXPECT_EQ(sdk::Review::ShownCount(), 1);
}

TEST_F(Review, AnswersComeFromTheReviewFileAndNoNetworkFailsTheRequest) {
  // Only two keys are given. The launch time is left out and must keep its default of 0.5 s, which
  // is checked below.
  WriteContent("review.json", R"({"launchError": "InternalError", "requestSeconds": 0})");
  auto* review = GameObject::Create("Shell")->AddComponent<InappReviewManager>();
  LogCapture log;
  review->showRateMenu();
  Run(1);
  EXPECT_TRUE(log.Contains("<color=orange>InternalError</color>"));
  EXPECT_EQ(sdk::Review::Settings().requestSeconds, 0);
  EXPECT_EQ(sdk::Review::Settings().launchSeconds, 0.5);

  Network(NetworkReachability::NotReachable);
  review->showRateMenu();
  Run(1);
  EXPECT_TRUE(log.Contains("<color=orange>NoNetwork</color>"));
  // The one launch is from the first call, which counts although it ended in an error. The second
  // call failed at its request and never reached the launch.
  EXPECT_EQ(sdk::Review::LaunchCount(), 1);
}

TEST_F(Review, ABadReviewFileNamesThePlaceAndKeepsTheDefaults) {
  // The expected texts are fragments, searched for within the message. Errors of content name the
  // key; broken syntax names the line instead, hence the 1 after the file name.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {R"({"launchError": "Crash"})", "review.json: launchError: expects one of NoError, StoreNotFound"},
      {R"({"requestSeconds": -1})", "review.json: requestSeconds: expects seconds from 0 to 3600"},
      {R"({"delay": 1})", "review.json: delay: unknown key"},
      {"[1]", "review.json: expects an object"},
      {"{", "review.json:1:"},
  };
  for (const auto& c : cases) {
    sdk::ReviewSettings s;
    std::string error;
    EXPECT_FALSE(sdk::ReadReviewSettings(c.text, "review.json", s, error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    // Settings that fail to read must leave the caller's defaults untouched, whichever key was
    // wrong.
    EXPECT_EQ(s.launchError, sdk::ReviewErrorCode::NoError);
    EXPECT_EQ(s.requestSeconds, 0.2);
  }
  // In a run the error is reported once and the review still works on the defaults.
  WriteContent("review.json", R"({"launchError": 3})");
  // The file now holds a number where an error name belongs, and this time it is read by the
  // running flow instead of by a direct call.
  auto* review = GameObject::Create("Shell")->AddComponent<InappReviewManager>();
  LogCapture log;
  review->showRateMenu();
  Run(1);
  EXPECT_TRUE(log.Contains("review.json: launchError: expects one of", LogLevel::Error));
  EXPECT_TRUE(log.Contains("Rate Us operation successfull"));
}

}  // namespace
}  // namespace redoubt::testing

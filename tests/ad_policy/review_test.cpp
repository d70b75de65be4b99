// The in-app review flow: request then launch, on real time (the game may be paused), and its
// outcome in the log; the review stand-in's refusal of an info it never handed out.

#include "monetisation/policy/inapp_review_manager.h"
#include "platform/sdk/review/review_sdk.h"
#include "policy_fixture.h"

namespace redoubt::testing {
namespace {

using Review = PolicyTest;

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
    Time::SetTimeScale(0);  // behind a paused rate dialog
    auto* review = GameObject::Create("Shell")->AddComponent<InappReviewManager>();
    LogCapture log;
    review->showRateMenu();
    EXPECT_EQ(sdk::Review::RequestCount(), 0);  // after 0.1 s of real time
    Run(0.15);
    EXPECT_EQ(sdk::Review::RequestCount(), 1);
    Run(1.5);
    EXPECT_EQ(sdk::Review::LaunchCount(), c.launches);
    EXPECT_EQ(sdk::Review::ShownCount(), c.shown);
    EXPECT_TRUE(log.Contains(c.line, LogLevel::Info)) << c.line;
  }
}

TEST_F(Review, ALaunchWithAnInfoNoRequestGaveIsRefused) {
  sdk::ReviewManager manager;
  auto launch = manager.LaunchReviewFlow({});
  EXPECT_TRUE(launch->isDone);
  EXPECT_EQ(launch->error, sdk::ReviewErrorCode::InvalidRequest);

  auto request = manager.RequestReviewFlow();
  Run(0.3);
  ASSERT_TRUE(request->isDone);
  ASSERT_EQ(request->error, sdk::ReviewErrorCode::NoError);
  auto first = manager.LaunchReviewFlow(request->result);
  auto again = manager.LaunchReviewFlow(request->result);  // an info is good for one launch
  EXPECT_EQ(again->error, sdk::ReviewErrorCode::InvalidRequest);
  Run(0.6);
  EXPECT_TRUE(first->isDone);
  EXPECT_EQ(first->error, sdk::ReviewErrorCode::NoError);
  EXPECT_EQ(sdk::Review::ShownCount(), 1);
}

}  // namespace
}  // namespace redoubt::testing

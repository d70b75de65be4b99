// The connectivity alert: shown at once when offline, back after every close until the device is
// online, polling every frame while online.

#include "monetisation/policy/internet_check.h"
#include "policy_fixture.h"

namespace redoubt::testing {
namespace {

using Connectivity = PolicyTest;

TEST_F(Connectivity, OfflineAtStartTheAlertAppearsAtOnceAndReturnsAfterEveryClose) {
  Network(NetworkReachability::NotReachable);
  LogCapture log;
  GameObject::Create("Internet")->AddComponent<InternetCheck>();
  Frames(2);
  ASSERT_TRUE(sdk::NativeAlert::IsOpen());
  EXPECT_EQ(sdk::NativeAlert::Title(), "No Internet Connection");
  EXPECT_EQ(sdk::NativeAlert::Message(), "Check Your Internet Connection And Try Again.");
  EXPECT_TRUE(log.Contains("No internet connection"));
  EXPECT_EQ(sdk::NativeAlert::ShownCount(), 1);
  Frames(10);
  EXPECT_EQ(sdk::NativeAlert::ShownCount(), 1);  // waits for the close, no stack of alerts

  for (int close = 1; close <= 3; ++close) {
    sdk::NativeAlert::Press();
    EXPECT_TRUE(sdk::NativeAlert::IsOpen());
    EXPECT_EQ(sdk::NativeAlert::ShownCount(), 1 + close);
  }

  // Back online: the next close ends it, and the check goes on polling.
  Network(NetworkReachability::ReachableViaCarrierDataNetwork);
  sdk::NativeAlert::Press();
  EXPECT_FALSE(sdk::NativeAlert::IsOpen());
  Frames(5);
  EXPECT_FALSE(sdk::NativeAlert::IsOpen());
  Network(NetworkReachability::NotReachable);
  Frames(2);
  EXPECT_TRUE(sdk::NativeAlert::IsOpen());
  EXPECT_EQ(sdk::NativeAlert::ShownCount(), 5);
}

TEST_F(Connectivity, OnlineItLooksEveryFrameAndRetriesDoNotMultiplyTheLooks) {
  auto* check = GameObject::Create("Internet")->AddComponent<InternetCheck>();
  Frames(3);
  EXPECT_FALSE(sdk::NativeAlert::IsOpen());
  EXPECT_TRUE(check->IsInvoking("Internet"));
  for (int i = 0; i < 5; ++i) check->Retry_Btn_Clicked();
  // One pending look: losing the connection opens one alert, not six.
  Network(NetworkReachability::NotReachable);
  Frames(3);
  EXPECT_EQ(sdk::NativeAlert::ShownCount(), 1);
  // A retry while the alert is open and the device still offline leaves that alert.
  check->Retry_Btn_Clicked();
  EXPECT_EQ(sdk::NativeAlert::ShownCount(), 1);
  EXPECT_FALSE(check->IsInvoking("Internet"));

  // A check destroyed while its alert is up: the close finds no one.
  Object::Destroy(check->gameObject());
  Frames(1);
  sdk::NativeAlert::Press();
  EXPECT_FALSE(sdk::NativeAlert::IsOpen());
}

}  // namespace
}  // namespace redoubt::testing

// The purchase button: its price label, each purchase outcome, granting once, what it reports.

#include <gtest/gtest.h>

#include "analytics/tenjin_sdk_initializer.h"
#include "monetisation/analytics_service.h"
#include "purchases/purchases_fixture.h"

namespace redoubt::testing {
namespace {

using OrdoNativeIAP::OrdoIAPButton;
using OrdoNativeIAP::OrdoIAPListener;

// Presses purchase buttons against a simulated store and checks what reaches their scene events. A
// press makes the button listen to the listener's static events; about half a second later the
// store's result passes the receipt and duplicate checks, and the button raises success or
// failure, which the test's Counts record adds up. Each test makes the purchaser before its
// button. Game time moves only while frames run, so a test can step in before, during or after the
// store's screen. The hub defined here just keeps event names for the reporting test.
class FakeHub : public Component, public AnalyticsService {
 public:
  std::vector<std::string> events;
  void CustomEvent(std::string_view name) override { events.emplace_back(name); }
};

class IapButtonTest : public PurchasesTest {};

// With the time scale at zero a wait in game time would never end, so the price can only appear if
// the routine counts real time.
TEST_F(IapButtonTest, ShowsItsOwnPriceFiveRealSecondsAfterItStarts) {
  MakePurchaser();
  Counts counts;
  Text* label = nullptr;
  OrdoIAPButton* button = MakeButton(kStarter, counts, &label);
  Time::SetTimeScale(0);  // the price routine waits in real time
  Run(0.2);
  EXPECT_EQ(label->text, "Loading...");
  // Another product's price leaves the label alone.
  OrdoIAPListener::productPriceSuccessFull(kCoins, "$0.99");
  EXPECT_EQ(label->text, "Loading...");
  EXPECT_FALSE(button->isPriceLoaded);
  // Together with the 0.2 s above this makes 5.2 s, just past the five-second wait.
  Run(5);
  EXPECT_EQ(label->text, "€4,99");
  EXPECT_EQ(button->_productPrice, "€4,99");
  EXPECT_TRUE(button->isPriceLoaded);
  Time::SetTimeScale(1);
}

// Success and failure end the listening, while a deferred purchase keeps it going, and the
// app-open mark follows the same split.
TEST_F(IapButtonTest, EachOutcomeReachesTheSceneEventsAndClearsTheAppOpenMarkASecondLater) {
  struct Case {
    sdk::PurchaseOutcome outcome;
    int success, fail;
    bool listening;  // still waiting for a result afterwards
  };
  const Case cases[] = {
      {sdk::PurchaseOutcome::Success, 1, 0, false},
      {sdk::PurchaseOutcome::Cancelled, 0, 1, false},
      {sdk::PurchaseOutcome::Failed, 0, 1, false},
      {sdk::PurchaseOutcome::Deferred, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(sdk::PurchaseOutcomeName(c.outcome)));
    // The reset wipes what SetUp prepared, so the settings and the log switch are set again for
    // each case.
    World::Reset();
    sdk::StoreSdk::SetSettings(TestSettings());
    OrdoRemoteConfig::logcat = true;
    sdk::StoreSdk::SetOutcome(kCoins, c.outcome);
    MakePurchaser();
    Counts counts;
    OrdoIAPButton* button = MakeButton(kCoins, counts);
    button->purchaseProduct();
    EXPECT_TRUE(AdWasShowing());
    Run(0.7);  // the store's screen takes half a second
    EXPECT_EQ(counts.success, c.success);
    EXPECT_EQ(counts.fail, c.fail);
    EXPECT_EQ(button->isListeningForPurchase(), c.listening);
    EXPECT_TRUE(AdWasShowing());
    // The result came at about 0.5 s and this brings the clock to 1.7 s, past the extra second for
    // which the mark is held. Only a deferred purchase, still without a result, keeps the mark.
    Run(1);
    EXPECT_EQ(AdWasShowing(), c.listening);
  }
}

// The button stays subscribed while approval is pending, so resolving the purchase reaches it at
// once, with no further frames.
TEST_F(IapButtonTest, ADeferredPurchaseGrantsOnceApprovedAndFailsOnceDeclined) {
  MakePurchaser();
  sdk::StoreSdk::SetOutcome(kCoins, sdk::PurchaseOutcome::Deferred);
  Counts counts;
  OrdoIAPButton* button = MakeButton(kCoins, counts);
  button->purchaseProduct();
  Run(1);
  EXPECT_TRUE(sdk::StoreSdk::ResolveDeferred(kCoins, true));
  EXPECT_EQ(counts.success, 1);

  // The deferred outcome set above still applies, so this second purchase waits for approval too.
  button->purchaseProduct();
  Run(1);
  EXPECT_TRUE(sdk::StoreSdk::ResolveDeferred(kCoins, false));
  EXPECT_EQ(counts.fail, 1);
  // Declining ended the pending purchase, so there is nothing left to approve.
  EXPECT_FALSE(sdk::StoreSdk::ResolveDeferred(kCoins, true));

  // With an approval time the store ends it on its own.
  Store([](sdk::StoreSettings& s) { s.deferredSeconds = 2; });
  sdk::StoreSdk::SetOutcome(kCoins, sdk::PurchaseOutcome::Deferred);
  button->purchaseProduct();
  // Half a second of store screen plus two seconds of approval puts the grant at about 2.5 s: not
  // yet at 2 s, done by 3 s.
  Run(2);
  EXPECT_EQ(counts.success, 1);
  Run(1);
  EXPECT_EQ(counts.success, 2);
}

TEST_F(IapButtonTest, APurchaseIsGrantedOnce) {
  MakePurchaser();
  Counts counts;
  OrdoIAPButton* button = MakeButton(kCoins, counts);
  // Pressed twice while the store's screen is up: the second press is refused by the store and
  // must not leave the button listening twice.
  button->purchaseProduct();
  button->purchaseProduct();
  Run(1);
  // The sum is checked because either the refusal or the purchase itself may be the one result the
  // button hears; a button subscribed twice would count two.
  EXPECT_EQ(counts.success + counts.fail, 1);
  button->purchaseProduct();
  Run(1);
  // Read rather than assumed: it is 1 or 2, depending on which result the double press gave.
  const int granted = counts.success;
  ASSERT_GE(granted, 1);
  // The store delivers the last transaction a second time while the button listens again.
  button->purchaseProduct();
  sdk::StoreSdk::SetOutcome(kCoins, sdk::PurchaseOutcome::Deferred);
  // No frames run after the last press, so the button is certainly listening and only the
  // duplicate check can hold back the grant.
  LogCapture log;
  EXPECT_TRUE(sdk::StoreSdk::DeliverAgain(sdk::StoreSdk::Transactions().back()));
  EXPECT_EQ(counts.success, granted);
  EXPECT_TRUE(log.Contains("already granted", LogLevel::Warning));
}

// Hands the listener purchases whose receipt is missing, changed or does not match the product,
// while a button waits for exactly such a success.
TEST_F(IapButtonTest, APurchaseTheStoreDidNotConfirmGrantsNothing) {
  MakePurchaser();
  Counts counts;
  OrdoIAPButton* button = MakeButton(kCoins, counts);
  button->purchaseProduct();
  Run(1);
  ASSERT_EQ(counts.success, 1);
  // A copy taken after the purchase, so it carries a genuine receipt that each case can spoil
  // without touching the store's own product.
  const sdk::Product real = *StorePurchaser::m_StoreController->WithID(kCoins);

  button->purchaseProduct();
  sdk::StoreSdk::SetOutcome(kCoins, sdk::PurchaseOutcome::Deferred);
  struct Case {
    const char* what;
    std::function<void(sdk::Product&)> forge;
  };
  const Case cases[] = {
      {"no receipt", [](sdk::Product& p) { p.receipt.clear(); }},
      {"a made-up receipt",
       [](sdk::Product& p) { p.receipt = R"({"Store":"GooglePlay","TransactionID":"GPA.9999-9999","Payload":"{}"})"; }},
      {"an altered receipt", [](sdk::Product& p) { p.receipt.back() = ' '; }},
      {"another product's receipt", [](sdk::Product& p) { p.definition.id = kStarter; }},
      {"a receipt of another store",
       [](sdk::Product& p) { p.receipt = R"({"Store":"AppleAppStore","TransactionID":"x","Payload":"y"})"; }},
  };
  for (const Case& c : cases) {
    LogCapture log;
    sdk::PurchaseEventArgs args{real};
    // A new transaction number, so that a refusal cannot be put down to the number having been
    // seen before.
    args.purchasedProduct.transactionID = "GPA.fresh";
    c.forge(args.purchasedProduct);
    OrdoIAPListener::purchaseSuccessfull(args);
    EXPECT_EQ(counts.success, 1) << c.what;
    // The count alone would not prove the case with the changed product id, since a coins button
    // ignores other products; the warning shows that the receipt check refused it.
    EXPECT_TRUE(log.Contains("the store did not confirm it", LogLevel::Warning)) << c.what;
    EXPECT_TRUE(log.Contains("Payload") == false) << c.what << ": the receipt is quoted";
  }
  // The real receipt under a new transaction number is still the old transaction.
  LogCapture log;
  sdk::PurchaseEventArgs replay{real};
  replay.purchasedProduct.transactionID = "GPA.fresh";
  OrdoIAPListener::purchaseSuccessfull(replay);
  EXPECT_EQ(counts.success, 1);
  EXPECT_TRUE(log.Contains("already granted", LogLevel::Warning));
  // Refused deliveries must not end the wait, or the button would miss the real result still to
  // come.
  EXPECT_TRUE(button->isListeningForPurchase());
}

// A success carries its product, so a button can compare ids; the failure event carries only a
// reason, so each listening button takes it as its own.
TEST_F(IapButtonTest, TwoButtonsBothHearAFailureButOnlyTheOwnerHearsASuccess) {
  MakePurchaser();
  Counts coins, starter, unknown;
  OrdoIAPButton* a = MakeButton(kCoins, coins);
  OrdoIAPButton* b = MakeButton(kStarter, starter);
  // The coins wait for approval while the starter pack is cancelled: both buttons hear it.
  sdk::StoreSdk::SetOutcome(kCoins, sdk::PurchaseOutcome::Deferred);
  sdk::StoreSdk::SetOutcome(kStarter, sdk::PurchaseOutcome::Cancelled);
  a->purchaseProduct();
  Run(1);
  b->purchaseProduct();
  Run(1);
  EXPECT_EQ(coins.fail, 1);
  EXPECT_EQ(starter.fail, 1);
  // The shared failure ended this button's wait as well, although its own product was only
  // deferred.
  EXPECT_FALSE(a->isListeningForPurchase());

  // A button for a product the store does not sell keeps listening; another product's success
  // passes it by.
  OrdoIAPButton* c = MakeButton("com.redoubt.unknown", unknown);
  c->purchaseProduct();
  sdk::StoreSdk::SetOutcome(kStarter, sdk::PurchaseOutcome::Success);
  b->purchaseProduct();
  Run(1);
  EXPECT_EQ(starter.success, 1);
  EXPECT_EQ(unknown.success + unknown.fail, 0);
  EXPECT_TRUE(c->isListeningForPurchase());
}

// The price event reaches the button between the press and the result, and handling it must not
// drop the purchase subscription.
TEST_F(IapButtonTest, APriceArrivingDuringAPurchaseKeepsItsResult) {
  MakePurchaser();
  Counts counts;
  OrdoIAPButton* button = MakeButton(kCoins, counts);
  button->purchaseProduct();
  OrdoIAPListener::productPriceSuccessFull(kCoins, "$0.99");
  Run(1);
  EXPECT_EQ(counts.success, 1);
}

TEST_F(IapButtonTest, ReportsToAnalyticsAndAttribution) {
  MakePurchaser();
  Counts counts;
  OrdoIAPButton* button = MakeButton(kStarter, counts);
  // No hub yet: the custom event is dropped, "IAP_Purchase" is not.
  button->purchaseProduct();
  Run(1);
  auto events = Analytics();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "IAP_Purchase");
  // Bought before the button's price arrived: the event carries the store's price, never the
  // label's "Loading...".
  const VariantRecord expected = {{"item_id", kStarter}, {"price", "€4,99"}, {"currency", "USD"}};
  EXPECT_EQ(events[0].parameters, expected);

  GameObject* shell = GameObject::Create("Shell");
  shell->SetActive(false);
  auto* hub = shell->AddComponent<FakeHub>();
  AnalyticsService::SetCurrent(hub);
  auto* attribution = shell->AddComponent<TenjinSdkInitializer>();
  attribution->tenjinKey = "test-account";
  shell->SetActive(true);
  Run(0.1);
  OrdoIAPListener::productPriceSuccessFull(kStarter, "€4,99");
  button->purchaseProduct();
  Run(1);
  EXPECT_EQ(hub->events, std::vector<std::string>{std::string(kStarter) + "_Success"});
  EXPECT_EQ(sdk::Attribution::TransactionCount(), 1);
  events = Analytics();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].parameters[1].second, Variant("€4,99"));
}

// The button goes while the store's screen is still up, and the purchase then finishes with nobody
// to tell.
TEST_F(IapButtonTest, ADestroyedButtonHearsNothingMore) {
  MakePurchaser();
  Counts counts;
  OrdoIAPButton* button = MakeButton(kCoins, counts);
  button->purchaseProduct();
  Object::Destroy(button->gameObject());
  Run(1);
  EXPECT_EQ(counts.success, 0);
  // Nothing else subscribes in this test, so an empty event proves that the button removed its own
  // handler; one left behind would call into a destroyed object.
  EXPECT_TRUE(OrdoIAPListener::purchaseSuccess.empty());
}

}  // namespace
}  // namespace redoubt::testing

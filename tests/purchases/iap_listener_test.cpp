// The listener's restore report and its text form.

#include <gtest/gtest.h>

#include "purchases/purchases_fixture.h"

namespace redoubt::testing {
namespace {

using OrdoNativeIAP::IAPRestoreIDs;
using OrdoNativeIAP::OrdoIAPListener;

// Feeds restore reports as JSON text straight into the listener's static methods and watches the
// restore event. A readable report becomes an IAPRestoreIDs record and is raised to subscribers;
// an unreadable one is logged as an error and goes no further. No purchaser or button is made, so
// the handlers added here are the only ones.
class IapListenerTest : public PurchasesTest {};

TEST_F(IapListenerTest, ARestoreReportIsReadAndRaised) {
  std::vector<std::string> texts;
  OrdoIAPListener::purchaseRestore.Add([&texts](const IAPRestoreIDs& ids) { texts.push_back(ids.ToString()); });
  OrdoIAPListener::purchaseRestored(R"({"status": 1, "count": 2, "productIds": ["a", "b"]})");
  // Fields may be missing: the status then reads -1 and the product list is empty.
  OrdoIAPListener::purchaseRestored(R"({"count": 0})");
  EXPECT_EQ(texts, (std::vector<std::string>{"status: 1 count: 2 productIds:  [0] a :  [1] b : ",
                                             "status: -1 count: 0 productIds: "}));
}

TEST_F(IapListenerTest, AMalformedRestoreReportRaisesNothing) {
  int raised = 0;
  OrdoIAPListener::purchaseRestore.Add([&raised](const IAPRestoreIDs&) { ++raised; });
  // In turn: no text, an unclosed object, an array at the top, a word for the status, a number
  // among the ids, and a status too large for an int.
  const char* bad[] = {"", "{", "[1]", R"({"status": "one"})", R"({"productIds": [1]})", R"({"status": 1e20})"};
  for (const char* text : bad) {
    LogCapture log;
    OrdoIAPListener::purchaseRestored(text);
    EXPECT_TRUE(log.Contains("restore report", LogLevel::Error)) << text;
  }
  EXPECT_EQ(raised, 0);
}

// The text form walks the list and prints the count as given; trusting a count of 5 with one id
// would read past the end.
TEST_F(IapListenerTest, ACountLargerThanTheListNamesOnlyTheList) {
  IAPRestoreIDs ids;
  ids.status = 1;
  ids.count = 5;
  ids.productIds = {"a"};
  EXPECT_EQ(ids.ToString(), "status: 1 count: 5 productIds:  [0] a : ");
}

// Has no expectations: it passes if raising each event with no handler returns normally.
TEST_F(IapListenerTest, EventsWithoutSubscribersDoNothing) {
  OrdoIAPListener::purchaseFailed("UserCancelled");
  OrdoIAPListener::productPriceSuccessFull("a", "$1");
  OrdoIAPListener::purchaseRestored("{}");
}

}  // namespace
}  // namespace redoubt::testing

// The game's "{0}" texts: keys must come out the same wherever they are built.

#include <gtest/gtest.h>

#include "monetisation/text_format.h"

namespace redoubt::testing {
namespace {

TEST(TextFormat, SubstitutesNumberedArguments) {
  EXPECT_EQ(FormatText("Location{0}", 0), "Location0");
  EXPECT_EQ(FormatText("{0}_region_{1}", "Location2", 11), "Location2_region_11");
  EXPECT_EQ(FormatText("{0}_level_{1}", std::string("Location0_region_1"), 4), "Location0_region_1_level_4");
  EXPECT_EQ(FormatText("{1}-{0}-{1}", 1, 2), "2-1-2") << "out of order and repeated";
  EXPECT_EQ(FormatText("{0}", -3), "-3");
  EXPECT_EQ(FormatText("{0}", 1234567890123LL), "1234567890123") << "no grouping, no padding";
  EXPECT_EQ(FormatText("{0}|{1}|{2}", 1.5f, 2.0, 0.25f), "1.5|2|0.25");
  EXPECT_EQ(FormatText("{0}/{1}", true, false), "true/false");
  EXPECT_EQ(FormatText("{0}", std::string_view("view")), "view");
  EXPECT_EQ(FormatText("no placeholders"), "no placeholders");
}

TEST(TextFormat, MalformedPlaceholdersStayAsWritten) {
  const std::pair<const char*, const char*> cases[] = {
      {"{1}", "{1}"},              // no such argument
      {"{0", "{0"},                // unclosed
      {"{}", "{}"},                // no index
      {"{x}", "{x}"},
      {"{0:F2}", "{0:F2}"},        // format parts are not read
      {"{0,5}", "{0,5}"},
      {"{99999999999999999999}", "{99999999999999999999}"},  // an index too large to hold
      {"{{0}}", "{0}"},            // doubled braces are literal braces
      {"a}b{", "a}b{"},
      {"", ""},
  };
  for (auto& [format, expected] : cases) EXPECT_EQ(FormatText(format, "A"), expected) << format;
}

}  // namespace
}  // namespace redoubt::testing

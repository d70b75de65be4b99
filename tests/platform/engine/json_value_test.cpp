// JSON read straight into values: the same values as through a document, and a nesting limit that
// names the file and the path instead of overflowing the stack.

#include <gtest/gtest.h>

#include "platform/engine/detail/json_variant.h"

namespace redoubt::testing {
namespace {

TEST(JsonValues, ReadStraightIntoValuesTheyEqualThoseReadThroughADocument) {
  const std::string text = R"({"a": 1, "b": [1.5, "x", null, true, {"c": -2}], "a": 7,
                               "big": 18446744073709551615, "nested": {"d": [[]], "e": {}}})";
  nlohmann::ordered_json doc;
  std::string error;
  ASSERT_TRUE(detail::ParseJson(text, "f.json", doc, error)) << error;
  Variant straight;
  ASSERT_TRUE(detail::ParseJsonToVariant(text, "f.json", straight, error)) << error;
  EXPECT_EQ(straight, detail::JsonToVariant(doc));
  // A repeated key keeps its first place and takes its last value, as in the document.
  ASSERT_TRUE(straight.as<VariantRecord>());
  EXPECT_EQ(straight.as<VariantRecord>()->front().first, "a");
  EXPECT_EQ(straight.find("a")->toInt(), 7);
}

TEST(JsonValues, NestingPastTheLimitIsRefusedWithTheFileAndThePath) {
  struct Case {
    std::string text;
    const char* path;
  } cases[] = {
      {R"({"objects": [{"fields": {"x": )" + std::string(50000, '[') + std::string(50000, ']') + "}}]}",
       "objects[0].fields.x[0][0][0][0]"},
      {std::string(5000, '[') + std::string(5000, ']'), "[0][0][0][0][0][0][0][0]..."},
      {std::string(200, '['), "[0][0]"},  // unterminated as well: the depth is what stops it first
  };
  for (auto& c : cases) {
    std::string error;
    Variant v;
    EXPECT_FALSE(detail::ParseJsonToVariant(c.text, "deep.json", v, error));
    EXPECT_EQ(error.rfind("deep.json: ", 0), 0u) << error;
    EXPECT_NE(error.find("nests deeper than 128 levels"), std::string::npos) << error;
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
    nlohmann::ordered_json doc;
    std::string docError;
    EXPECT_FALSE(detail::ParseJson(c.text, "deep.json", doc, docError));
    EXPECT_EQ(docError, error) << "both readers say the same";
  }
  // Up to the limit is fine.
  std::string error;
  Variant v;
  EXPECT_TRUE(detail::ParseJsonToVariant(std::string(128, '[') + std::string(128, ']'), "ok.json", v, error)) << error;
}

TEST(JsonValues, SyntaxErrorsNameTheLineAndColumn) {
  const char* cases[][2] = {
      {"{\n  \"a\": 1,\n  ,\n}", "bad.json:3:3: "},
      {"", "bad.json:1:1: "},
      {"{\"x\": 1e999}", "number overflow"},
      {"[1] 2", "bad.json:1:5: "},
  };
  for (auto& c : cases) {
    std::string error;
    Variant v;
    EXPECT_FALSE(detail::ParseJsonToVariant(c[0], "bad.json", v, error));
    EXPECT_NE(error.find(c[1]), std::string::npos) << c[0] << " -> " << error;
  }
}

}  // namespace
}  // namespace redoubt::testing

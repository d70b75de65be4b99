// The brain tools of the `redoubt` program: the catalogue against the design's class lists and the
// catalogue in docs/, the checker on every shipped brain and on broken ones, the picture, and the
// compact authoring form's round trip on every shipped brain.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/brain_compact.h"
#include "app/brain_files.h"
#include "app/cli.h"
#include "graph_ai/brain.h"
#include "graph_ai/brain_asset.h"
#include "graph_ai/catalogue.h"

namespace redoubt::app {
namespace {

namespace fs = std::filesystem;

// Checks the brain commands by calling the program's Main inside the test process and comparing
// the exit code and captured text with fixtures, the shipped content and the docs. The commands
// for listing, checking and drawing go through Redoubt, which hands back an Outcome. The compact
// form tests skip the command line and call ImportCompact and ExportCompact directly, comparing
// exported text to see whether anything was lost. ShippedBrains feeds both the check and the round
// trip, so a new brain in the content folder is covered without editing a test.
struct Outcome {
  int code = 0;
  std::string out, err;
};
// Takes the arguments without the program name and puts "redoubt" in front, so {"brain", "check"}
// reaches Main as three arguments with argc 3. The vector is a copy, which leaves the caller's
// list as it was. The pointer array has no closing null entry, so Main has to go by the count.
Outcome Redoubt(std::vector<std::string> args) {
  // This has to happen before the pointers are collected: inserting moves the strings and may
  // reallocate them, and pointers taken earlier would then dangle.
  args.insert(args.begin(), "redoubt");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  Outcome r;
  r.code = Main(static_cast<int>(argv.size()), argv.data(), out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// Full paths of the .json files directly inside the brains folder, without descending into
// subfolders. A missing folder throws, while a folder with no brains gives an empty list, which is
// why EveryShippedBrainPasses asserts that there is something to check.
std::vector<std::string> ShippedBrains() {
  std::vector<std::string> brains;
  for (const auto& e : fs::directory_iterator(fs::path(REDOUBT_SHIPPED_CONTENT) / "brains"))
    if (e.path().extension() == ".json") brains.push_back(e.path().string());
  // A directory is iterated in no specified order; sorting keeps the command line and any failure
  // output the same on every machine.
  std::sort(brains.begin(), brains.end());
  return brains;
}
std::string Fixture(const char* name) { return (fs::path(REDOUBT_FIXTURES) / name).string(); }

// The fixture groups names under headers in square brackets, with blank lines and lines starting
// with # skipped. Both sides become one set of names per kind, so order and repeats don't matter.
TEST(BrainCatalogue, ListsEveryClassOfTheDesignWithItsKindAndNothingElse) {
  std::map<std::string, std::set<std::string>> expected;  // kind -> names
  std::ifstream lists(Fixture("catalogue_lists.txt"));
  std::string line, kind;
  while (std::getline(lists, line)) {
    if (line.empty() || line[0] == '#') continue;
    // The length passed to substr is the bracket's position less one: for "[abc]" the bracket is
    // at 4, so three characters from index 1 give "abc". Later names go to this kind until the
    // next header.
    if (line[0] == '[') kind = line.substr(1, line.find(']') - 1);
    else expected[kind].insert(line);
  }
  // A lists file that can't be opened yields no lines and no kinds, so it fails here instead of
  // comparing nothing with nothing.
  ASSERT_EQ(expected.size(), 3u);
  const Outcome r = Redoubt({"brain", "catalogue", "--format", "json"});
  ASSERT_EQ(r.code, 0) << r.err;
  const nlohmann::json listing = nlohmann::json::parse(r.out);
  std::map<std::string, std::set<std::string>> listed;
  for (const auto& c : listing.at("classes")) listed[c.at("kind").get<std::string>()].insert(c.at("name").get<std::string>());
  // Set equality catches both a missing class and an extra one. A kind absent from the listing is
  // created empty by the lookup and fails against its names; a kind the design doesn't have is
  // caught by the size comparison that follows.
  for (const auto& [k, names] : expected) EXPECT_EQ(listed[k], names) << k;
  EXPECT_EQ(listed.size(), expected.size());
}

TEST(BrainCatalogue, TheCatalogueInDocsIsTheGeneratedOne) {
  std::ifstream in(fs::path(REDOUBT_DOCS) / "brain_catalogue.md");
  std::stringstream text;
  text << in.rdbuf();
  // Comparing inside EXPECT_TRUE makes a mismatch print just the hint and not both documents in
  // full. A docs file that can't be opened reads as empty text and fails the same way.
  EXPECT_TRUE(text.str() == ai::Catalogue(ai::CatalogueFormat::Markdown))
      << "docs/brain_catalogue.md is out of date: run tools/brain_docs.sh";
}

// All the brains go into a single command, so one bad brain fails the whole run. Any text on the
// error stream fails it too, even when the exit code is 0.
TEST(BrainCheck, EveryShippedBrainPasses) {
  const std::vector<std::string> brains = ShippedBrains();
  ASSERT_FALSE(brains.empty());
  std::vector<std::string> args{"brain", "check"};
  args.insert(args.end(), brains.begin(), brains.end());
  const Outcome r = Redoubt(args);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(r.err.empty()) << r.err;
}

// Each broken brain is checked together with a good one, which shows that one bad file is enough
// for exit code 1 and that the good file draws no message.
TEST(BrainCheck, BrokenBrainsFailNamingTheFileAndTheNode) {
  struct Case {
    const char* file;
    const char* problem;
  } cases[] = {
      {"broken_unknown_class.json", "Actions[10]._type: unknown action class \"Dance\""},
      {"broken_kind.json", "Actions[3].Duration: accepts Float, got a constant of kind Text"},
      {"broken_trigger.json", "NodeTriggers[11].Target: no action has id 999"},
      {"broken_unreachable.json", "Actions[10]: Log is unreachable"},
      {"broken_extension.json", "Actions[10].Extensions[0]: \"Log\" does not permit the Move extension"},
      {"broken_unset_variable.json", "Actions[5].Value: reads variable \"Alert\", which nothing sets (node 5)"},
      {"broken_comparison.json", "Expressions[8].Values[0]: Greater compares numbers only: an array operand makes it false"},
  };
  for (const Case& c : cases) {
    const Outcome r = Redoubt({"brain", "check", Fixture("valid.json"), Fixture(c.file)});
    EXPECT_EQ(r.code, 1) << c.file;
    // The expected text is the path as it was passed, a colon and a space, then the problem, so a
    // message naming the wrong file doesn't match.
    EXPECT_NE(r.err.find(Fixture(c.file) + ": " + c.problem), std::string::npos) << r.err;
    // This searches for the bare name, so a broken fixture called "invalid.json" would trip it
    // through its own messages.
    EXPECT_EQ(r.err.find("valid.json"), std::string::npos) << r.err;
  }
  const Outcome missing = Redoubt({"brain", "check", Fixture("no_such_brain.json")});
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.err.find("no_such_brain.json: cannot be read"), std::string::npos);
}

TEST(BrainDraw, WritesAPictureOfTheSoldierAndRefusesAMissingLayer) {
  const fs::path out = fs::temp_directory_path() / "redoubt_brain_draw_test.png";
  // A picture left by an earlier run would satisfy the checks below even if nothing were drawn.
  // The removal at the end isn't reached when the ASSERT fails, so this one is needed as well.
  fs::remove(out);
  const std::string soldier = (fs::path(REDOUBT_SHIPPED_CONTENT) / "brains" / "soldier.json").string();
  const Outcome r = Redoubt({"brain", "draw", soldier, "--out", out.string()});
  ASSERT_EQ(r.code, 0) << r.err;
  std::ifstream png(out, std::ios::binary);
  // Zeroed so that a failed read leaves no stray bytes to match. A PNG starts with a non-text byte
  // followed by the letters PNG, hence the comparison from index 1.
  char signature[8] = {};
  png.read(signature, 8);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  EXPECT_GT(fs::file_size(out), 10000u);
  const Outcome layer = Redoubt({"brain", "draw", soldier, "--out", out.string(), "--layer", "Nowhere"});
  EXPECT_EQ(layer.code, 1);
  EXPECT_NE(layer.err.find("no layer \"Nowhere\""), std::string::npos);
  fs::remove(out);
}

// What a round trip must keep: every node with its class, parameters and triggers, every variable
// and custom trigger, counted as the stored form counts them.
std::map<std::string, size_t> Counts(const ai::Brain& b) {
  // These are sizes alone: a node swapped for another of the same sort leaves them equal. The
  // callers therefore also compare the exported text, which covers the contents.
  return {{"actions", b.Actions.size()},     {"variables", b.Variables.size()},   {"expressions", b.Expressions.size()},
          {"extensions", b.Extensions.size()}, {"node triggers", b.NodeTriggers.size()}, {"triggers", b.Triggers.size()},
          {"layers", b.Layers.size()}, {"comments", b.Comments.size()}};
}

// The path is stored brain, compact text, brain again, then compact text again, and the two texts
// must be identical. A second leg sends the imported brain through Store and Parse and exports it
// once more. An ASSERT ends the test at the first brain that fails, and the scoped trace names it.
TEST(BrainCompactForm, ExportThenImportKeepsEveryShippedBrain) {
  for (const std::string& path : ShippedBrains()) {
    SCOPED_TRACE(path);
    std::vector<std::string> errors;
    const std::shared_ptr<ai::Brain> stored = ReadBrain(path, errors);
    // The message is evaluated only when the assertion fails, so front() isn't called on an empty
    // list after a success. It does rely on a failed read having added at least one error.
    ASSERT_TRUE(stored) << errors.front();
    const std::string compact = ExportCompact(*stored);
    const std::shared_ptr<ai::Brain> back = ImportCompact(compact, "compact", errors);
    ASSERT_TRUE(back) << errors.front();
    EXPECT_EQ(Counts(*back), Counts(*stored));
    EXPECT_EQ(ExportCompact(*back), compact);
    // What `redoubt brain import` writes loads as the brain it imported.
    std::vector<std::string> warnings;
    const std::shared_ptr<ai::Brain> written = ai::Brains::Parse("written", ai::Brains::Store(*back), "written.json", &errors, &warnings);
    ASSERT_TRUE(written) << errors.front();
    EXPECT_EQ(ExportCompact(*written), compact);
    // Integer division rounds the limit down: a stored form of 4003 bytes gives 1000, so the
    // compact text may have at most 999.
    EXPECT_LT(compact.size(), ai::Brains::Store(*stored).size() / 4) << "the compact form is short";
  }
}

// The seven nodes form a ring, G leading back to A, and each writes a different form of value to
// the same variable. The object form with "kind" in B is what lets a text begin with $ without
// being taken for a variable's name.
TEST(BrainCompactForm, EveryKindOfValueSurvivesTheRoundTrip) {
  const char* text = R"({
    "variables": { "Slot": { "type": "Unknown" } },
    "layers": [ { "name": "Main", "entry": "A", "nodes": {
      "A": { "class": "SetValue", "Variable": "$Slot", "Value": [1, 2], "success": "B" },
      "B": { "class": "SetValue", "Variable": "$Slot", "Value": { "kind": "Text", "value": "$not a variable" }, "success": "C" },
      "C": { "class": "SetValue", "Variable": "$Slot", "Value": { "kind": "Speed", "value": 2 }, "success": "D" },
      "D": { "class": "SetValue", "Variable": "$Slot", "Value": { "kind": "Array", "of": "Float", "count": 2, "elements": [1, 2.5] }, "success": "E" },
      "E": { "class": "SetValue", "Variable": "$Slot", "Value": "#TargetPosition", "success": "F" },
      "F": { "class": "SetValue", "Variable": "$Slot", "Value": null, "success": "G" },
      "G": { "class": "SetValue", "Variable": "$Slot", "Value": "plain text", "success": "A" } },
      "comments": ["Cycles through every kind of value"] } ] })";
  std::vector<std::string> errors;
  const std::shared_ptr<ai::Brain> brain = ImportCompact(text, "values.json", errors);
  ASSERT_TRUE(brain) << errors.front();
  std::vector<const ai::Value*> in;
  // Reads the "Value" parameter of each action through its class description. The indexes used
  // below count on the actions being visited in the order they were written, A at 0 to G at 6.
  for (const auto& [id, a] : brain->Actions)
    in.push_back(ai::FieldAddress<ai::Value>(*a.Attachment, *a.Attachment->Class()->FindField("Value")));
  ASSERT_EQ(in.size(), 7u);
  EXPECT_EQ(in[0]->Type, ai::ValueType::Vector2);
  EXPECT_EQ(in[1]->Type, ai::ValueType::Text);
  EXPECT_EQ(in[1]->Text, "$not a variable");
  EXPECT_EQ(in[2]->Type, ai::ValueType::Speed);
  EXPECT_EQ(in[2]->Speed(), 2);
  EXPECT_EQ(in[3]->Type, ai::ValueType::Array);
  ASSERT_EQ(in[3]->Count(), 2);
  EXPECT_EQ((*in[3]->Array)[1].Float(), 2.5f);
  // A built-in is referred to by the negated number of its enum entry, so it shares the ID field
  // with other references.
  EXPECT_EQ(in[4]->ID, -static_cast<int>(ai::BuiltinValue::TargetPosition));
  EXPECT_EQ(in[5]->Type, ai::ValueType::Object);
  EXPECT_EQ(in[6]->Text, "plain text");
  ASSERT_EQ(brain->Comments.size(), 1u);
  EXPECT_EQ(brain->Comments.begin()->second.Text, "Cycles through every kind of value");
  const std::string compact = ExportCompact(*brain);
  const std::shared_ptr<ai::Brain> back = ImportCompact(compact, "again.json", errors);
  ASSERT_TRUE(back) << errors.front();
  EXPECT_EQ(ExportCompact(*back), compact);
}

TEST(BrainCompactForm, LabelsThatLookLikeNumberedNamesKeepEveryNode) {
  // Nodes are exported by label, numbered from the second of a label on: a node labelled "Wait2"
  // and a second plain Wait must not both come out as "Wait2", or one of them is lost.
  const char* text = R"({"layers": [{"name": "Main", "entry": "A", "nodes": {
      "A": {"class": "Wait", "label": "Wait2", "success": "B"},
      "B": {"class": "Wait", "success": "C"},
      "C": {"class": "Wait", "success": "A"}}}]})";
  std::vector<std::string> errors;
  const std::shared_ptr<ai::Brain> brain = ImportCompact(text, "labels.json", errors);
  ASSERT_TRUE(brain) << errors.front();
  const std::string compact = ExportCompact(*brain);
  const std::shared_ptr<ai::Brain> back = ImportCompact(compact, "again.json", errors);
  ASSERT_TRUE(back) << errors.front() << "\n" << compact;
  // Checked against the literal 3, because comparing the two brains alone would also pass if both
  // had lost the same node.
  EXPECT_EQ(back->Actions.size(), 3u);
  EXPECT_EQ(Counts(*back), Counts(*brain));
  EXPECT_EQ(ExportCompact(*back), compact);
}

// A brain with one variable holding arrays in arrays, `levels` deep.
std::string DeepArray(int levels) {
  // Built from the inside out: each pass wraps the text so far as the single element of a new
  // array, so 2 levels give an array holding an array holding 1.
  std::string value = "1";
  for (int i = 0; i < levels; ++i)
    value = R"({"kind": "Array", "of": "Array", "count": 1, "elements": [)" + value + "]}";
  return R"({"variables": {"Deep": {"type": "Array", "value": )" + value + "}}, \"layers\": []}";
}

// Each text must yield no brain and an error containing the given fragment. The two depth cases
// hit different limits: DeepArray(20) nests its JSON only 43 levels deep, below 128, so it is the
// nesting of values that is refused, while 200 plain brackets exceed the limit on the text itself.
TEST(BrainCompactForm, ImportErrorsNameThePlace) {
  struct Case {
    std::string text;
    const char* error;
  } cases[] = {
      {R"({"layers": [{"name": "Main", "nodes": {"A": {"class": "Dance"}}}]})", "layers[0].nodes.A.class: no action class"},
      {R"({"layers": [{"name": "Main", "entry": "B", "nodes": {"A": {"class": "Wait"}}}]})", "layers[0].entry: no node is named \"B\""},
      {R"({"layers": [{"name": "Main", "nodes": {"A": {"class": "Wait", "Speed": 1}}}]})", "layers[0].nodes.A.Speed: Wait has no parameter"},
      {R"({"layers": [{"name": "Main", "nodes": {"A": {"class": "Wait", "Duration": "$Nope"}}}]})", "layers[0].nodes.A.Duration: no variable is named \"Nope\""},
      {R"({"layers": [{"name": "Main", "nodes": {"A": {"class": "Wait", "Duration": "long"}}}]})", "accepts Float, got a constant of kind Text"},
      {R"({"settings": {"Speed": 3}, "layers": []})", "settings.Speed: no brain setting is named"},
      {R"([1, 2])", "expects an object"},
      {R"({"layers": [{"name": 3}]})", "short.json: "},
      {R"({"settings": {"StopOnDeath": 1}, "layers": []})", "short.json: settings.StopOnDeath: expects true or false"},
      // Numbers past the float's range would be stored as no number at all.
      {R"({"layers": [{"name": "Main", "nodes": {"A": {"class": "Wait", "Duration": 1e39}}}]})",
       "layers[0].nodes.A.Duration: is out of range"},
      {R"({"settings": {"CommunicationDistance": -1e300}, "layers": []})", "settings.CommunicationDistance: is out of range"},
      {R"({"variables": {"V": {"type": "Array", "value": {"kind": "Array", "count": 1e30}}}, "layers": []})",
       "variables.V.value.count: expects a whole number of elements"},
      {R"({"layers": [{"name": "Main", "nodes": {"A": {"class": "Wait", "Duration": {"kind": "Reference", "id": 1e20}}}}]})",
       "layers[0].nodes.A.Duration.id: expects an id, a whole number"},
      // Deeper than a stored brain may nest: its stored form would not load.
      {DeepArray(20), "nests values too deeply"},
      // Written by hand: a key given twice is a slip (here "label" for "entry"), not a choice.
      {R"({"layers": [{"name": "Main", "nodes": {"A": {"class": "Wait", "label": "Pause", "label": "B"}}}]})",
       "short.json: layers[0].nodes.A.label: is given twice"},
      {R"({"layers": [{"name": "Main")", "short.json:1:"},
      {std::string(200, '[') + std::string(200, ']'), "nests deeper than 128 levels"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    EXPECT_FALSE(ImportCompact(c.text, "short.json", errors)) << c.text;
    // An import may report several errors, so they are joined and the fragment may come from
    // whichever one holds it.
    std::string all;
    for (const std::string& e : errors) all += e + "\n";
    EXPECT_NE(all.find(c.error), std::string::npos) << c.text << "\n" << all;
  }
}

}  // namespace
}  // namespace redoubt::app

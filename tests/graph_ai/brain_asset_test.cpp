// Graph assets: the stored form reads back to the same graph, classes that changed since storing,
// and bad documents that must give an error naming the place, never a crash.

#include "graph_ai/brain_asset.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "graph_ai/state.h"
#include "graph_fixture.h"
#include "platform/engine/engine_fixture.h"

namespace redoubt::ai {
namespace {

using testing::Make;
using testing::TResult;

// Builds a small graph for the tests that store and load: one layer with a super action, an action
// inside it, a variable, an expression, an extension, a custom trigger and node triggers of the
// event and expression kinds. It holds no comment record; the test that needs one adds it.
Brain SampleBrain() {
  Brain brain;
  brain.AddLayer("Combat");
  brain.CommunicationDistance = 12;
  brain.StopOnDeath = false;
  const auto super = brain.AddSuperAction(0, 0);
  auto r = testing::Result(AIResultType::Failure, true);
  r->Out = Value(Vector3(1, 2, 3));
  const auto inner = brain.AddAction(0, super, r);
  const auto var = brain.AddVariable(ValueType::Float, "Rage");
  auto sum = Make<testing::TSum>("TSum");
  // The first operand refers to the variable by id and the second is a plain constant, so both
  // forms of a value go through storing. As text the sum reads "Rage + 2.5".
  sum->Values = {Value::Variable(ValueType::Float, var), Value(2.5f)};
  const auto expr = brain.AddExpression(0, 0, sum);
  // Entry leads down in two steps, from the layer to the super action and from there to the inner
  // action.
  testing::Start(brain, brain.Layers[0].Entry, super);
  testing::Start(brain, brain.GetAction(super)->Entry, inner);
  testing::Connect(brain, brain.Layers[0].Any, brain.AddNodeTrigger("hit", AIEvent::GetHit), super);
  testing::Connect(brain, *brain.GetAction(inner),
                   brain.AddNodeExpressionTrigger("rage", Value::Variable(ValueType::Float, expr)), ExitID);
  const auto alarm = brain.AddTrigger("Alarm");
  brain.GetTrigger(alarm)->AddValue("Where", ValueType::Vector3);
  brain.GetAction(inner)->HasLimitedTime = true;
  brain.GetAction(inner)->TimeLimit = Value(2.0f);
  // An extension takes two steps: the brain owns the record, and the action lists its id.
  const auto ext = brain.AddExtension(0, inner, Make<testing::TCount>("TCountExtension"));
  brain.GetAction(inner)->AddExtension(ext);
  return brain;
}

// Stores, loads and stores again. Equal text covers every field that is written, but it cannot
// reveal one that storing leaves out, so single members are checked as well.
TEST(BrainAsset, StoredFormReadsBackToTheSameGraph) {
  const Brain original = SampleBrain();
  const std::string stored = Brains::Store(original);
  std::vector<std::string> errors, warnings;
  auto loaded = Brains::Parse("sample", stored, "sample.json", &errors, &warnings);
  ASSERT_TRUE(loaded) << (errors.empty() ? "" : errors[0]);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(Brains::Store(*loaded), stored) << "storing again gives the same text";
  EXPECT_EQ(loaded->CommunicationDistance, 12);
  EXPECT_FALSE(loaded->StopOnDeath);
  EXPECT_EQ(loaded->_id, original._id);
  const ActionNode* inner = nullptr;
  // The sample has just one action that is not a super action, so this finds it without relying on
  // its id.
  for (auto& [id, a] : loaded->Actions)
    if (!a.IsSuperAction()) inner = &a;
  ASSERT_NE(inner, nullptr);
  // The cast succeeds only if loading created an object of the stored class again, not just a node
  // with the right name.
  auto* r = dynamic_cast<TResult*>(inner->Attachment.get());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Out.Vector, Vector3(1, 2, 3));
  EXPECT_EQ(r->Result.Int(), static_cast<int>(AIResultType::Failure));
  EXPECT_EQ(inner->TimeLimit.Float(), 2);
  EXPECT_EQ(inner->Extensions.size(), 1u);
  for (auto& [id, e] : loaded->Expressions) {
    auto* sum = dynamic_cast<testing::TSum*>(e.Attachment.get());
    ASSERT_NE(sum, nullptr);
    ASSERT_EQ(sum->Values.size(), 2u);
    EXPECT_EQ(sum->Values[1].Float(), 2.5f);
    // The text takes the variable's name from the loaded brain, so it also shows that the
    // operand's id still leads to "Rage".
    EXPECT_EQ(loaded->GetText(id), "Rage + 2.5");
  }
}

// Every record of the brain compared member by member (the records' own equality), not as text.
void ExpectSameGraph(const Brain& a, const Brain& b) {
  // Comparing inside EXPECT_TRUE needs no printer for the records; the label tells which kind of
  // record differs.
  EXPECT_TRUE(a.Layers == b.Layers) << "layers";
  EXPECT_TRUE(a.Actions == b.Actions) << "actions";
  EXPECT_TRUE(a.Variables == b.Variables) << "variables";
  EXPECT_TRUE(a.Expressions == b.Expressions) << "expressions";
  EXPECT_TRUE(a.Extensions == b.Extensions) << "extensions";
  EXPECT_TRUE(a.Comments == b.Comments) << "comments";
  EXPECT_TRUE(a.Triggers == b.Triggers) << "custom triggers";
  EXPECT_TRUE(a.NodeTriggers == b.NodeTriggers) << "node triggers";
  EXPECT_EQ(a._id, b._id);
  EXPECT_EQ(a._temp, b._temp);
  EXPECT_EQ(a.CommunicationDistance, b.CommunicationDistance);
  EXPECT_EQ(a.StopOnDeath, b.StopOnDeath);
}

TEST(BrainAsset, TheRoundTripGivesAnEqualGraphEditorFieldsIncluded) {
  Brain original = SampleBrain();
  // Every editor field and debug value a stored brain may carry, away from its default.
  float f = 1;
  // Gives 2, 3, 4 and so on, a new number at each call, so two fields swapped in storing or
  // loading would be noticed. The first trigger gets widths 2 to 5 and a rectangle of 6, 7, 8, 9.
  // Whole numbers this small are exact in a float and survive the trip through text.
  auto next = [&f] { return f += 1; };
  for (auto& [id, t] : original.NodeTriggers) {
    t.LabelWidth = next(), t.CurrentLabelWidth = next(), t.PropertyWidth = next(), t.CurrentPropertyWidth = next();
    t.LocalEditorRect = {next(), next(), next(), next()};
    t.EditorDebugValue = 1;
    // The owner differs from the trigger's own id, so loading has to keep the stored number and
    // cannot pass by filling in the id.
    t.Owner = id + 100;
  }
  for (auto& [id, v] : original.Variables) {
    v.LocalEditorRect = {next(), next(), next(), next()};
    v.ScreenEditorRect = {next(), next(), next(), next()};
    v.OwningNode = id;
    v.HasConnection = true;
  }
  // Actions, their Entry and Exit, expressions, extensions and a layer's Any node can all be
  // passed as a LayerNode, so one helper fills the fields they share.
  auto editorFields = [&](LayerNode& n) {
    n.CurrentLabelWidth = next(), n.CurrentPropertyWidth = next(), n.EditorPosition = {next(), next()};
    n.HasEditorTopConnection = n.HasEditorLeftConnection = n.HasEditorRightConnection = n.HasEditorBottomConnection =
        true;
  };
  for (auto& [id, a] : original.Actions) {
    editorFields(a);
    editorFields(a.Entry);
    editorFields(a.Exit);
    a.EditorDebugValue = 1;
  }
  for (auto& [id, e] : original.Expressions) editorFields(e);
  for (auto& [id, e] : original.Extensions) editorFields(e);
  editorFields(original.Layers[0].Any);
  // The sample has no comment record, and without one the comparison of Comments would only match
  // two empty sets.
  const auto comment = original.AddComment(0, 0, {3, 4});
  original.Comments.at(comment).Text = "cover first";
  original._temp = {4, 5};
  original.Layers[0].IsFreezingLayersAbove = true;

  std::vector<std::string> errors, warnings;
  // The graph is compared after a single round trip, against the brain in memory, so a field lost
  // in storing shows up here even though both texts would agree.
  auto loaded = Brains::Parse("sample", Brains::Store(original), "sample.json", &errors, &warnings);
  ASSERT_TRUE(loaded) << errors.at(0);
  ExpectSameGraph(original, *loaded);
}

TEST(BrainAsset, FieldsMatchByNameWhateverTheClassBecame) {
  // TResult stored when it had only "Out" and a field since removed ("Gone"), in another order.
  const std::string text = R"({
    "Layers": [{"Name": "L", "Actions": [1]}],
    "Actions": {"keys": [1], "values": [{
      "_type": "TResult",
      "_fieldNames": ["Gone", "Out"],
      "_serializedValues": [{"Type": 1, "Vector": [7, 0, 0]}, {"Type": 1, "Vector": [42, 0, 0]}]}]},
    "_id": 1})";
  std::vector<std::string> errors;
  // Names and values are paired by position: "Gone" with 7 and "Out" with 42. The pair whose name
  // the class no longer has is dropped without an error.
  auto brain = Brains::Parse("evolved", text, "evolved.json", &errors);
  ASSERT_TRUE(brain) << errors.at(0);
  auto* r = dynamic_cast<TResult*>(brain->GetAction(1)->Attachment.get());
  ASSERT_NE(r, nullptr);
  // Getting 42 and not 7 shows that the value was found by its name; "Out" is second in the stored
  // list.
  EXPECT_EQ(r->Out.Float(), 42);
  EXPECT_EQ(r->Result.Int(), static_cast<int>(AIResultType::Success)) << "a field not stored keeps its default";
  // The result triggers were made on loading, from the class as it is.
  EXPECT_EQ(brain->GetNodeTrigger(brain->GetAction(1)->SuccessTrigger)->Name, "Done");
  // The document ends at id 1, so the triggers made on loading had to take new ids, and the
  // counter moved on with them.
  EXPECT_GT(brain->_id, 1);
}

TEST(BrainAsset, AnUnknownClassIsRefusedNamingTheNode) {
  const std::string text = R"({"Actions": {"keys": [7], "values": [{"_type": "Teleport"}]}, "_id": 7})";
  // The only action has id 7 but is first in the list. The message says Actions[7], the id by
  // which the node is known in the graph, and not its position.
  std::vector<std::string> errors, warnings;
  EXPECT_FALSE(Brains::Parse("old", text, "old.json", &errors, &warnings));
  // An unknown class refuses the whole brain, and it is reported once, without further errors that
  // merely follow from it.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "old.json: Actions[7]._type: unknown action class \"Teleport\"");
}

TEST(BrainAsset, BadDocumentsNameTheFileAndThePlace) {
  // The error is a part of the expected message, not the whole of it. In these rows a bad value is
  // placed by its position, as in Actions.values[0].TimeLimit.Type, and a bad link between records
  // by id, as in Actions[1].Parent. Text that is not JSON is placed by line and column: "{" ends
  // too early at 1:2. The id 4294967296 is 2 to the power of 32, one more than 32 bits can hold.
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"{", "bad.json:1:2"},
      {"[]", "bad.json: : expects a record, got array"},
      {R"({"Layerz": []})", "bad.json: Layerz: unknown key"},
      {R"({"StopOnDeath": 1})", "bad.json: StopOnDeath: expects true or false"},
      {R"({"CommunicationDistance": 1e300})", "CommunicationDistance: is out of range"},
      {R"({"Actions": {"keys": [1, 2], "values": [{}]}, "_id": 2})", "Actions: has 2 keys and 1 values"},
      {R"({"Actions": {"keys": [0], "values": [{}]}})", "Actions.keys[0]: ids are positive"},
      {R"({"Actions": {"keys": [1, 1], "values": [{}, {}]}, "_id": 1})", "Actions.keys[1]: id 1 appears twice"},
      {R"({"Actions": {"keys": [1], "values": [{"TimeLimit": {"Type": 40}}]}, "_id": 1})",
       "Actions.values[0].TimeLimit.Type: expects a value kind 0 to 13, got 40"},
      {R"({"Actions": {"keys": [1], "values": [{"Parent": 1}]}, "_id": 1})",
       "Actions[1].Parent: the chain of parents comes back to the node"},
      {R"({"Actions": {"keys": [1], "values": [{"_type": "TConst"}]}, "_id": 1})",
       "Actions.values[0]._type: \"TConst\" is not a class of this kind of node"},
      {R"({"Actions": {"keys": [1], "values": [{}]}, "_id": 0})", "_id: is 0 but id 1 is in use"},
      {R"({"Actions": {"keys": [1], "values": [{}]}, "Variables": {"keys": [1], "values": [{}]}, "_id": 1})",
       "id 1 is used twice in the brain"},
      {R"({"Layers": [{"Actions": [5]}]})", "Layers[0].Actions[0]: no action has id 5"},
      {R"({"Layers": [{"Entry": {"Init": 9}}]})", "Layers[0].Entry.Init: no node trigger has id 9"},
      {R"({"NodeTriggers": {"keys": [1], "values": [{"Target": 4}]}, "_id": 1})",
       "NodeTriggers[1].Target: no action has id 4"},
      {R"({"NodeTriggers": {"keys": [1], "values": [{"Target": -7}]}, "_id": 1})",
       "NodeTriggers[1].Target: expects an action id, -3 (exit) or -4 (fail), got -7"},
      {R"({"NodeTriggers": {"keys": [1], "values": [{"Event": 99}]}, "_id": 1})",
       "NodeTriggers.values[0].Event: expects an event 0 to 24, got 99"},
      {R"({"NodeTriggers": {"keys": [1], "values": [{"Expression": {"ID": 3}}]}, "_id": 1})",
       "NodeTriggers[1].Expression.ID: no expression or variable has id 3"},
      {R"({"Variables": {"keys": [1], "values": [{"Class": 3}]}, "_id": 1})",
       "Variables.values[0].Class: expects a variable class 0 to 2, got 3"},
      {R"({"Variables": {"keys": [1], "values": [{"Value": {"Object": "no_such_clip"}}]}, "_id": 1})",
       "Variables.values[0].Value.Object: unknown sound clip \"no_such_clip\""},
      {R"({"Variables": {"keys": [1], "values": [{"Value": {"ID": 4294967296}}]}, "_id": 1})",
       "Variables.values[0].Value.ID: is out of range"},
      {R"({"Expressions": {"keys": [1, 2], "values": [
          {"_type": "TConst", "_fieldNames": ["Value"], "_serializedValues": [{"ID": 2}]},
          {"_type": "TConst", "_fieldNames": ["Value"], "_serializedValues": [{"ID": 1}]}]}, "_id": 2})",
       "refers back to itself through its operands"},
      // Loading fits result triggers to their classes: one trigger in two places, or one
      // parameter in two triggers, would be fitted twice and never store back the same.
      {R"({"Actions": {"keys": [1, 2], "values": [{"SuccessTrigger": 3}, {"SuccessTrigger": 3}]},
           "NodeTriggers": {"keys": [3], "values": [{}]}, "_id": 3})",
       "Actions[2].SuccessTrigger: node trigger 3 is also at Actions[1].SuccessTrigger"},
      {R"({"Layers": [{"Entry": {"Init": 1}, "Any": {"Triggers": [1]}}],
           "NodeTriggers": {"keys": [1], "values": [{}]}, "_id": 1})",
       "Layers[0].Any.Triggers[0]: node trigger 1 is also at Layers[0].Entry.Init"},
      {R"({"Variables": {"keys": [1], "values": [{"Class": 2}]},
           "NodeTriggers": {"keys": [2, 3], "values": [{"Values": [1]}, {"Values": [1]}]}, "_id": 3})",
       "NodeTriggers[3].Values[0]: variable 1 is also a parameter of node trigger 2"},
      {R"({"Actions": {"keys": [1], "values": [{"Exit": {"Triggers": [8]}}]}, "_id": 1})",
       "Actions[1].Exit.Triggers[0]: no node trigger has id 8"},
      // TResult now gives one success value; the stored trigger has two and a node reads the
      // second, which following the class removes.
      {R"({"Actions": {"keys": [1, 2], "values": [{"_type": "TResult", "SuccessTrigger": 11},
             {"_type": "TResult", "_fieldNames": ["Time"], "_serializedValues": [{"Type": 1, "ID": 21}]}]},
           "Variables": {"keys": [20, 21], "values": [{"Name": "Out", "Class": 2, "Value": {"Type": 1}},
                                                      {"Name": "Gone", "Class": 2, "Value": {"Type": 1}}]},
           "NodeTriggers": {"keys": [11], "values": [{"Name": "Done", "Values": [20, 21]}]}, "_id": 21})",
       "Actions[2].Time.ID: no expression or variable has id 21 (once the result triggers follow the classes"},
      // A key given twice would silently lose its first value.
      {R"({"_id": 1, "_id": 2})", "bad.json: _id: is given twice"},
      {R"({"Layers": [{"Name": "A", "Name": "B"}]})", "bad.json: Layers[0].Name: is given twice"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    EXPECT_FALSE(Brains::Parse("bad", c.text, "bad.json", &errors)) << c.text;
    // Must stop the test here if the list is empty, because errors[0] is read below.
    ASSERT_FALSE(errors.empty()) << c.text;
    bool found = false;
    // One document may give several errors, in an order the table does not fix, so a match in one
    // of them is enough.
    for (const auto& e : errors) found = found || e.find(c.error) != std::string::npos;
    EXPECT_TRUE(found) << c.text << "\n  got: " << errors[0];
  }
}

TEST(BrainAsset, DeeplyNestedValuesAreRefused) {
  std::string value = "null";
  // Each turn wraps the former value in an array value: first {"Type": 7, "Array": [null]}, then
  // an array that holds this one, 40 levels in all. The loader has to stop at a limit below that
  // and report it, so a hostile or damaged document cannot drive the reading ever deeper.
  for (int i = 0; i < 40; ++i) value = R"({"Type": 7, "Array": [)" + value + "]}";
  // The last piece is an ordinary string, not a raw one, so the quotes around _id are escaped.
  const std::string text = R"({"Variables": {"keys": [1], "values": [{"Value": )" + value + "}]}, \"_id\": 1}";
  std::vector<std::string> errors;
  EXPECT_FALSE(Brains::Parse("deep", text, "deep.json", &errors));
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("nests values too deeply"), std::string::npos) << errors[0];
}

class BrainFiles : public redoubt::testing::EngineTest {};

TEST_F(BrainFiles, LoadsByPlainNameOnceAndRefusesPaths) {
  // The folder has to exist under the content root before the two files are written into it.
  std::filesystem::create_directories(std::filesystem::path(Content::Root()) / "brains");
  WriteContent("brains/guard.json", Brains::Store(SampleBrain()));
  WriteContent("brains/broken.json", "{\"Layers\": 3}");
  const BrainAsset guard = Brains::Load("guard");
  ASSERT_TRUE(guard);
  EXPECT_EQ(guard->name, "guard");
  // Compares the handles and not the graphs: the second load must give the very same object, so
  // users of one name share one brain.
  EXPECT_EQ(Brains::Load("guard"), guard) << "shared, loaded once";
  // Capturing starts after the good loads, so the messages found below come from the refused ones.
  LogCapture log;
  EXPECT_FALSE(Brains::Load("broken"));
  // A failed load gives an empty handle, and the reason goes to the log with the file's path below
  // the content root.
  EXPECT_TRUE(log.Contains("brains/broken.json: Layers: expects a list of layers", LogLevel::Error));
  // The message shows that the name itself is refused, before it matters whether such a file
  // exists. A name must not lead out of the brains folder.
  EXPECT_FALSE(Brains::Load("../scenes/x"));
  EXPECT_TRUE(log.Contains("not a plain asset name", LogLevel::Error));
  EXPECT_FALSE(Brains::Load("missing"));
  // Loaded brains are shared beyond a single call, and the next test uses the name "guard" too.
  // Emptying the store makes it load its own file.
  Brains::Clear();
}

TEST_F(BrainFiles, SceneFieldsNameTheAsset) {
  std::filesystem::create_directories(std::filesystem::path(Content::Root()) / "brains");
  WriteContent("brains/guard.json", Brains::Store(SampleBrain()));
  BrainAsset out;
  std::vector<std::string> errors;
  // The context carries the scene file and the place of the field, so an error can point to the
  // object that names the asset. Errors are added to the given list, which all the reads below
  // share.
  FieldContext ctx{"level.json", "objects[0].AIController.Brain", &errors};
  EXPECT_TRUE(Codec<BrainAsset>::Read(Variant("guard"), out, ctx));
  EXPECT_TRUE(out);
  // What is written back is the plain name, not the graph, so a scene only ever refers to the
  // asset.
  EXPECT_EQ(Codec<BrainAsset>::Write(out), Variant("guard"));
  LogCapture log;
  // A missing asset is reported twice: the loader logs why the file cannot be read, and the field
  // adds an error of its own to the list.
  EXPECT_FALSE(Codec<BrainAsset>::Read(Variant("nothing_here"), out, ctx));
  EXPECT_TRUE(log.Contains("nothing_here.json: cannot be read", LogLevel::Error));
  // A number is not a name, so this is refused as a value of the wrong kind.
  EXPECT_FALSE(Codec<BrainAsset>::Read(Variant(3), out, ctx));
  // One error each from the missing asset and the number; the good read added none.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("objects[0].AIController.Brain"), std::string::npos) << errors[0];
  Brains::Clear();
}

}  // namespace
}  // namespace redoubt::ai

namespace redoubt::ai {
namespace {

// Every graph the game ships loads without an error or a warning, and runs.
TEST(ShippedGraphs, LoadCleanlyAndRun) {
  const char* source = std::getenv("REDOUBT_SOURCE_DIR");
  // Stops the test at once, since a null pointer must not be made into a path on the next line.
  ASSERT_NE(source, nullptr) << "run through ctest";
  const std::filesystem::path folder = std::filesystem::path(source) / "content/brains";
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    std::string text, error;
    ASSERT_TRUE(Content::ReadFile(entry.path().string(), text, &error)) << error;
    std::vector<std::string> errors, warnings;
    // The brain takes the file's name without its extension, so soldier.json is parsed as
    // "soldier".
    auto brain = Brains::Parse(entry.path().stem().string(), text, entry.path().string(), &errors, &warnings);
    ASSERT_TRUE(brain) << errors.at(0);
    EXPECT_TRUE(warnings.empty()) << warnings.at(0);
    // A fresh state for each graph. It is declared after the brain and so destroyed before it,
    // which matters because Setup gets only a plain pointer to the graph.
    State state;
    // There is no character here, so each graph has to start and step without one.
    state.Setup(brain.get(), nullptr);
    // Nothing is expected of the decisions; ten steps only have to pass without a crash.
    for (int i = 0; i < 10; ++i) testing::Step({&state});
    ++count;
  }
  // Without this an empty folder would pass, as the loop would have checked nothing.
  EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace redoubt::ai

// The brain checker: each kind of fault a brain can have is reported with the file, the place and
// the node, and the loader refuses brains with errors.

#include <gtest/gtest.h>

#include "graph_ai/brain_asset.h"
#include "graph_ai/brain_check.h"
#include "graph_fixture.h"

namespace redoubt::ai {
namespace {

using testing::Make;

// A wait that must be told what to wait for, and that takes a count between 1 and 5.
struct TAim : BaseAction {
  // Both defaults must pass the checker: a built-in reference satisfies NoConstant, and 1 sits
  // exactly on the lower bound of Times.
  Value Target = Value::Builtin(BuiltinValue::Target);
  Value Times{1.0f};
  AIResult Update(State&, int, ActionState&) override { return AIResult::Hold(0); }
};
// The expected messages below follow from these options: the Accept calls give "accepts Object or
// Vector3", and Range gives "within 1 and 5". Only aiming is allowed, so a Crouch extension on
// this action counts as a fault.
const NodeClassRegistration kAim =
    RegisterNodeClass<TAim>("TAim")
        .Folder("Tests")
        .AllowAim()
        .Field("Target", &TAim::Target,
               FieldOptions().Accept(ValueType::Object).Accept(ValueType::Vector3).NoConstant())
        .Field("Times", &TAim::Times, FieldOptions().Accept(ValueType::Float).Range(1, 5));

// The brain is held by value together with the ids its nodes received, so each test can damage its
// own copy and still address every node.
struct Built {
  Brain brain;
  std::int32_t aim = 0, other = 0, sum = 0, var = 0, trigger = 0;
};

// A small sound brain: an aiming action, a result action, a sum and a variable.
Built Sound() {
  Built b;
  Brain& brain = b.brain;
  brain.AddLayer("Base");
  b.aim = brain.AddAction(0, 0, Make<TAim>("TAim"));
  b.other = brain.AddAction(0, 0, testing::Result(AIResultType::Success));
  b.var = brain.AddVariable(ValueType::Float, "Rage");
  auto sum = Make<testing::TSum>("TSum");
  // The sum reads Rage and has exactly the two operands TSum requires, so removing one is enough
  // to break the minimum.
  sum->Values = {Value::Variable(ValueType::Float, b.var), Value(1.0f)};
  b.sum = brain.AddExpression(0, 0, sum);
  testing::Start(brain, brain.Layers[0].Entry, b.aim);
  // The condition names the sum through Value::Variable, since expressions and variables are
  // referred to by id in the same way. Together with Start above, this trigger gives both actions
  // something that leads to them, which the lint test relies on.
  b.trigger =
      testing::Connect(brain, *brain.GetAction(b.aim),
                       brain.AddNodeExpressionTrigger("calm", Value::Variable(ValueType::Float, b.sum)), b.other);
  return b;
}

// Reaches the test class behind a node, trying actions first and expressions second. The cast is
// unchecked, so T must be the class the node was made with.
template <class T>
T& Param(Brain& brain, std::int32_t id) {
  return *static_cast<T*>(brain.GetAction(id) ? brain.GetAction(id)->Attachment.get()
                                              : brain.Expressions.at(id).Attachment.get());
}

TEST(BrainCheck, ASoundBrainHasNothingToReport) {
  Built b = Sound();
  const auto diagnostics = CheckBrain(b.brain, "sound.json");
  // The message is evaluated only when the expectation fails, so front() is not called on the
  // empty list.
  EXPECT_TRUE(diagnostics.empty()) << diagnostics.front().Text();
}

TEST(BrainCheck, EachFaultIsNamedWithItsPlaceAndNode) {
  struct Case {
    const char* what;
    std::function<std::int32_t(Built&)> spoil;  ///< returns the node the fault is on
    Diagnostic::Severity severity;
    // Expected start of the message after the file name, with {node} standing for the id that
    // spoil returns.
    const char* text;
  } cases[] = {
      {"a constant of a kind the parameter does not accept",
       [](Built& b) {
         // Only one diagnostic is expected, so a value of the wrong kind must not be reported a
         // second time for its range.
         Param<TAim>(b.brain, b.aim).Times = Value("twice");
         return b.aim;
       },
       Diagnostic::Severity::Error, "Actions[{node}].Times: accepts Float, got a constant of kind Text"},
      {"a variable of a kind the parameter does not accept",
       [](Built& b) {
         // Rage is declared Float, which would suit Times but not Target.
         Param<TAim>(b.brain, b.aim).Target = Value::Variable(ValueType::Float, b.var);
         return b.aim;
       },
       Diagnostic::Severity::Error,
       "Actions[{node}].Target: accepts Object or Vector3, got the variable \"Rage\" of kind Float"},
      {"a built-in of a kind the parameter does not accept",
       [](Built& b) {
         Param<TAim>(b.brain, b.aim).Target = Value::Builtin(BuiltinValue::HealthFraction);
         return b.aim;
       },
       Diagnostic::Severity::Error,
       "Actions[{node}].Target: accepts Object or Vector3, got the built-in HealthFraction of kind Float"},
      {"a constant where a reference is needed",
       [](Built& b) {
         // Vector3 is an accepted kind, so NoConstant is the only rule broken here.
         Param<TAim>(b.brain, b.aim).Target = Value(Vector3(1, 0, 0));
         return b.aim;
       },
       Diagnostic::Severity::Error,
       "Actions[{node}].Target: takes a variable, an expression or a built-in value, not a constant"},
      {"a reference left unset",
       [](Built& b) {
         // An unset value is a warning, and it must not also be reported as a forbidden constant.
         Param<TAim>(b.brain, b.aim).Target = Value();
         return b.aim;
       },
       Diagnostic::Severity::Warning, "Actions[{node}].Target: is left unset"},
      {"a number outside its range, bounds included",
       [](Built& b) {
         Param<TAim>(b.brain, b.aim).Times = Value(6.0f);
         return b.aim;
       },
       Diagnostic::Severity::Error, "Actions[{node}].Times: must lie within 1 and 5, got 6"},
      {"too few operands",
       [](Built& b) {
         Param<testing::TSum>(b.brain, b.sum).Values.pop_back();
         return b.sum;
       },
       Diagnostic::Severity::Error, "Expressions[{node}].Values: takes at least 2 operands, got 1"},
      {"an operand naming nothing",
       [](Built& b) {
         // The reference claims to be Float, so the missing id is the only fault. Rage is no
         // longer read after this, which must stay unreported at the default depth.
         Param<testing::TSum>(b.brain, b.sum).Values[0] = Value::Variable(ValueType::Float, 99);
         return b.sum;
       },
       Diagnostic::Severity::Error, "Expressions[{node}].Values[0].ID: no expression or variable has id 99"},
      {"a built-in number that does not exist",
       [](Built& b) {
         Param<testing::TSum>(b.brain, b.sum).Values[1] = Value::Builtin(22);
         return b.sum;
       },
       Diagnostic::Severity::Error, "Expressions[{node}].Values[1].ID: no built-in value has number 22"},
      {"a trigger to a missing node",
       [](Built& b) {
         // The fault belongs to the trigger, so its id is returned instead of an action's. The
         // result action also loses its only incoming trigger, but that is left to lint.
         b.brain.GetNodeTrigger(b.trigger)->Target = 40;
         return b.trigger;
       },
       Diagnostic::Severity::Error, "NodeTriggers[{node}].Target: no action has id 40"},
      {"an extension the action does not permit",
       [](Built& b) {
         // The first call stores the extension in the brain and yields its id, the second lists
         // that id on the action. The report is expected on the action, because the missing
         // permission is the action's.
         const auto ext = b.brain.AddExtension(0, b.aim, Make<testing::TCount>("TCountExtension"));
         b.brain.GetAction(b.aim)->AddExtension(ext);
         return b.aim;
       },
       Diagnostic::Severity::Error,
       "Actions[{node}].Extensions[0]: \"TAim\" does not permit the Crouch extension \"TCountExtension\""},
      {"an unknown class",
       [](Built& b) {
         // With the attachment gone, MissingClass is what still holds the class name that the
         // message quotes.
         ActionNode& a = *b.brain.GetAction(b.other);
         a.Attachment.reset();
         a.MissingClass = "Teleport";
         return b.other;
       },
       Diagnostic::Severity::Error, "Actions[{node}]._type: unknown action class \"Teleport\""},
      {"a time limit that is no number",
       [](Built& b) {
         // TimeLimit lives on the action node itself, not on its attachment, so Param is not
         // needed.
         b.brain.GetAction(b.other)->TimeLimit = Value(true);
         return b.other;
       },
       Diagnostic::Severity::Error, "Actions[{node}].TimeLimit: accepts Float, got a constant of kind Boolean"},
  };
  // Every case starts from a fresh sound brain, so exactly one diagnostic can be demanded and
  // faults do not add up.
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    Built b = Sound();
    const std::int32_t node = c.spoil(b);
    const auto diagnostics = CheckBrain(b.brain, "bad.json");
    ASSERT_EQ(diagnostics.size(), 1u) << diagnostics.front().Text();
    const Diagnostic& d = diagnostics[0];
    EXPECT_EQ(d.severity, c.severity);
    EXPECT_EQ(d.file, "bad.json");
    EXPECT_EQ(d.node, node);
    std::string text = std::string("bad.json: ") + c.text;
    // For node 3, "Actions[{node}].Times" becomes "Actions[3].Times". The 6 is the length of the
    // placeholder. Each text needs one, since replace throws when find has no match.
    text.replace(text.find("{node}"), 6, std::to_string(node));
    // rfind with position 0 tests only whether the message starts with the text, so the checker
    // may append more detail.
    EXPECT_EQ(d.Text().rfind(text, 0), 0u) << d.Text();
    // A list holding just a warning must not count as having errors, because the loader decides by
    // that difference.
    EXPECT_EQ(HasErrors(diagnostics), c.severity == Diagnostic::Severity::Error);
  }
}

TEST(BrainCheck, LintNamesNodesNothingLeadsToAndVariablesNothingSets) {
  Built b = Sound();
  EXPECT_TRUE(CheckBrain(b.brain, "sound.json").empty()) << "the loader does not lint";
  const auto lint = CheckBrain(b.brain, "sound.json", CheckDepth::Lint);
  std::vector<std::string> texts;
  for (const Diagnostic& d : lint) {
    EXPECT_EQ(d.severity, Diagnostic::Severity::Warning);
    texts.push_back(d.Text());
  }
  // The variable Rage is read by the sum and set by nothing; every action is some trigger's target.
  ASSERT_EQ(texts.size(), 1u) << texts.front();
  EXPECT_EQ(texts[0], "sound.json: Variables[" + std::to_string(b.var) +
                          "]: \"Rage\" is read but nothing sets it; it keeps its default");
  // This action is added without any trigger aimed at it. The warning about Rage is still present,
  // so the loop searches for the new one instead of counting.
  const auto lonely = b.brain.AddAction(0, 0, testing::Result(AIResultType::Success));
  bool named = false;
  for (const Diagnostic& d : CheckBrain(b.brain, "sound.json", CheckDepth::Lint))
    named = named || (d.node == lonely && d.message == "no trigger leads to this node");
  EXPECT_TRUE(named);
}

TEST(BrainCheck, TheLoaderRefusesABrainWithErrorsAndKeepsWarnings) {
  Built bad = Sound();
  Param<TAim>(bad.brain, bad.aim).Times = Value("twice");
  std::vector<std::string> errors, warnings;
  // The brain is stored and parsed again, so the fault has to survive the round trip and the node
  // must keep its id for the comparison below to hold.
  EXPECT_FALSE(Brains::Parse("bad", Brains::Store(bad.brain), "content/brains/bad.json", &errors, &warnings));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(
      errors[0].rfind("content/brains/bad.json: Actions[" + std::to_string(bad.aim) + "].Times: accepts Float", 0), 0u)
      << errors[0];

  Built unset = Sound();
  // The same kind of load with only a warning must succeed and hand the warning to the caller.
  Param<TAim>(unset.brain, unset.aim).Target = Value();
  errors.clear();
  EXPECT_TRUE(Brains::Parse("unset", Brains::Store(unset.brain), "unset.json", &errors, &warnings));
  EXPECT_TRUE(errors.empty());
  ASSERT_EQ(warnings.size(), 1u);
  // The text is searched for anywhere in the warning, so something may stand before the file name.
  EXPECT_NE(warnings[0].find("unset.json: Actions[" + std::to_string(unset.aim) + "].Target: is left unset"),
            std::string::npos);
}

}  // namespace
}  // namespace redoubt::ai

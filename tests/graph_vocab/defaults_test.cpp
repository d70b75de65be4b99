// The defaults the catalogue gives its parameters, as a brain author relies on them when a stored
// node leaves a parameter out, and the result names and marks of the declarations.

#include <gtest/gtest.h>

#include "graph_ai/brain.h"
#include "graph_ai/node_class.h"

namespace redoubt::ai {
namespace {

TEST(VocabularyDefaults, ParametersDefaultAsTheCatalogueSays) {
  // `text` is what GetText prints and not a C++ literal: a float without its suffix, an enum by
  // its name, a built-in such as SelfPosition by its name. Rows may only name fields stored as a
  // Value, because the loop reads them all with that type.
  struct Case {
    const char* cls;
    const char* field;
    const char* text;
  } cases[] = {
      {"SendEventInArea", "Center", "SelfPosition"}, {"SendEventInArea", "Radius", "10"},
      {"SendEventInArea", "Team", "Friendly"},       {"SendEventInArea", "IncludeSelf", "False"},
      {"SetOffInArea", "Radius", "10"},              {"SpreadTargetToFriends", "Distance", "20"},
      {"SetFieldOfView", "Value", "90"},             {"SetViewDistance", "Value", "90"},
      {"If", "Value", "True"},                       {"ChanceIf", "Fraction", "0.5"},
      {"Wait", "Duration", "1"},                     {"PlayAudioAt", "Volume", "1"},
      {"FindActors", "Position", "SelfPosition"},    {"FindActors", "Radius", "30"},
      {"FindActors", "Team", "All"},                 {"FindGrenades", "Radius", "3"},
      {"AnyActorsAt", "Radius", "2"},                {"AnyCoverAt", "Radius", "2"},
      {"Clamp", "Max", "1"},                         {"Chance", "Fraction", "0.5"},
      {"ChanceConditional", "Chance", "0.5"},        {"Random", "Max", "1"},
      {"CanThrowAt", "ExplosionRadius", "2"},        {"IsCoverFree", "Threshold", "2"},
      {"IsWithinRange", "Max", "10"},                {"Raycast", "MinDistance", "0.5"},
      {"RelativeDirection", "Direction", "Forward"}, {"MaintainDistanceExtension", "MinDistance", "1"},
      {"MaintainDistanceExtension", "MaxDistance", "2.5"}, {"MaintainDistanceExtension", "ChargeDistance", "6"},
      {"MaintainDistanceExtension", "FollowSpeed", "Run"}, {"MaintainDistanceExtension", "ChargeSpeed", "Sprint"},
      {"MoveToExtension", "Speed", "Walk"},          {"BurstFireExtension", "Wait", "0.25"},
      {"BurstFireExtension", "Duration", "1"},       {"TurnExtension", "Direction", "Forward"},
  };
  // GetText takes a brain, and an empty one is enough because none of these defaults refers to a
  // variable.
  const Brain brain;
  for (const Case& c : cases) {
    const NodeClass* cls = NodeClasses::Find(c.cls);
    // The class and the field are dereferenced right after their checks, so these are ASSERTs and
    // end the test at a wrong name. The comparison of the text is an EXPECT, which lets the
    // remaining rows still report.
    ASSERT_NE(cls, nullptr) << c.cls;
    // Defaults are read from a newly created node. The NodeField only tells where in such an
    // object the parameter lies, so the object has to stay alive while the field is read.
    const std::unique_ptr<NodeBehaviour> object = cls->Create();
    const NodeField* f = cls->FindField(c.field);
    ASSERT_NE(f, nullptr) << c.cls << "." << c.field;
    EXPECT_EQ(FieldAddress<Value>(*object, *f)->GetText(&brain), c.text) << c.cls << "." << c.field;
  }
  // Events and weapons, which have no text of their own.
  const std::unique_ptr<NodeBehaviour> area = NodeClasses::Create("SendEventInArea");
  // The Event field is a plain AIEvent and not a Value, so FieldAddress must be given that type;
  // the type argument has to match the declared field.
  EXPECT_EQ(*FieldAddress<AIEvent>(*area, *area->Class()->FindField("Event")), AIEvent::Investigate);
  const std::unique_ptr<NodeBehaviour> equip = NodeClasses::Create("CanEquip");
  // Weapon() gives the number of the weapon kind, which is why this default is compared as a
  // number outside the table.
  EXPECT_EQ(FieldAddress<Value>(*equip, *equip->Class()->FindField("Weapon"))->Weapon(), 1);  // Rifle
}

TEST(VocabularyDefaults, ResultNamesAndMarks) {
  // An empty name stands for a result the node does not declare: Wait has no failure, and Hold and
  // RestartLayer have neither result. `immediate` is independent of that: RestartLayer has no
  // result names and is immediate, Hold has none and is not. The folder is empty for nodes kept at
  // the top level.
  struct Case {
    const char* cls;
    const char* success;
    const char* failure;
    bool immediate;
    const char* folder;
  } cases[] = {
      {"SendEventInArea", "Done", "None", true, ""},
      {"SendEventTo", "Done", "Unable", true, ""},
      {"SetOffFor", "Done", "Unable", true, ""},
      {"SetOffInvestigate", "Done", "", true, "Set Off"},
      {"SpreadTargetToFriends", "Success", "Nobody/no target", true, "Target"},
      {"SetViewDistance", "Done", "", true, "Property"},
      {"AddTo", "Done", "", true, "Array"},
      {"If", "True", "False", true, ""},
      {"ChanceIf", "Yes", "No", true, ""},
      {"Wait", "Done", "", false, ""},
      {"Hold", "", "", false, ""},
      {"CustomAction", "Done", "", false, ""},
      {"RestartLayer", "", "", true, "Layer"},
      {"FreezeAboveLayers", "Done", "", true, "Layer"},
      {"Activate", "Done", "Null", true, "Object"},
      {"InstantiateAt", "Done", "Null", true, "Object"},
      {"PlayAudioAt", "Done", "", true, "Audio"},
      {"SetAnimatorValue", "Done", "", true, "Animator"},
  };
  for (const Case& c : cases) {
    const NodeClass* cls = NodeClasses::Find(c.cls);
    ASSERT_NE(cls, nullptr) << c.cls;
    EXPECT_EQ(cls->successName, c.success) << c.cls;
    EXPECT_EQ(cls->failureName, c.failure) << c.cls;
    EXPECT_EQ(cls->immediate, c.immediate) << c.cls;
    EXPECT_EQ(cls->folder, c.folder) << c.cls;
  }
  // The size is asserted first because element 0 is read next. This declared Object is the copy
  // that Instantiate hands on as value 0 of its result.
  ASSERT_EQ(NodeClasses::Find("Instantiate")->successParameters.size(), 1u);
  EXPECT_EQ(NodeClasses::Find("Instantiate")->successParameters[0].Type, ValueType::Object);
  // Firing and hitting fall into different extension classes, and actions give permission by
  // class, so an action can accept one of them and refuse the other.
  EXPECT_EQ(NodeClasses::Find("FireExtension")->extensionClass, ExtensionClass::AimAndFire);
  EXPECT_EQ(NodeClasses::Find("HitExtension")->extensionClass, ExtensionClass::Fire);
}

}  // namespace
}  // namespace redoubt::ai

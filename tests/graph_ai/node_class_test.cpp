// Node class declarations: every registered class conforms to its own declaration, the catalogue
// is the list of classes the build carries, catalogue files stay light, and a declaration that is
// wrong or comes second under a taken name is refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include <nlohmann/json.hpp>

#include "graph_ai/catalogue.h"
#include "graph_fixture.h"

namespace redoubt::ai {
namespace {

// Gives an empty path when the variable is not set. The tests that read the source tree assert on
// that first, so they stop with a hint instead of looking under the working directory.
std::filesystem::path SourceDir() {
  const char* source = std::getenv("REDOUBT_SOURCE_DIR");
  return source ? std::filesystem::path(source) : std::filesystem::path();
}

// Test classes live in folder "Tests"; everything else is the game's catalogue.
bool IsCatalogue(const NodeClass& c) { return c.folder != "Tests"; }

// Picks the kinds whose default DefaultFault reads through Float() and holds against the range. A
// kind missing here, such as Vector3 or Text, skips the range check even if its field declares a
// range.
bool IsScalar(ValueType t) {
  return t == ValueType::Float || t == ValueType::Boolean || t == ValueType::RelativeDirection ||
         t == ValueType::Speed || t == ValueType::Facing || t == ValueType::Team || t == ValueType::Weapon;
}

// What is wrong with the default of a parameter, or "".
std::string DefaultFault(const Value& v, const FieldOptions& o) {
  if (v.ID != 0) return "";  // a reference default is the class's choice
  // Comes before the kind check because a field without constants has an Unknown default, which is
  // not to be held against the accepted kinds.
  if (o.noConstant) return v.Type == ValueType::Unknown ? "" : "must be a reference but defaults to a constant";
  if (!o.AcceptsKind(v.Type, v.SubType))
    return std::string("defaults to a kind it does not accept: ") + ValueTypeName(v.Type);
  // Both bounds are inclusive: with a range of 0 to 6, a default of 6 passes and 6.5 fails.
  // Negating the whole condition also catches NaN, for which both comparisons are false.
  if (o.hasRange && IsScalar(v.Type) && !(v.Float() >= o.rangeMin && v.Float() <= o.rangeMax))
    return "defaults to a number outside its range";
  return "";
}

TEST(NodeClassDeclarations, EveryRegisteredClassConformsToItsDeclaration) {
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  // WrongOrSecondDeclarationsAreRefusedLoudly adds to this same list and nothing in this file
  // empties it, so this test has to run before that one, as it does in declaration order.
  EXPECT_TRUE(NodeClasses::Problems().empty()) << NodeClasses::Problems().front();
  // Without this, an empty registry would pass the whole test, since the loop would have nothing
  // to check.
  ASSERT_FALSE(NodeClasses::All().empty());
  for (const auto& c : NodeClasses::All()) {
    SCOPED_TRACE(c->name);
    // The palette folder is optional: the extensions and a few actions have none.
    if (IsCatalogue(*c)) {
      EXPECT_FALSE(c->description.empty()) << "catalogue classes describe themselves";
    }
    // The defaults are read from a freshly created object, so what is checked below is what a new
    // node really starts with.
    std::unique_ptr<NodeBehaviour> object = c->Create();
    // Fatal, because everything after it dereferences the object. It ends the test for the
    // remaining classes as well.
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->Class(), c.get());
    // The kind is only a declared value; the casts check that the C++ class derives from the base
    // which belongs to that kind.
    switch (c->kind) {
      case NodeKind::Action:
        EXPECT_NE(dynamic_cast<BaseAction*>(object.get()), nullptr);
        break;
      case NodeKind::Expression:
        EXPECT_NE(dynamic_cast<BaseExpression*>(object.get()), nullptr);
        break;
      case NodeKind::Extension:
        EXPECT_NE(dynamic_cast<BaseExtension*>(object.get()), nullptr);
        break;
    }
    for (const ResultParameter& p : c->successParameters) EXPECT_NE(p.Type, ValueType::Unknown) << p.Name;
    for (const ResultParameter& p : c->failureParameters) EXPECT_NE(p.Type, ValueType::Unknown) << p.Name;
    for (const NodeField& f : c->fields) {
      SCOPED_TRACE(f.name);
      // FieldAddress gives null when the field is not of the type asked for, so a field takes this
      // branch or the list branch below according to how it is stored.
      if (const Value* v = FieldAddress<Value>(*object, f)) {
        const std::string fault = DefaultFault(*v, f.options);
        EXPECT_TRUE(fault.empty()) << fault;
      }
      if (const auto* list = FieldAddress<std::vector<Value>>(*object, f)) {
        // Too few default operands fail here: with a minimum of 2, a list that starts with one is
        // reported. A minimum of 0 allows an empty list.
        EXPECT_GE(static_cast<int>(list->size()), f.options.minimumCount) << "the default operands are too few";
        for (const Value& v : *list) {
          const std::string fault = DefaultFault(v, f.options);
          EXPECT_TRUE(fault.empty()) << fault;
        }
      }
    }
  }
}

// Reads one name per line, skipping blank lines and lines that start with '#'. Repeated names
// collapse in the set. A file that cannot be opened gives an empty set, so every catalogue class
// is then reported as built but not listed.
std::set<std::string> ReadList(const std::filesystem::path& path) {
  std::set<std::string> names;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    // On a line of blanks only, the search returns npos and the erase empties the line.
    line.erase(0, line.find_first_not_of(" \t"));
    // Dropping '\r' lets a file with Windows line ends match too. When nothing is left to keep,
    // npos + 1 wraps to 0 and the whole line goes. "TResult \r" has its last kept character at 6,
    // so the erase starts at 7.
    line.erase(line.find_last_not_of(" \t\r") + 1);
    if (!line.empty() && line[0] != '#') names.insert(line);
  }
  return names;
}

TEST(NodeClassDeclarations, TheBuildCarriesExactlyTheCatalogueList) {
  ASSERT_FALSE(SourceDir().empty()) << "run through ctest";
  const std::set<std::string> listed = ReadList(SourceDir() / "tests/graph_ai/fixtures/catalogue_classes.txt");
  std::set<std::string> registered;
  for (const auto& c : NodeClasses::All())
    if (IsCatalogue(*c)) registered.insert(c->name);
  // Two one-way loops instead of one comparison of the sets, so that each differing class is named
  // along with the side it is missing from.
  for (const std::string& name : registered) EXPECT_TRUE(listed.count(name)) << name << " is built but not listed";
  for (const std::string& name : listed) EXPECT_TRUE(registered.count(name)) << name << " is listed but not built";
}

// A catalogue file reaches only light headers: the interpreter's, the engine's and the kit's
// seams. Heavy third-party headers (JSON, physics, navigation, drawing, windows) would cost every
// one of ~150 class files seconds of parsing.
TEST(NodeClassDeclarations, CatalogueFilesIncludeNoHeavyHeaders) {
  ASSERT_FALSE(SourceDir().empty()) << "run through ctest";
  const std::filesystem::path src = SourceDir() / "src";
  // Group 1 is the name between the quotes or angle brackets. An include commented out with //
  // does not match, but one inside an #if does, since nothing is preprocessed here.
  const std::regex include(R"re(^\s*#\s*include\s*[<"]([^>"]+)[>"])re");
  // Anchored at the start of the included name, so only the leading folder or file prefix counts.
  const std::regex heavy(
      R"re(^(nlohmann/|btBullet|Bullet|LinearMath/|BulletCollision/|BulletDynamics/|Detour|Recast|DetourNavMesh|cairo|SDL|SDL2/))re");
  // Files already read. This ends include cycles and keeps a header shared by many classes from
  // being parsed again.
  std::set<std::string> seen;
  std::vector<std::pair<std::filesystem::path, std::string>> todo;  // file, the catalogue file it serves
  for (const char* folder : {"graph_ai/actions", "graph_ai/expressions", "graph_ai/extensions"}) {
    // A folder that does not exist is passed over; the directory iterator would throw on it.
    if (!std::filesystem::exists(src / folder)) continue;
    for (const auto& e : std::filesystem::recursive_directory_iterator(src / folder))
      if (e.is_regular_file() && (e.path().extension() == ".cpp" || e.path().extension() == ".h"))
        todo.emplace_back(e.path(), e.path().lexically_relative(src).string());
  }
  while (!todo.empty()) {
    // Copies the entry, because pop_back destroys the one in the vector.
    auto [file, origin] = todo.back();
    todo.pop_back();
    // A header reached by several catalogue files is read once, so a failure names only the first
    // file that led to it.
    if (!seen.insert(file.string()).second) continue;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string name = m[1];
      EXPECT_FALSE(std::regex_search(name, heavy)) << origin << " reaches " << name << " through " << file.string();
      // Names are resolved against src alone. Anything not found there, such as a standard header,
      // is checked by name above but not followed further.
      const std::filesystem::path local = src / name;
      if (std::filesystem::exists(local)) todo.emplace_back(local, origin);
    }
  }
}

TEST(NodeClassDeclarations, TheCatalogueIsWrittenFromTheDeclarations) {
  const auto doc = nlohmann::json::parse(Catalogue(CatalogueFormat::Json));
  std::set<std::string> listed;
  for (const auto& c : doc.at("classes")) listed.insert(c.at("name").get<std::string>());
  // One direction only: the document may list more than the registry, but may not leave out a
  // registered class.
  for (const auto& c : NodeClasses::All()) EXPECT_TRUE(listed.count(c->name)) << c->name;
  for (const auto& c : doc.at("classes"))
    if (c.at("name") == "TResult") {
      EXPECT_EQ(c.at("success").at("name"), "Done");
      EXPECT_EQ(c.at("success").at("parameters").at(0).at("name"), "Out");
      EXPECT_EQ(c.at("permits"), "M Cr");
      EXPECT_EQ(c.at("parameters").at(0).at("name"), "Result");
      // JSON numbers compare by value across integer and floating types, so bounds written as 0.0
      // and 6.0 would match too.
      EXPECT_EQ(c.at("parameters").at(0).at("range"), nlohmann::json::array({0, 6}));
    }
  const std::string md = Catalogue(CatalogueFormat::Markdown);
  EXPECT_NE(md.find("#### TResult"), std::string::npos);
  EXPECT_NE(md.find("| Result | Float | 2 | 0 to 6 |"), std::string::npos) << md;
}

// A complete action with nothing wrong in itself, so under the name "TResult" it can be refused
// only for the name.
struct Impostor : BaseAction {
  AIResult Update(State&, int, ActionState&) override { return AIResult::Success(); }
};
// Its one Value member gives the faulty field declarations below something to point at.
struct Sloppy : BaseAction {
  Value Target;
  AIResult Update(State&, int, ActionState&) override { return AIResult::Success(); }
};
struct SloppyExpression : BaseExpression {
  const Value& Evaluate(int, State&) override { return Value::None(); }
};

TEST(NodeClassDeclarations, WrongOrSecondDeclarationsAreRefusedLoudly) {
  // Kept to show at the end that the refused second declaration did not replace this very object.
  const NodeClass* first = NodeClasses::Find("TResult");
  ASSERT_NE(first, nullptr);
  struct Case {
    const char* what;
    std::unique_ptr<NodeClass> declaration;
    const char* message;
  };
  // Release takes each declaration out of its builder, so it reaches the registry only through the
  // Add call in the loop below.
  Case cases[] = {
      {"a taken name", RegisterNodeClass<Impostor>("TResult").Folder("Tests").Release(), "taken"},
      {"a parameter accepting nothing", RegisterNodeClass<Sloppy>("Sloppy1").Field("Target", &Sloppy::Target).Release(),
       "accepts no kind"},
      {"parameters without a result",
       RegisterNodeClass<Sloppy>("Sloppy2").SuccessParameter("Cover", ValueType::Object).Release(), "no success name"},
      {"a result on an expression", RegisterNodeClass<SloppyExpression>("Sloppy3").Success("Done").Release(),
       "only actions"},
      {"arithmetic accepting text",
       RegisterNodeClass<Sloppy>("Sloppy4")
           .Field("Target", &Sloppy::Target, FieldOptions().Accept(ValueType::Text).OnlyArithmeticType())
           .Release(),
       "arithmetic only"},
      {"a count on a single value",
       RegisterNodeClass<Sloppy>("Sloppy5")
           .Field("Target", &Sloppy::Target, FieldOptions().Accept(ValueType::Float).MinimumCount(2))
           .Release(),
       "no operand list"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Copied now, because the declaration is moved into Add and can no longer be read afterwards.
    const std::string name = c.declaration->name;
    const size_t before = NodeClasses::Problems().size();
    // Created anew for each case, so the count of one line below covers this refusal alone.
    LogCapture log;
    EXPECT_EQ(NodeClasses::Add(std::move(c.declaration)), nullptr);
    // Fatal, since back() below would otherwise read the problem of an earlier case.
    ASSERT_EQ(NodeClasses::Problems().size(), before + 1);
    EXPECT_NE(NodeClasses::Problems().back().find(c.message), std::string::npos) << NodeClasses::Problems().back();
    EXPECT_NE(NodeClasses::Problems().back().find(name), std::string::npos);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
  }
  EXPECT_EQ(NodeClasses::Find("TResult"), first) << "the first class keeps its name";
  EXPECT_NE(dynamic_cast<testing::TResult*>(NodeClasses::Create("TResult").get()), nullptr);
  EXPECT_EQ(NodeClasses::Find("Sloppy1"), nullptr);
}

TEST(NodeClassDeclarations, PermissionsAreDecidedOnceByTheFirstEntryThatNamesThem) {
  // Reads the flags straight from the released declaration, which is then destroyed without being
  // added. The letters come in a fixed order, whatever the order of the calls.
  auto permissions = [](NodeClassBuilder<Impostor>& b) {
    std::unique_ptr<NodeClass> c = b.Release();
    return std::string(c->allowMove ? "M" : "") + (c->allowAim ? "A" : "") + (c->allowFire ? "F" : "") +
           (c->allowCrouch ? "Cr" : "");
  };
  auto b1 = RegisterNodeClass<Impostor>("P1");
  // AllowAimAndFire settles aim and fire first, so the later AllowFire(false) changes nothing;
  // crouch is then added, which gives "AFCr".
  EXPECT_EQ(permissions(b1.AllowAimAndFire().AllowFire(false).AllowCrouch()), "AFCr");
  auto b2 = RegisterNodeClass<Impostor>("P2");
  // The reverse order: fire is already settled as forbidden, so AllowAimAndFire adds only aim.
  // With move that gives "MA".
  EXPECT_EQ(permissions(b2.AllowFire(false).AllowAimAndFire().AllowMove()), "MA");
  auto b3 = RegisterNodeClass<Impostor>("P3");
  EXPECT_EQ(permissions(b3), "") << "a missing entry forbids";
}

}  // namespace
}  // namespace redoubt::ai

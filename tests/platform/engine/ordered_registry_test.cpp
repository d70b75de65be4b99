#include "platform/engine/ordered_registry.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "engine_fixture.h"

namespace redoubt {
namespace {

// Items named by one letter, registered by address.
struct Item {
  char name;
};

class Letters {
 public:
  Letters() {
    for (char c = 'a'; c <= 'z'; ++c) items_[c] = Item{c};
  }
  Item* operator()(char c) { return &items_.at(c); }

 private:
  std::map<char, Item> items_;
};

// Runs "+a +b -a" (register a, register b, remove a) on `registry`.
void Play(OrderedRegistry<Item>& registry, Letters& item, const std::string& script) {
  std::istringstream ops(script);
  for (std::string op; ops >> op;) {
    if (op[0] == '+') registry.Add(item(op[1]));
    if (op[0] == '-') registry.Remove(item(op[1]));
    if (op[0] == '#') registry.Compact();
  }
}

std::string Names(std::span<Item* const> items) {
  std::string out;
  for (const Item* i : items) out += i->name;
  return out;
}

TEST(OrderedRegistry, KeepsRegistrationOrderThroughAddsAndRemovals) {
  struct Case {
    const char* script;
    const char* items;
  };
  const Case cases[] = {
      {"", ""},
      {"+a +b +c", "abc"},
      {"+a +b +c -b", "ac"},
      {"+a +b +c -a -c", "b"},
      {"+a +b -a +a", "ba"},            // back after leaving: at the end
      {"+a +b +a", "ab"},               // a second registration keeps the first place
      {"+a -b -a -a", ""},              // unknown and repeated removals change nothing
      {"+a +b +c -b # +d -a # +b", "cdb"},
      {"+a +b +c +d -b -c +e", "ade"},  // removals before any compaction, then an add
  };
  for (const Case& c : cases) {
    Letters item;
    OrderedRegistry<Item> registry;
    Play(registry, item, c.script);
    EXPECT_EQ(Names(registry.Items()), c.items) << c.script;
    EXPECT_EQ(registry.count(), std::string(c.items).size()) << c.script;
    for (char n = 'a'; n <= 'e'; ++n)
      EXPECT_EQ(registry.Contains(item(n)), std::string(c.items).find(n) != std::string::npos) << c.script << " " << n;
  }
}

TEST(OrderedRegistry, RefusesNullAndRepeats) {
  Letters item;
  OrderedRegistry<Item> registry;
  EXPECT_FALSE(registry.Add(nullptr));
  EXPECT_TRUE(registry.Add(item('a')));
  EXPECT_FALSE(registry.Add(item('a')));
  EXPECT_FALSE(registry.Remove(nullptr));
  EXPECT_FALSE(registry.Remove(item('b')));
  EXPECT_TRUE(registry.Remove(item('a')));
  EXPECT_FALSE(registry.Remove(item('a')));
  EXPECT_FALSE(registry.Contains(nullptr));
  EXPECT_TRUE(registry.empty());
}

// A walk by slot while the walked items register and leave others (deaths during a frame, a
// spawn announced to everybody): who is visited, and what the registry holds after.
TEST(OrderedRegistry, WalkBySlotSeesLeavesAndJoinsOfTheSameWalk) {
  struct Case {
    const char* before;   // script before the walk
    const char* actions;  // "x:+y" = while visiting x, register y; "x:-y" = remove y
    const char* visited;
    const char* after;
  };
  const Case cases[] = {
      {"+a +b +c", "", "abc", "abc"},
      {"+a +b +c", "a:-b", "ac", "ac"},          // removed before its turn: not visited
      {"+a +b +c", "b:-a", "abc", "bc"},         // removed after its turn: the rest still visited
      {"+a +b +c", "b:-b", "abc", "ac"},         // leaving during its own visit
      {"+a +b +c", "a:-b a:-c", "a", "a"},       // every later one gone
      {"+a +b +c", "a:+d", "abcd", "abcd"},      // joining: visited at the end
      {"+a +b +c", "c:+d d:-a", "abcd", "bcd"},  // a joiner removes an earlier one
      {"+a +b +c", "a:-b a:+b", "acb", "acb"},   // leaves and comes back: once, at the end
      {"+a +b +c -b", "a:-c", "a", "a"},         // a hole left from before the walk
  };
  for (const Case& c : cases) {
    Letters item;
    OrderedRegistry<Item> registry;
    Play(registry, item, c.before);
    std::multimap<char, std::string> actions;
    std::istringstream in(c.actions);
    for (std::string a; in >> a;) actions.emplace(a[0], a.substr(2));
    std::string visited;
    for (size_t i = 0; i < registry.slotCount(); ++i) {
      Item* at = registry.Slot(i);
      if (!at) continue;
      visited += at->name;
      auto [from, to] = actions.equal_range(at->name);
      for (auto it = from; it != to; ++it) Play(registry, item, it->second);
    }
    EXPECT_EQ(visited, c.visited) << c.before << " / " << c.actions;
    EXPECT_EQ(Names(registry.Items()), c.after) << c.before << " / " << c.actions;
  }
}

// Engine objects are known by id: a destroyed object's entry never answers for a new object, even
// one built at the same address.
class OrderedRegistryObjects : public testing::EngineTest {};

TEST_F(OrderedRegistryObjects, KnowsObjectsByIdentity) {
  OrderedRegistry<GameObject> registry;
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  registry.Add(a);
  registry.Add(b);
  EXPECT_TRUE(registry.Contains(a));
  registry.Remove(a);
  Object::DestroyImmediate(a);
  GameObject* c = GameObject::Create("C");
  EXPECT_FALSE(registry.Contains(c));
  EXPECT_TRUE(registry.Add(c));
  ASSERT_EQ(registry.Items().size(), 2u);
  EXPECT_EQ(registry.Items()[0], b);
  EXPECT_EQ(registry.Items()[1], c);
}

}  // namespace
}  // namespace redoubt

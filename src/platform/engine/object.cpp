#include "platform/engine/object.h"

#include <vector>

#include "platform/engine/world.h"

namespace redoubt {
namespace ObjectTable::detail {
const Slot* slots = nullptr;
uint32_t slotCount = 0;
}  // namespace ObjectTable::detail

namespace {
using Slot = ObjectTable::detail::Slot;
struct Table {
  std::vector<Slot> slots{1};  // index 0 is "none"
  std::vector<uint32_t> freeList;
  size_t live = 0;
};
// Never destroyed: objects still alive when the program ends (in function-local statics made
// before the table) unregister from it during static destruction.
Table& table() {
  static Table& t = *new Table;
  return t;
}
const std::string kEmpty;
}  // namespace

namespace ObjectTable {
size_t LiveCount() { return table().live; }
}  // namespace ObjectTable

Object::Object() {
  Table& t = table();
  uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.emplace_back();
    ObjectTable::detail::slots = t.slots.data();
    ObjectTable::detail::slotCount = static_cast<uint32_t>(t.slots.size());
  }
  t.slots[index].object = this;
  id_ = {index, t.slots[index].generation};
  ++t.live;
}

Object::~Object() {
  Table& t = table();
  Slot& s = t.slots[id_.index];
  s.object = nullptr;
  // A new generation makes every outstanding reference to this slot read as none.
  ++s.generation;
  t.freeList.push_back(id_.index);
  --t.live;
}

const std::string& Object::name() const { return kEmpty; }

void Object::Destroy(Object* object, float delaySeconds) {
  if (!object) return;
  World::ScheduleDestroy(object, delaySeconds);
}

void Object::DestroyImmediate(Object* object) {
  if (!object) return;
  World::DestroyNow(object);
}

}  // namespace redoubt

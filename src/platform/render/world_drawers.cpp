#include "platform/render/world_drawers.h"

#include <algorithm>
#include <vector>

namespace redoubt::render {
namespace {

struct Entry {
  int id;
  int order;
  WorldDrawers::Drawer drawer;
};

// Drawers register from static initialisers of other libraries: a function-local table is built on
// first use, whatever the order of static initialisation.
std::vector<Entry>& Table() {
  static std::vector<Entry> table;
  return table;
}

}  // namespace

int WorldDrawers::Add(Drawer drawer, int order) {
  static int nextId = 0;
  auto& table = Table();
  const int id = ++nextId;
  // Kept sorted by order; a new drawer goes after those of the same order.
  auto at = std::upper_bound(table.begin(), table.end(), order, [](int o, const Entry& e) { return o < e.order; });
  table.insert(at, Entry{id, order, std::move(drawer)});
  return id;
}

void WorldDrawers::Remove(int id) {
  auto& table = Table();
  std::erase_if(table, [id](const Entry& e) { return e.id == id; });
}

void WorldDrawers::Draw(WorldPainter& painter, int fromOrder, int toOrder) {
  // Copied ids would guard against a drawer removing another mid-walk; drawers must not change the
  // registry (see the header), so the plain walk stays allocation-free.
  for (const Entry& e : Table()) {
    if (e.order < fromOrder) continue;
    if (e.order >= toOrder) break;
    if (e.drawer) e.drawer(painter);
  }
}

int WorldDrawers::count() { return static_cast<int>(Table().size()); }

namespace {
HostilityQuery& Hostility() {
  static HostilityQuery query = nullptr;
  return query;
}
}  // namespace

void SetHostilityQuery(HostilityQuery query) { Hostility() = query; }
HostilityQuery GetHostilityQuery() { return Hostility(); }

}  // namespace redoubt::render

/*
 * Keeps one process-wide table of callbacks and runs them in order of registration to fill a
 * picture's FocusList.
 */
#include "platform/render/view_focus.h"

#include <cmath>

namespace redoubt::render {
namespace {

struct Entry {
  int id;
  ViewFocus::Source source;
};

// Sources register from static initialisers of other libraries: built on first use.
std::vector<Entry>& Table() {
  static std::vector<Entry> table;
  return table;
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void FocusList::Add(Vector3 position, float radius) {
  if (!Finite(position) || !std::isfinite(radius)) return;
  points_.push_back({position, radius < 0 ? 0.0f : radius});
}

int ViewFocus::Add(Source source) {
  static int nextId = 0;
  // Ids count up from 1 and are not reused, so a stale id cannot remove a later source.
  const int id = ++nextId;
  Table().push_back({id, std::move(source)});
  return id;
}

void ViewFocus::Remove(int id) { std::erase_if(Table(), [id](const Entry& e) { return e.id == id; }); }

int ViewFocus::count() { return static_cast<int>(Table().size()); }

bool ViewFocus::Collect(FocusList& list) {
  list.Clear();
  for (const Entry& e : Table())
    if (e.source) e.source(list);
  // Reports registration, not points: a source that adds nothing still gives true, with an empty
  // list.
  return !Table().empty();
}

}  // namespace redoubt::render

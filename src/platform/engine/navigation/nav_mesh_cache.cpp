// The process-wide cache of built meshes, keyed by scene content.
//
// Reloading a level (a restart, a revive, the way back from the menu) hands the builder the same
// boxes and settings again; the cache turns that into a lookup. Entries are found by a 64-bit hash
// of the content and confirmed by comparing the content itself, so two different scenes can never
// share a mesh by a hash collision. Entries hold their mesh strongly: a scene that is unloaded
// before its successor is built must still find its mesh. The least recently used entry goes when
// the cache is full.

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/engine/navigation/detail/nav_mesh_data.h"

namespace redoubt {
namespace {

// Bump when the build changes in a way that makes old meshes wrong for the same input.
constexpr uint32_t kKeyVersion = 1;

struct Entry {
  uint64_t hash = 0;
  std::vector<uint8_t> key;
  std::shared_ptr<const NavMeshData> data;
  uint64_t lastUse = 0;
};

struct Cache {
  std::mutex mutex;
  std::vector<Entry> entries;
  uint64_t clock = 0;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

uint64_t Fnv1a(const std::vector<uint8_t>& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t b : bytes) {
    h ^= b;
    h *= 1099511628211ull;
  }
  return h;
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutFloat(std::vector<uint8_t>& out, float f) {
  // -0 and 0 build the same mesh.
  if (f == 0.0f) f = 0.0f;
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  PutU32(out, bits);
}

void PutBoxes(std::vector<uint8_t>& out, const std::vector<NavMeshBox>& boxes) {
  PutU32(out, static_cast<uint32_t>(boxes.size()));
  for (const NavMeshBox& b : boxes) {
    for (float f : {b.center.x, b.center.y, b.center.z, b.halfExtents.x, b.halfExtents.y, b.halfExtents.z,
                    b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w})
      PutFloat(out, f);
  }
}

}  // namespace

std::vector<uint8_t> NavMeshCacheKey(const NavMeshGeometry& geometry, const NavMeshSettings& settings) {
  std::vector<uint8_t> key;
  key.reserve(8 + 6 * 4 + 8 + (geometry.floors.size() + geometry.obstacles.size()) * 40);
  PutU32(key, kKeyVersion);
  for (float f : {settings.agentRadius, settings.agentHeight, settings.maxClimb, settings.maxSlope, settings.cellSize,
                  settings.cellHeight})
    PutFloat(key, f);
  PutBoxes(key, geometry.floors);
  PutBoxes(key, geometry.obstacles);
  return key;
}

std::shared_ptr<const NavMeshData> NavMeshCacheFind(const std::vector<uint8_t>& key) {
  Cache& c = TheCache();
  const uint64_t hash = Fnv1a(key);
  std::lock_guard lock(c.mutex);
  for (Entry& e : c.entries) {
    if (e.hash == hash && e.key == key) {
      e.lastUse = ++c.clock;
      return e.data;
    }
  }
  return nullptr;
}

void NavMeshCacheStore(std::vector<uint8_t> key, std::shared_ptr<const NavMeshData> data) {
  Cache& c = TheCache();
  const uint64_t hash = Fnv1a(key);
  std::lock_guard lock(c.mutex);
  for (Entry& e : c.entries) {
    if (e.hash == hash && e.key == key) {
      e.data = std::move(data);
      e.lastUse = ++c.clock;
      return;
    }
  }
  if (static_cast<int>(c.entries.size()) >= NavMesh::kCacheCapacity) {
    auto oldest = std::min_element(c.entries.begin(), c.entries.end(),
                                   [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    c.entries.erase(oldest);
  }
  c.entries.push_back(Entry{hash, std::move(key), std::move(data), ++c.clock});
}

void NavMesh::ClearCache() {
  Cache& c = TheCache();
  std::lock_guard lock(c.mutex);
  c.entries.clear();
}

int NavMesh::cachedMeshCount() {
  Cache& c = TheCache();
  std::lock_guard lock(c.mutex);
  return static_cast<int>(c.entries.size());
}

}  // namespace redoubt

#pragma once
// Small levels the navigation tests walk on. All floors have their top at y = 0 unless stated.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/navigation/nav_mesh.h"

namespace redoubt::navtest {

inline NavMeshBox Floor(float minX, float maxX, float minZ, float maxZ, float top = 0.0f) {
  return {{(minX + maxX) * 0.5f, top - 0.25f, (minZ + maxZ) * 0.5f}, {(maxX - minX) * 0.5f, 0.25f, (maxZ - minZ) * 0.5f}};
}

/// An obstacle standing on the floor, `height` tall.
inline NavMeshBox Block(float minX, float maxX, float minZ, float maxZ, float height = 2.0f) {
  return {{(minX + maxX) * 0.5f, height * 0.5f, (minZ + maxZ) * 0.5f}, {(maxX - minX) * 0.5f, height * 0.5f, (maxZ - minZ) * 0.5f}};
}

/// 20 x 20 m room (x, z in [-10, 10]) split by a wall at x in [-0.25, 0.25] that runs from the
/// back edge up to z = 4, so the way from one half to the other goes round its end.
inline NavMeshGeometry RoomWithWall() {
  NavMeshGeometry g;
  g.floors.push_back(Floor(-10, 10, -10, 10));
  g.obstacles.push_back(Block(-0.25f, 0.25f, -10, 4));
  return g;
}
inline constexpr float kWallHalfThickness = 0.25f;
inline constexpr float kWallEndZ = 4.0f;

/// Two floors with a 3 m gap between them: x in [-10, 0] and [3, 10], z in [-5, 5].
inline NavMeshGeometry TwoIslands() {
  NavMeshGeometry g;
  g.floors.push_back(Floor(-10, 0, -5, 5));
  g.floors.push_back(Floor(3, 10, -5, 5));
  return g;
}

/// A 40 m corridor (x in [0, 40], z in [-6, 6]) with staggered walls, so a path from one end to
/// the other bends many times.
inline NavMeshGeometry Slalom() {
  NavMeshGeometry g;
  g.floors.push_back(Floor(0, 40, -6, 6));
  for (int i = 0; i < 7; ++i) {
    float x = 5.0f + 5.0f * static_cast<float>(i);
    if (i % 2 == 0)
      g.obstacles.push_back(Block(x - 0.25f, x + 0.25f, -6, 3));
    else
      g.obstacles.push_back(Block(x - 0.25f, x + 0.25f, -3, 6));
  }
  return g;
}

inline NavMesh BuiltMesh(const NavMeshGeometry& g, const NavMeshSettings& s = {}) {
  NavMesh mesh;
  NavMeshBuildResult r = mesh.Build(g, s, NavMeshCacheUse::Bypass);
  EXPECT_TRUE(r.ok()) << r.message;
  return mesh;
}

/// Horizontal distance from `p` to the rectangle [minX, maxX] x [minZ, maxZ] (0 inside).
inline float DistanceToRect(Vector3 p, float minX, float maxX, float minZ, float maxZ) {
  float dx = std::fmax(std::fmax(minX - p.x, 0.0f), p.x - maxX);
  float dz = std::fmax(std::fmax(minZ - p.z, 0.0f), p.z - maxZ);
  return std::sqrt(dx * dx + dz * dz);
}

/// Whether the horizontal segment a-b passes through the rectangle [minX, maxX] x [minZ, maxZ].
inline bool SegmentCrossesRect(Vector3 a, Vector3 b, float minX, float maxX, float minZ, float maxZ) {
  // Slab test on the parametric segment.
  float t0 = 0.0f, t1 = 1.0f;
  const float d[2] = {b.x - a.x, b.z - a.z};
  const float o[2] = {a.x, a.z};
  const float lo[2] = {minX, minZ}, hi[2] = {maxX, maxZ};
  for (int k = 0; k < 2; ++k) {
    if (d[k] == 0.0f) {
      if (o[k] < lo[k] || o[k] > hi[k]) return false;
      continue;
    }
    float ta = (lo[k] - o[k]) / d[k], tb = (hi[k] - o[k]) / d[k];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::fmax(t0, ta);
    t1 = std::fmin(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace redoubt::navtest

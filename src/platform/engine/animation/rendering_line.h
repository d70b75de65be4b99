#pragma once
// The line renderer: a polyline through points with a start and an end width, for debug paths
// (the walking enemies draw their navigation path with one).

#include <vector>

#include "platform/engine/animation/rendering_renderer.h"
#include "platform/engine/math.h"

namespace redoubt {

class LineRenderer : public Renderer {
 public:
  // Scene-set fields --------------------------------------------------------------------------
  float startWidth = 1;  ///< metres
  float endWidth = 1;    ///< metres
  Color startColor = Color::white();
  Color endColor = Color::white();
  /// Points are world positions when true, else local to the object.
  bool useWorldSpace = true;
  /// Joins the last point back to the first.
  bool loop = false;

  int positionCount() const { return static_cast<int>(positions_.size()); }
  /// Resizes the point list; new points are at the origin. Negative counts as 0.
  void SetPositionCount(int count);
  /// An index outside [0, positionCount) logs a warning and changes nothing.
  void SetPosition(int index, Vector3 position);
  /// The point, or the origin for an index out of range.
  Vector3 GetPosition(int index) const;
  /// Replaces every point (positionCount becomes `count`).
  void SetPositions(const Vector3* points, int count);
  void SetPositions(const std::vector<Vector3>& points) { SetPositions(points.data(), static_cast<int>(points.size())); }
  /// Copies up to `capacity` points into `out`; returns how many.
  int GetPositions(Vector3* out, int capacity) const;
  const std::vector<Vector3>& positions() const { return positions_; }

 private:
  friend struct LineRendererReflection;
  std::vector<Vector3> positions_;
};

}  // namespace redoubt

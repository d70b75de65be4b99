#include "platform/engine/animation/rendering_renderer.h"

#include "platform/engine/animation/rendering_line.h"

#include <algorithm>

#include "platform/engine/reflect.h"

namespace redoubt {

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) { materials_ = std::move(materials); }

void Renderer::Own() {
  // The slots may have been set in any way (scene, field write, SetMaterial): ownership is looked
  // up, not remembered by slot.
  for (auto& m : materials_) {
    if (!m || std::find(copies_.begin(), copies_.end(), m) != copies_.end()) continue;
    m = m->Clone();
    copies_.push_back(m);
  }
  std::erase_if(copies_, [&](const std::shared_ptr<Material>& c) {
    return std::find(materials_.begin(), materials_.end(), c) == materials_.end();
  });
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
  Own();
  return materials_;
}

Material* Renderer::material() {
  Own();
  return sharedMaterial();
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty())
    materials_.push_back(std::move(material));
  else
    materials_.front() = std::move(material);
}

struct RendererReflection {
  static Reflect<Renderer> Make() { return Reflect<Renderer>("Renderer").Field("materials", &Renderer::materials_); }
};

// Line renderers are registered here too: every type derived from Renderer must register after it,
// and only the order within one file is fixed.
struct LineRendererReflection {
  static Reflect<LineRenderer> Make() {
    return Reflect<LineRenderer>("LineRenderer")
        .Base<Renderer>()
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop)
        .Field("positions", &LineRenderer::positions_);
  }
};

namespace {
const TypeRegistration<Renderer> kRenderer = RendererReflection::Make();
const TypeRegistration<MeshRenderer> kMeshRenderer = Reflect<MeshRenderer>("MeshRenderer").Base<Renderer>();
const TypeRegistration<SkinnedMeshRenderer> kSkinned = Reflect<SkinnedMeshRenderer>("SkinnedMeshRenderer").Base<Renderer>();
const TypeRegistration<LineRenderer> kLineRenderer = LineRendererReflection::Make();
}  // namespace

}  // namespace redoubt

#pragma once
// Materials as the game sees them: a name, colour properties by name ("_EmissionColor") and shader
// keywords ("_EMISSION"). There is no shader; the top-down renderer reads the colours.
//
// Materials named in scenes are shared assets from content/materials.json, loaded once:
//   { "EnemySkin": { "colors": { "_Color": [1, 1, 1, 1], "_EmissionColor": [0, 0, 0, 1] },
//                    "keywords": ["_NORMALMAP"] } }
// Colours are [r, g, b] or [r, g, b, a] in [0, 1]. A renderer's own copies (Renderer::materials)
// are made from the shared ones so that changing one renderer's look leaves the others alone.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/reflect.h"

namespace redoubt {

class Material {
 public:
  explicit Material(std::string name = {});

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  /// The asset this material is, or was copied from; "" for one made in code.
  const std::string& assetName() const { return assetName_; }

  /// True when the material has the colour property `property`.
  bool HasProperty(std::string_view property) const;
  /// Sets a colour property; a new name becomes a property of the material.
  void SetColor(std::string_view property, Color value);
  /// The colour, or (0, 0, 0, 0) when the material has no such property.
  Color GetColor(std::string_view property) const;
  /// The main colour, "_Color".
  Color color() const { return GetColor("_Color"); }
  void SetMainColor(Color value) { SetColor("_Color", value); }
  const std::vector<std::pair<std::string, Color>>& colors() const { return colors_; }

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  const std::vector<std::string>& shaderKeywords() const { return keywords_; }

  /// A copy with the same properties and keywords, named NAME + " (Instance)".
  std::shared_ptr<Material> Clone() const;

 private:
  friend struct MaterialCatalogue;
  std::string name_;
  std::string assetName_;
  std::vector<std::pair<std::string, Color>> colors_;
  std::vector<std::string> keywords_;
};

namespace Materials {
/// The shared material NAME of content/materials.json. Null, with an error logged once per name,
/// when there is no such material (or the file cannot be read: logged once).
std::shared_ptr<Material> Find(std::string_view name);
/// Reads a catalogue from JSON text instead of the file (tests); errors go to `errors` when given.
bool LoadFromText(std::string_view text, std::string_view file, std::vector<std::string>* errors = nullptr);
/// Forgets the catalogue (a world reset does it).
void Clear();
}  // namespace Materials

/// Scene fields of material type are read from the material's name in content/materials.json.
template <>
struct Codec<std::shared_ptr<Material>> {
  static bool Read(const Variant& v, std::shared_ptr<Material>& out, const FieldContext& ctx);
  static Variant Write(const std::shared_ptr<Material>& m);
};

}  // namespace redoubt

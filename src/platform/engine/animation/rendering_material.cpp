/*
 * Holds named colour properties and keywords for each material, and a process-wide catalogue of
 * shared materials read from JSON. The first lookup fills the catalogue from disk, unless text was
 * loaded into it beforehand; later lookups return the same shared objects, so a change made
 * through one holder shows for every other. Clone gives a holder its own copy. The codec at the
 * end turns scene text into a shared material through the same lookup, and turns a material back
 * into its asset name.
 */
#include "platform/engine/animation/rendering_material.h"

#include <algorithm>
#include <unordered_map>

#include "platform/engine/content.h"
#include "platform/engine/detail/json_variant.h"
#include "platform/engine/log.h"

namespace redoubt {

Material::Material(std::string name) : name_(std::move(name)) {}

bool Material::HasProperty(std::string_view property) const {
  for (auto& [n, c] : colors_)
    if (n == property) return true;
  return false;
}

void Material::SetColor(std::string_view property, Color value) {
  // A linear scan that overwrites a match in place keeps property names unique and in the order
  // they were first set.
  for (auto& [n, c] : colors_)
    if (n == property) {
      c = value;
      return;
    }
  colors_.emplace_back(std::string(property), value);
}

Color Material::GetColor(std::string_view property) const {
  for (auto& [n, c] : colors_)
    if (n == property) return c;
  // A property really set to (0, 0, 0, 0) gives the same result, so use HasProperty to tell the
  // two apart.
  return Color::clear();
}

void Material::EnableKeyword(std::string_view keyword) {
  // The check keeps the list free of duplicates, so enabling twice needs only one disable.
  if (!IsKeywordEnabled(keyword)) keywords_.emplace_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
  std::erase_if(keywords_, [&](const std::string& k) { return k == keyword; });
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

std::shared_ptr<Material> Material::Clone() const {
  // The copy constructor carries assetName_ over, so a clone of "EnemySkin" is named "EnemySkin
  // (Instance)" but is still written to scenes as "EnemySkin".
  auto copy = std::make_shared<Material>(*this);
  copy->name_ = name_ + " (Instance)";
  return copy;
}

// Stays outside the anonymous namespace because Material befriends redoubt::MaterialCatalogue,
// which lets Read set the private assetName_.
struct MaterialCatalogue {
  bool loaded = false;
  std::unordered_map<std::string, std::shared_ptr<Material>> byName;
  std::vector<std::string> missing;  // names already reported

  // Reads { NAME: { "colors": { PROPERTY: COLOUR }, "keywords": [TEXT] } }, reporting each problem
  // with its place and keeping the materials that read well.
  bool Read(const Variant& doc, const FieldContext& root) {
    const VariantRecord* rec = doc.as<VariantRecord>();
    if (!rec) {
      root.Error("expects a record of materials");
      return false;
    }
    bool ok = true;
    for (auto& [name, entry] : *rec) {
      const FieldContext at = root.Member(name);
      const VariantRecord* fields = entry.as<VariantRecord>();
      if (!fields) {
        at.Error("expects a record with colors and keywords");
        ok = false;
        continue;
      }
      auto m = std::make_shared<Material>(name);
      m->assetName_ = name;
      bool good = true;
      for (auto& [key, value] : *fields) {
        if (key == "colors") {
          const VariantRecord* colors = value.as<VariantRecord>();
          if (!colors) {
            at.Member(key).Error("expects a record of colours");
            good = false;
            continue;
          }
          const FieldContext colorsAt = at.Member(key);
          for (auto& [property, colour] : *colors) {
            Color c;
            if (Codec<Color>::Read(colour, c, colorsAt.Member(property)))
              m->SetColor(property, c);
            else
              good = false;
          }
        } else if (key == "keywords") {
          std::vector<std::string> keywords;
          if (Codec<std::vector<std::string>>::Read(value, keywords, at.Member(key)))
            for (auto& k : keywords) m->EnableKeyword(k);
          else
            good = false;
        } else {
          at.Member(key).Error("unknown key");
          good = false;
        }
      }
      ok = ok && good;
      // Reached even when good is false: a material with one bad colour is stored with the
      // properties that did read, while the result turns false. Only an entry that is not a record
      // is left out.
      byName[name] = std::move(m);
    }
    return ok;
  }

  void LoadFile() {
    // Set before reading, so a file that fails to load is tried and logged once, not on every
    // Find.
    loaded = true;
    const std::string path = Content::Path("materials.json");
    nlohmann::ordered_json json;
    std::string error;
    if (!detail::ReadJsonFile(path, json, error)) {
      EngineLog::Error(error);
      return;
    }
    Read(detail::JsonToVariant(json), FieldContext(path));
  }
};

namespace {
MaterialCatalogue& catalogue() {
  static MaterialCatalogue c;
  return c;
}
}  // namespace

namespace Materials {

std::shared_ptr<Material> Find(std::string_view name) {
  MaterialCatalogue& c = catalogue();
  if (!c.loaded) c.LoadFile();
  if (auto it = c.byName.find(std::string(name)); it != c.byName.end()) return it->second;
  // Remembers reported names so that a repeated lookup of an absent material logs only the first
  // time.
  if (std::find(c.missing.begin(), c.missing.end(), name) == c.missing.end()) {
    c.missing.emplace_back(name);
    EngineLog::Error("no material \"" + std::string(name) + "\" in content/materials.json");
  }
  return nullptr;
}

bool LoadFromText(std::string_view text, std::string_view file, std::vector<std::string>* errors) {
  MaterialCatalogue& c = catalogue();
  c = MaterialCatalogue{};
  // Stops the next Find from reading the disk file over this text. After a parse error the
  // catalogue therefore stays empty but counts as loaded.
  c.loaded = true;
  nlohmann::ordered_json json;
  std::string error;
  if (!detail::ParseJson(std::string(text), std::string(file), json, error)) {
    if (errors)
      errors->push_back(error);
    else
      EngineLog::Error(error);
    return false;
  }
  return c.Read(detail::JsonToVariant(json), FieldContext(file, "", errors));
}

// Resets loaded as well, so the next Find reads the file again. Materials still held elsewhere
// live on through their shared pointers, apart from the newly loaded ones.
void Clear() { catalogue() = MaterialCatalogue{}; }

}  // namespace Materials

bool Codec<std::shared_ptr<Material>>::Read(const Variant& v, std::shared_ptr<Material>& out, const FieldContext& ctx) {
  if (v.isNull()) {
    out = nullptr;
    return true;
  }
  const std::string* name = v.as<std::string>();
  if (!name) {
    ctx.Error(std::string("expects a material name, got ") + Variant::TypeName(v.type()));
    return false;
  }
  // An unknown name leaves out null, whereas a value that is not text leaves it untouched.
  out = Materials::Find(*name);
  if (!out) {
    ctx.Error("no material \"" + *name + "\"");
    return false;
  }
  return true;
}

Variant Codec<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& m) {
  // Copies of a renderer get the shared asset back: run-time changes stay with the original.
  if (!m || m->assetName().empty()) return {};
  return m->assetName();
}

}  // namespace redoubt

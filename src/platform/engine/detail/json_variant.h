#pragma once
// JSON <-> Variant, for the loaders, the trace and the runner. Includes nlohmann/json: only .cpp
// files include this.

#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/variant.h"

namespace redoubt::detail {

/// Numbers become ints when integral in the JSON text, floats otherwise; objects become records in
/// their order; `{"x":..,"y":..,"z":..}` stays a record (the field codecs read vectors from records
/// or arrays).
Variant JsonToVariant(const nlohmann::ordered_json& j);
nlohmann::ordered_json VariantToJsonValue(const Variant& v);

/// Parses `text`; on failure returns false and an error "FILE:LINE:COLUMN: message".
bool ParseJson(const std::string& text, const std::string& file, nlohmann::ordered_json& out, std::string& error);
/// Reads and parses a file; errors name the file (and the place for syntax errors).
bool ReadJsonFile(const std::string& path, nlohmann::ordered_json& out, std::string& error);

/// JSON pointer-like place of a nested value for error texts: "objects[2].components[0].fields.speed".
}  // namespace redoubt::detail

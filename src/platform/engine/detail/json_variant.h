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

/// How deeply lists and records may nest in any JSON the game reads (its own files and remote
/// values nest fewer than 20 levels). Deeper input is refused at parse time, so every walk of a
/// parsed document — and of the values made from it — stays within this many levels.
inline constexpr int kMaxJsonDepth = 128;

/// What a key given twice in one record does: the last value counts, as in a JSON document, or
/// the text is refused with "FILE: PLACE: is given twice" (for files written by people, where a
/// repeated key is a slip that would silently lose the first value).
enum class RepeatedKeys { LastCounts, Refused };

/// Parses `text`; on failure returns false and an error "FILE:LINE:COLUMN: message", or
/// "FILE: PLACE: nests deeper than 128 levels" for input nested past kMaxJsonDepth.
bool ParseJson(const std::string& text, const std::string& file, nlohmann::ordered_json& out, std::string& error,
               RepeatedKeys repeated = RepeatedKeys::LastCounts);
/// As ParseJson, but straight into the engine's values without a JSON document in between (the
/// scene and template loaders). Records keep their order; a repeated key keeps its first place
/// and its last value.
bool ParseJsonToVariant(std::string_view text, const std::string& file, Variant& out, std::string& error);
/// Reads and parses a file; errors name the file (and the place for syntax errors).
bool ReadJsonFile(const std::string& path, nlohmann::ordered_json& out, std::string& error);

/// JSON pointer-like place of a nested value for error texts: "objects[2].components[0].fields.speed".
}  // namespace redoubt::detail

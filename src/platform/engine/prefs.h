#pragma once
// The preference store: ints, floats and strings per key, kept in memory; a read of a missing key
// (or of a key stored with another kind) gives the caller's default. `Save` — and the end of the
// run — writes them to prefs.json in the data folder atomically: a temporary file is written,
// synced and renamed over the old one, so a crash leaves either the old file or the new one.
// A file that does not parse is moved aside (prefs.json.corrupt-N) with a warning naming it, and the
// game starts from defaults. An entry of the wrong kind or out of range costs only that entry (a
// warning names its key). A file that is there but cannot be read at all — or that could not be
// moved aside — is never written over: the game starts from defaults and does not save.
// Floats are finite: SetFloat refuses infinities and NaN (a misuse report).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace redoubt::PlayerPrefs {
int GetInt(std::string_view key, int defaultValue = 0);
float GetFloat(std::string_view key, float defaultValue = 0.0f);
std::string GetString(std::string_view key, std::string_view defaultValue = "");
void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();
/// Writes the store to the data folder. False (with a warning) when it cannot be written, or must
/// not be because the file there could not be read; the values stay in memory.
bool Save();

/// Reads the store from `folder`/prefs.json (the runner does this at start). A missing file is an
/// empty store; a malformed one is moved aside with a warning; an unreadable one is left alone.
void Load(const std::string& folder);
/// The file the store reads and writes.
std::string FilePath();
/// Parses preference-file text into the store, replacing it; false with a reason when it is not a
/// preference file at all. Entries that do not fit are left out, each with a reason in `skipped`.
bool LoadFromText(std::string_view text, std::string* error, std::vector<std::string>* skipped = nullptr);
/// The store as preference-file text.
std::string ToText();
/// True when there are changes not yet saved.
bool IsDirty();
}  // namespace redoubt::PlayerPrefs

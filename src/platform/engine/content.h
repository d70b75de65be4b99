#pragma once
// Where the game's files are: the content folder (scenes, templates, assets, services) and the
// data folder (preferences, analytics log) of this installation.

#include <cstddef>
#include <string>
#include <string_view>

namespace redoubt::Content {
/// The content folder; defaults to $REDOUBT_CONTENT, else the source tree's content/.
const std::string& Root();
void SetRoot(std::string path);
/// Root() + "/" + relative.
std::string Path(std::string_view relative);
/// True when `name` is safe as one file-name part: not empty, no '/', '\\' or NUL, not starting with '.'.
bool IsPlainName(std::string_view name);
/// The largest file the game reads (scenes, templates, settings, preferences): 64 MiB. The shipped
/// scenes are about 100 KB; a scene of 100 000 objects is about 50 MB.
inline constexpr size_t kMaxFileBytes = size_t(64) << 20;
/// Reads a whole file. False, with "PATH: cannot be read (REASON)" in `error`, when it cannot be
/// opened or read (a folder in its place, say) or is larger than kMaxFileBytes.
bool ReadFile(const std::string& path, std::string& out, std::string* error = nullptr);
/// Tests: every read of exactly `path` fails as a read error would ("" ends it). Lets a test show
/// an unreadable file even when it runs as root, who can read any file.
void FailReadsOf(std::string path);
/// Reads a file that may be absent: true with `present` false (and `out` empty) when nothing is at
/// `path`; otherwise as ReadFile, with `present` true.
bool ReadOptionalFile(const std::string& path, std::string& out, bool& present, std::string* error = nullptr);
}  // namespace redoubt::Content

namespace redoubt::Application {
/// The data folder of this installation (created on first write).
const std::string& persistentDataPath();
void SetPersistentDataPath(std::string path);
/// $XDG_DATA_HOME/redoubt, else ~/.local/share/redoubt.
std::string DefaultDataPath();
}  // namespace redoubt::Application

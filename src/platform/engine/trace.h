#pragma once
// The trace: one JSON record a line, {"frame": n, "t": scaled seconds, "rt": unscaled seconds,
// "kind": "...", ...details}. Off until a file is opened; writing costs nothing while it is off.

#include <string>
#include <string_view>

#include "platform/engine/variant.h"

namespace redoubt {

namespace Trace {
/// Starts writing to `path` (truncates). False, with the reason in `error`, when it cannot be opened.
bool Open(const std::string& path, std::string* error = nullptr);
void Close();
bool IsOpen();
/// True while records go anywhere (a file or the observer): callers on a hot path build the
/// details of a record only then, since building them allocates.
bool IsListening();
/// Writes one record of `kind` with the given details; frame and times come from the running clock.
void Write(std::string_view kind, VariantRecord details);
/// Flushes buffered records to the file.
void Flush();
/// Test hook: every record also goes to this function while it is set (nullptr clears it).
void SetObserver(void (*observer)(std::string_view line, void* user), void* user);
}  // namespace Trace

/// Text of a value as the trace writes it (JSON).
std::string VariantToJson(const Variant& value);

}  // namespace redoubt

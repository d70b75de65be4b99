#pragma once
// The build's attribution settings, read from content/attribution.json:
//   {"tenjinKey": "ACCOUNTKEY"}
// The key is a secret of the build: it is handed to the attribution SDK and written nowhere. An
// absent file, or an empty key, means the build has no attribution account; a file that cannot be
// read as such a record is reported as an error naming the file and the place, and counts as no key.

#include <string>

namespace redoubt::AttributionSettings {

/// The account key of the content folder's settings; "" when the build names none. Read once per
/// content folder.
const std::string& TenjinKey();
/// Forgets what was read (tests that write their own settings).
void Reset();

}  // namespace redoubt::AttributionSettings

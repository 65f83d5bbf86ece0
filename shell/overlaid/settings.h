// The six setting characters of the root page's header: clock style, labels, colour scheme,
// screen-blank minutes (two characters) and mouse speed. Only the overlaid routines read and
// write them; every other program treats them as opaque.
#pragma once

#include <string>

namespace shell {

// From ShellState's settings.
std::string EncodeSettings();
// Into ShellState's settings and their saved state. Characters that are not a setting's own
// give that setting's default, so a damaged header loads as defaults and is not written back
// unless a setting changes.
void DecodeSettings(const std::string& settings);
// The settings in force are the saved ones from now on (after loading or saving them).
void RecordSavedSettings();
// The header line to save when the page file's header now reads `header` (another session may
// have saved its settings since): each setting changed here since `saved` as `ours` has it,
// every other one as the file has it (read as DecodeSettings reads it); the version digits last.
// Our mend (quirk settings-merge).
std::string MergeSettings(const std::string& ours, const std::string& saved,
                          const std::string& header);

}  // namespace shell

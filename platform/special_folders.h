#pragma once
// Linux stand-ins for the special folders the application uses.

#include <filesystem>

namespace zembrask::platform {

// The user's home folder ($HOME, else the password database).
std::filesystem::path HomeFolder();

// The personal Documents folder: $XDG_DOCUMENTS_DIR, else the XDG user-dirs file's
// XDG_DOCUMENTS_DIR entry, else ~/Documents. Not created here.
std::filesystem::path DocumentsFolder();

} // namespace zembrask::platform

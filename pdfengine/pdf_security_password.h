#pragma once
// Passwords as the security handler hashes them.

#include "pdfengine/pdf_security_types.h"

#include <string>
#include <string_view>

namespace zembrask::pdf {

// The 32 bytes appended to a password before hashing (revisions 2 to 4).
extern const std::string_view kPasswordPadding;

// The API's password text as bytes: UTF-8 for the 256-bit strengths, otherwise the Western
// 8-bit code page (windows-1252), characters it lacks becoming '?'.
std::string PasswordBytes(std::u16string_view password, TPDFEncryptionStrength strength);

// Whether PasswordBytes keeps every character: windows-1252 text for RC4 and 128-bit AES, any
// well-formed UTF-16 for 256-bit AES. A password that fails would be changed, not kept.
bool CanEncodePassword(std::u16string_view password, TPDFEncryptionStrength strength);

// Cut to 32 bytes and filled up from kPasswordPadding to exactly 32 (revisions 2 to 4).
std::string PadPassword(std::string_view password);

// Revisions 5 and 6 use at most 127 bytes of a password.
std::string_view CutPassword127(std::string_view password);

} // namespace zembrask::pdf

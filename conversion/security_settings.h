#pragma once
// The Security Settings page turned into what the facade's EncodePermissions and Encrypt take,
// and the check that stops a conversion whose password pair is half filled or mismatched.

#include "conversion/settings.h"
#include "pdflib/pdf_library_types.h"

#include <optional>
#include <string>
#include <string_view>

namespace zembrask::conversion {

struct TSecurityRequest {
    std::u16string owner, user;
    // The facade's strength: 0 40-bit RC4, 1 128-bit RC4, 2 128-bit AES, 4 256-bit AES
    // (revision 6, the command line's aes-256).
    int strength = 0;
    bool canPrint = false;
    bool canCopy = false;
};

// What stops the settings, as parts the window can word in its own language.
enum class TSecurityProblemKind { spNone, spHalfFilled, spMismatch, spUnencodable };
struct TSecurityProblem {
    TSecurityProblemKind kind = TSecurityProblemKind::spNone;
    bool openPair = true; // the pair to open the document, else the one to edit it
    int strength = 0;     // spUnencodable: the strength that cannot keep the password
};
TSecurityProblem FindSecurityProblem(const TSecuritySettings& security);

// "128-bit AES" and the like, for TSecurityRequest::strength.
const char* EncryptionStrengthName(int strength);

// Empty when the settings can be applied; otherwise the message, naming the pair. Only a
// pair whose box is ticked while encryption is on counts: one field filled and the other
// empty, two fields that differ beyond letter case, or a password the chosen strength cannot
// encode (non-Latin text for RC4 and 128-bit AES).
std::string CheckSecuritySettings(const TSecuritySettings& security);

// Nothing when encryption is off. A ticked pair gives its first field; an unticked pair, or
// one that fails the check, an empty password.
std::optional<TSecurityRequest> SecurityRequestOf(const TSecuritySettings& security);

// The facade's strength for TSecurityRequest::strength.
pdflib::TPDFEncryptStrength FacadeStrength(int strength);

// Equal when compared without regard to letter case (Latin, Greek and Cyrillic letters).
bool SamePasswordIgnoringCase(std::string_view a, std::string_view b);

} // namespace zembrask::conversion

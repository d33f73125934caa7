#pragma once
// Keys and O/U/OE/UE/Perms values of 256-bit AES: revision 5 (one SHA-256) and revision 6
// (the iterative hash), and checking a password against them.

#include "pdfengine/pdf_crypt_random.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zembrask::pdf {

// The password hash of revision 5 (SHA-256 of password, salt, userData) or revision 6
// (the iterative SHA-256/384/512 and AES-128 rounds); 32 bytes. userData is the 48-byte U
// for the owner hashes and empty for the user's.
std::string Aes256PasswordHash(std::string_view password, std::string_view salt,
                               std::string_view userData, int revision);

struct TAes256Values {
    std::string fileKey; // 32 bytes
    std::string O, U;    // 48 bytes each
    std::string OE, UE;  // 32 bytes each
    std::string Perms;   // 16 bytes
};

// A new file key and the values for the given passwords (cut to 127 bytes here; an empty
// owner password is replaced by the user password, as for the older revisions) and P.
TAes256Values ComputeAes256Values(std::string_view owner, std::string_view user, std::int32_t P,
                                  int revision, const TRandomSource& random);

std::optional<std::string> Aes256FileKeyFromUserPassword(std::string_view password,
                                                         std::string_view userValue,
                                                         std::string_view userEncValue,
                                                         int revision);
std::optional<std::string> Aes256FileKeyFromOwnerPassword(std::string_view password,
                                                          std::string_view ownerValue,
                                                          std::string_view ownerEncValue,
                                                          std::string_view userValue, int revision);

} // namespace zembrask::pdf

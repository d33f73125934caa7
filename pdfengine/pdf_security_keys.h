#pragma once
// Keys and O/U values of the standard security handler, revisions 2 to 4 (RC4 and 128-bit
// AES), checking a password against them, and the per-object keys of every revision.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zembrask::pdf {

// What the RC4-era computations need besides the passwords. keyLength is n, the file key's
// length in bytes (5 for 40 bits, 16 for 128).
struct TRc4KeyParams {
    int revision = 2;
    std::size_t keyLength = 5;
    std::int32_t P = -4;
    std::string firstId;
    bool encryptMetadata = true;
};

// O: from the owner password, or the user password when the owner password is empty.
std::string ComputeOwnerValue(std::string_view owner, std::string_view user,
                              const TRc4KeyParams& params);
// The file key from the user password and the O value.
std::string ComputeFileKey(std::string_view user, std::string_view ownerValue,
                           const TRc4KeyParams& params);
// U from the file key (32 bytes; for revision 3 and later the last 16 are zero).
std::string ComputeUserValue(std::string_view fileKey, const TRc4KeyParams& params);

// The file key when password opens the document as its user, else nothing.
std::optional<std::string> FileKeyFromUserPassword(std::string_view password,
                                                   std::string_view ownerValue,
                                                   std::string_view userValue,
                                                   const TRc4KeyParams& params);
// The same for the owner password: recovers the user password from O, then checks it.
std::optional<std::string> FileKeyFromOwnerPassword(std::string_view password,
                                                    std::string_view ownerValue,
                                                    std::string_view userValue,
                                                    const TRc4KeyParams& params);

// The key of one indirect object. For 256-bit AES (fileKey of 32 bytes, aes256) it is the file
// key itself; otherwise the first n + 5 bytes (at most 16) of an MD5 over the file key, the
// object number and generation, and "sAlT" for 128-bit AES.
std::string ObjectKey(std::string_view fileKey, std::uint32_t objectNumber,
                      std::uint32_t generation, bool aes128, bool aes256);

} // namespace zembrask::pdf

/*
 * Derives the keys and O/U values of revisions 2 to 4 with MD5 and RC4. O encrypts the padded user
 * password under a key hashed from the owner password. The file key hashes the padded user
 * password with O, P and the first file identifier, and U is made from that file key. Checking a
 * password recomputes the file key and compares it with the stored U; the owner path first
 * recovers the user password from O. Both paths need the same TRc4KeyParams that encryption used.
 */
#include "pdfengine/pdf_security_keys.h"

#include "pdfengine/pdf_crypt_primitives.h"
#include "pdfengine/pdf_security_password.h"

#include <algorithm>

namespace zembrask::pdf {
namespace {

// Revision 2 always uses 5 bytes; later revisions clamp keyLength into 5..16, so 0 gives 5 and 32
// gives 16.
std::size_t KeyLength(const TRc4KeyParams& params) {
    return params.revision == 2 ? 5 : std::clamp<std::size_t>(params.keyLength, 5, 16);
}

// Round key for the extra RC4 passes: every byte is XORed with the round number 1..19.
std::string XorKey(std::string_view key, unsigned round) {
    std::string out(key);
    for (char& c : out)
        c = static_cast<char>(static_cast<unsigned char>(c) ^ round);
    return out;
}

// RC4 once (revision 2) or twenty times with round keys (revision 3 and later).
std::string Rc4Rounds(std::string_view key, std::string data, int revision) {
    data = Rc4(key, data);
    if (revision >= 3)
        for (unsigned round = 1; round <= 19; ++round)
            data = Rc4(XorKey(key, round), data);
    return data;
}

// Undoes Rc4Rounds. Each RC4 pass XORs a keystream, so running the same keys in the opposite order
// (19 down to 1, then the plain key) restores the input.
std::string Rc4RoundsReversed(std::string_view key, std::string data, int revision) {
    if (revision >= 3)
        for (unsigned round = 19; round >= 1; --round)
            data = Rc4(XorKey(key, round), data);
    return Rc4(key, data);
}

// MD5 of the padded owner password, or of the user password when owner is empty. For revision 3
// and later it is rehashed 50 times over the full 16-byte digest, then cut to n bytes.
std::string OwnerRc4Key(std::string_view owner, std::string_view user,
                        const TRc4KeyParams& params) {
    const std::size_t n = KeyLength(params);
    std::string digest = Md5(PadPassword(owner.empty() ? user : owner));
    if (params.revision >= 3)
        for (int i = 0; i < 50; ++i)
            digest = Md5(digest);
    return digest.substr(0, n);
}

// Low byte first: -4 as uint32 gives FC FF FF FF.
std::string LittleEndian32(std::uint32_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

} // namespace

std::string ComputeOwnerValue(std::string_view owner, std::string_view user,
                              const TRc4KeyParams& params) {
    return Rc4Rounds(OwnerRc4Key(owner, user, params), PadPassword(user), params.revision);
}

std::string ComputeFileKey(std::string_view user, std::string_view ownerValue,
                           const TRc4KeyParams& params) {
    const std::size_t n = KeyLength(params);
    Md5Builder md5;
    md5.Add(PadPassword(user))
        .Add(ownerValue)
        .Add(LittleEndian32(static_cast<std::uint32_t>(params.P)))
        .Add(params.firstId);
    // Four 0xFF bytes mark unencrypted metadata, and only from revision 4 on.
    if (params.revision >= 4 && !params.encryptMetadata)
        md5.Add("\xFF\xFF\xFF\xFF");
    std::string digest = md5.Digest();
    // Unlike OwnerRc4Key, each of the 50 rehashes takes only the first n bytes of the previous
    // digest.
    if (params.revision >= 3)
        for (int i = 0; i < 50; ++i)
            digest = Md5(std::string_view(digest).substr(0, n));
    return digest.substr(0, n);
}

// Revision 2 uses RC4 of the 32 padding bytes. Later revisions take MD5 of the padding and the
// first identifier, apply 20 RC4 passes, then append 16 zero bytes to reach 32.
std::string ComputeUserValue(std::string_view fileKey, const TRc4KeyParams& params) {
    if (params.revision == 2)
        return Rc4(fileKey, kPasswordPadding);
    std::string digest = Md5Builder().Add(kPasswordPadding).Add(params.firstId).Digest();
    return Rc4Rounds(fileKey, digest, params.revision) + std::string(16, '\0');
}

std::optional<std::string> FileKeyFromUserPassword(std::string_view password,
                                                   std::string_view ownerValue,
                                                   std::string_view userValue,
                                                   const TRc4KeyParams& params) {
    std::string key = ComputeFileKey(password, ownerValue, params);
    const std::string expected = ComputeUserValue(key, params);
    // Revision 3 and later compare only the first 16 bytes, so the stored U's tail may hold
    // anything. A stored U shorter than the compared length fails.
    const std::size_t compared = params.revision == 2 ? 32 : 16;
    if (userValue.size() < compared ||
        userValue.substr(0, compared) != std::string_view(expected).substr(0, compared))
        return std::nullopt;
    return key;
}

std::optional<std::string> FileKeyFromOwnerPassword(std::string_view password,
                                                    std::string_view ownerValue,
                                                    std::string_view userValue,
                                                    const TRc4KeyParams& params) {
    if (ownerValue.size() < 32)
        return std::nullopt;
    // Decrypting the first 32 bytes of O with the key from the given password yields the padded
    // user password, which is then checked as a user password. A wrong owner password gives bytes
    // that fail that check.
    const std::string user = Rc4RoundsReversed(
        OwnerRc4Key(password, {}, params), std::string(ownerValue.substr(0, 32)), params.revision);
    return FileKeyFromUserPassword(user, ownerValue, userValue, params);
}

std::string ObjectKey(std::string_view fileKey, std::uint32_t objectNumber,
                      std::uint32_t generation, bool aes128, bool aes256) {
    if (aes256)
        return std::string(fileKey);
    Md5Builder md5;
    // Only the low 3 bytes of the object number and the low 2 of the generation enter the hash.
    md5.Add(fileKey)
        .Add(LittleEndian32(objectNumber).substr(0, 3))
        .Add(LittleEndian32(generation).substr(0, 2));
    if (aes128)
        md5.Add("sAlT");
    // Length is n + 5, capped at 16: a 5-byte file key gives 10 bytes, a 16-byte key gives 16.
    return md5.Digest().substr(0, std::min<std::size_t>(fileKey.size() + 5, 16));
}

} // namespace zembrask::pdf

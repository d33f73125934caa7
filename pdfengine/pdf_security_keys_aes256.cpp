/*
 * Computes and checks the revision 5 and 6 values of 256-bit AES. A random 32-byte file key is
 * wrapped twice: under a hash of the user password (UE) and under a hash of the owner password
 * (OE). U and O hold a password hash plus its salts, so a password is checked before any
 * unwrapping, and Perms encrypts P with the file key. The owner's hashes mix in the 48-byte U, so
 * U is made before O and must be passed when checking an owner password.
 */
#include "pdfengine/pdf_security_keys_aes256.h"

#include "pdfengine/pdf_crypt_primitives.h"
#include "pdfengine/pdf_security_password.h"

namespace zembrask::pdf {
namespace {

const std::string kZeroIv(16, '\0');

// Starts from SHA-256 of password, salt and userData. Each round AES-128-CBC-encrypts 64 copies of
// password+K+userData, with K's first 16 bytes as key and the next 16 as IV. The sum of E's first
// 16 bytes mod 3 then picks SHA-256, 384 or 512 for the next K. At least 64 rounds run (0 to 63);
// after that the loop stops once E's last byte is at most round - 32, e.g. 32 at round 63 and 33
// at round 64.
std::string IterativeHash(std::string_view password, std::string_view salt,
                          std::string_view userData) {
    std::string k = Sha256(std::string(password).append(salt).append(userData));
    std::string block;
    for (unsigned round = 0;; ++round) {
        block.assign(password).append(k).append(userData);
        std::string k1;
        k1.reserve(block.size() * 64);
        for (int i = 0; i < 64; ++i)
            k1 += block;
        const std::string e = AesCbcEncrypt(std::string_view(k).substr(0, 16),
                                            std::string_view(k).substr(16, 16), k1);
        unsigned sum = 0;
        for (int i = 0; i < 16; ++i)
            sum += static_cast<unsigned char>(e[i]);
        switch (sum % 3) {
        case 0:
            k = Sha256(e);
            break;
        case 1:
            k = Sha384(e);
            break;
        default:
            k = Sha512(e);
            break;
        }
        if (round >= 63 && static_cast<unsigned char>(e.back()) <= round - 31)
            break;
    }
    // K may be 32, 48 or 64 bytes long; only its first 32 bytes are the hash.
    return k.substr(0, 32);
}

// hash(password + validation salt + userData) followed by both salts.
std::string HashedValue(std::string_view password, std::string_view salts,
                        std::string_view userData, int revision) {
    // Bytes 0-7 of salts are the validation salt and bytes 8-15 the key salt; the result is 32 +
    // 16 = 48 bytes.
    return Aes256PasswordHash(password, salts.substr(0, 8), userData, revision) +
           std::string(salts);
}

// UE or OE: the file key is AES-encrypted under the key-salt hash with a zero IV. No IV is stored,
// so decryption depends on the same zero IV.
std::string WrapFileKey(std::string_view password, std::string_view salts,
                        std::string_view userData, std::string_view fileKey, int revision) {
    return AesCbcEncrypt(Aes256PasswordHash(password, salts.substr(8, 8), userData, revision),
                         kZeroIv, fileKey);
}

// Bytes 0-3 hold P low byte first, 4-7 hold 0xFF, 8-11 the literal "Tadb", and 12-15 four random
// bytes; P = -4 starts FC FF FF FF.
std::string PermsBlock(std::int32_t P, const TRandomSource& random) {
    std::string block(16, '\0');
    const auto p = static_cast<std::uint32_t>(P);
    for (int i = 0; i < 4; ++i)
        block[i] = static_cast<char>((p >> (8 * i)) & 0xFF);
    for (int i = 4; i < 8; ++i)
        block[i] = '\xFF';
    block.replace(8, 4, "Tadb");
    block.replace(12, 4, RandomBytes(random, 4));
    return block;
}

// Value layout is hash 0-31, validation salt 32-39, key salt 40-47. The password is rejected
// unless its hash matches, and only then are the first 32 bytes of the encrypted value decrypted.
std::optional<std::string> Unwrap(std::string_view password, std::string_view value,
                                  std::string_view encValue, std::string_view userData,
                                  int revision) {
    if (value.size() < 48 || encValue.size() < 32)
        return std::nullopt;
    if (Aes256PasswordHash(password, value.substr(32, 8), userData, revision) !=
        value.substr(0, 32))
        return std::nullopt;
    const std::string keyKey =
        Aes256PasswordHash(password, value.substr(40, 8), userData, revision);
    return AesCbcDecrypt(keyKey, kZeroIv, encValue.substr(0, 32));
}

} // namespace

std::string Aes256PasswordHash(std::string_view password, std::string_view salt,
                               std::string_view userData, int revision) {
    // Cutting before either hash makes passwords that agree in their first 127 bytes equivalent.
    password = CutPassword127(password);
    if (revision >= 6)
        return IterativeHash(password, salt, userData);
    return Sha256(std::string(password).append(salt).append(userData));
}

TAes256Values ComputeAes256Values(std::string_view owner, std::string_view user, std::int32_t P,
                                  int revision, const TRandomSource& random) {
    TAes256Values v;
    // Random draws come in a fixed order: file key, user salts, owner salts, then four bytes
    // inside Perms. A repeatable source gives repeatable output only while this order stays.
    v.fileKey = RandomBytes(random, 32);
    const std::string userSalts = RandomBytes(random, 16);
    v.U = HashedValue(user, userSalts, {}, revision);
    v.UE = WrapFileKey(user, userSalts, {}, v.fileKey, revision);
    // An empty owner password would open the file to anyone, whatever the user password.
    const std::string_view ownerPassword = owner.empty() ? user : owner;
    const std::string ownerSalts = RandomBytes(random, 16);
    v.O = HashedValue(ownerPassword, ownerSalts, v.U, revision);
    v.OE = WrapFileKey(ownerPassword, ownerSalts, v.U, v.fileKey, revision);
    v.Perms = AesCbcEncrypt(v.fileKey, kZeroIv, PermsBlock(P, random));
    return v;
}

std::optional<std::string> Aes256FileKeyFromUserPassword(std::string_view password,
                                                         std::string_view userValue,
                                                         std::string_view userEncValue,
                                                         int revision) {
    return Unwrap(password, userValue, userEncValue, {}, revision);
}

std::optional<std::string> Aes256FileKeyFromOwnerPassword(std::string_view password,
                                                          std::string_view ownerValue,
                                                          std::string_view ownerEncValue,
                                                          std::string_view userValue,
                                                          int revision) {
    if (userValue.size() < 48)
        return std::nullopt;
    // O was hashed with the 48-byte U as userData, so the same bytes must be passed here.
    return Unwrap(password, ownerValue, ownerEncValue, userValue.substr(0, 48), revision);
}

} // namespace zembrask::pdf

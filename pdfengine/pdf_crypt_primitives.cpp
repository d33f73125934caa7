/*
 * Wraps nettle for MD5, SHA-256/384/512, RC4 and AES-CBC over byte strings. Each hash is computed
 * in one pass by a template that takes the nettle context type and its functions as parameters.
 * AES validates its arguments first and then picks the 128- or 256-bit context by key length.
 * Md5Builder gathers its pieces and hashes the concatenation once, when Digest is called.
 */
#include "pdfengine/pdf_crypt_primitives.h"

#include <algorithm>
#include <cstdint>
#include <nettle/aes.h>
#include <nettle/arcfour.h>
#include <nettle/cbc.h>
#include <nettle/md5.h>
#include <nettle/sha2.h>
#include <stdexcept>

namespace zembrask::pdf {
namespace {

// Views chars as the unsigned bytes nettle's interfaces take.
const std::uint8_t* U8(std::string_view s) {
    return reinterpret_cast<const std::uint8_t*>(s.data());
}
std::uint8_t* U8(std::string& s) {
    return reinterpret_cast<std::uint8_t*>(s.data());
}

// The context type, its init, update and digest functions and the digest size are all template
// parameters, so each hash is one instantiation.
template <class Ctx, auto Init, auto Update, auto DigestFn, std::size_t Size>
std::string HashOnce(std::string_view bytes) {
    Ctx ctx;
    Init(&ctx);
    Update(&ctx, bytes.size(), U8(bytes));
    // The output is sized to the digest, and the digest call fills exactly that many bytes.
    std::string out(Size, '\0');
    DigestFn(&ctx, Size, U8(out));
    return out;
}

// Arguments are checked before any nettle call, so bad sizes throw std::invalid_argument instead
// of reaching the cipher.
void CheckCbcArguments(std::string_view key, std::string_view iv, std::string_view data) {
    if (key.size() != 16 && key.size() != 32)
        throw std::invalid_argument("AES key must be 16 or 32 bytes");
    if (iv.size() != AES_BLOCK_SIZE)
        throw std::invalid_argument("AES IV must be 16 bytes");
    if (data.size() % AES_BLOCK_SIZE != 0)
        throw std::invalid_argument("AES-CBC data must be whole blocks");
}

std::string AesCbc(std::string_view key, std::string_view iv, std::string_view data, bool encrypt) {
    CheckCbcArguments(key, iv, data);
    std::string out(data.size(), '\0');
    // nettle's CBC functions update the IV buffer in place, so a local copy is chained and the
    // caller's IV is left alone.
    std::uint8_t chain[AES_BLOCK_SIZE];
    std::copy(U8(iv), U8(iv) + AES_BLOCK_SIZE, chain);
    // Empty data returns empty, but only after the key and IV checks have passed.
    if (data.empty())
        return out;
    if (key.size() == 16) {
        aes128_ctx ctx;
        if (encrypt) {
            aes128_set_encrypt_key(&ctx, U8(key));
            // The block function is cast to the generic cipher function type that cbc_encrypt
            // takes.
            cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(aes128_encrypt), AES_BLOCK_SIZE,
                        chain, data.size(), U8(out), U8(data));
        } else {
            // Decryption needs the decrypt key schedule, not the encrypt one.
            aes128_set_decrypt_key(&ctx, U8(key));
            cbc_decrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(aes128_decrypt), AES_BLOCK_SIZE,
                        chain, data.size(), U8(out), U8(data));
        }
    } else {
        aes256_ctx ctx;
        if (encrypt) {
            aes256_set_encrypt_key(&ctx, U8(key));
            cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(aes256_encrypt), AES_BLOCK_SIZE,
                        chain, data.size(), U8(out), U8(data));
        } else {
            aes256_set_decrypt_key(&ctx, U8(key));
            cbc_decrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(aes256_decrypt), AES_BLOCK_SIZE,
                        chain, data.size(), U8(out), U8(data));
        }
    }
    return out;
}

} // namespace

std::string Md5Builder::Digest() const {
    // The accumulated input is hashed in one call; being const, Digest can be called again.
    return Md5(input_);
}

std::string Md5(std::string_view bytes) {
    return HashOnce<md5_ctx, md5_init, md5_update, md5_digest, MD5_DIGEST_SIZE>(bytes);
}
std::string Sha256(std::string_view bytes) {
    return HashOnce<sha256_ctx, sha256_init, sha256_update, sha256_digest, SHA256_DIGEST_SIZE>(
        bytes);
}
std::string Sha384(std::string_view bytes) {
    return HashOnce<sha384_ctx, sha384_init, sha384_update, sha384_digest, SHA384_DIGEST_SIZE>(
        bytes);
}
std::string Sha512(std::string_view bytes) {
    return HashOnce<sha512_ctx, sha512_init, sha512_update, sha512_digest, SHA512_DIGEST_SIZE>(
        bytes);
}

std::string Rc4(std::string_view key, std::string_view data) {
    // An empty key, or one longer than nettle's limit of 256 bytes, throws.
    if (key.empty() || key.size() > ARCFOUR_MAX_KEY_SIZE)
        throw std::invalid_argument("RC4 key must be 1 to 256 bytes");
    arcfour_ctx ctx;
    arcfour_set_key(&ctx, key.size(), U8(key));
    std::string out(data.size(), '\0');
    // Empty data skips the cipher call and returns an empty string.
    if (!data.empty())
        arcfour_crypt(&ctx, data.size(), U8(out), U8(data));
    return out;
}

std::string AesCbcEncrypt(std::string_view key, std::string_view iv, std::string_view data) {
    return AesCbc(key, iv, data, true);
}
std::string AesCbcDecrypt(std::string_view key, std::string_view iv, std::string_view data) {
    return AesCbc(key, iv, data, false);
}

} // namespace zembrask::pdf

/*
 * Encrypts or decrypts one string under an object key with RC4 or AES-CBC. AES output is a fresh
 * random IV followed by the ciphertext of the PKCS#7-padded data. Decryption splits off the IV,
 * checks every pad byte and strips them. Malformed AES input gives an empty string instead of an
 * exception.
 */
#include "pdfengine/pdf_crypt_cipher.h"

#include "pdfengine/pdf_crypt_primitives.h"

namespace zembrask::pdf {

std::string EncryptData(TPDFEncryptionAlgorithm algorithm, std::string_view key,
                        std::string_view data, const TRandomSource& ivSource) {
    if (algorithm == TPDFEncryptionAlgorithm::eaRC4)
        return Rc4(key, data);
    // The pad is always 1 to 16 bytes. A 20-byte input gets 12 bytes to reach 32; a 32-byte input
    // gets a whole extra block to reach 48.
    const std::size_t pad = 16 - data.size() % 16;
    std::string padded(data);
    padded.append(pad, static_cast<char>(pad));
    std::string iv = RandomBytes(ivSource, 16);
    return iv + AesCbcEncrypt(key, iv, padded);
}

std::string DecryptData(TPDFEncryptionAlgorithm algorithm, std::string_view key,
                        std::string_view data) {
    if (algorithm == TPDFEncryptionAlgorithm::eaRC4)
        return Rc4(key, data);
    // The data must be at least an IV plus one block, and the key must be 16 or 32 bytes. Checking
    // here means AesCbcDecrypt never throws on this path.
    if (data.size() < 32 || data.size() % 16 != 0 || (key.size() != 16 && key.size() != 32))
        return {};
    std::string plain = AesCbcDecrypt(key, data.substr(0, 16), data.substr(16));
    // The plaintext has at least 16 bytes because the data had at least 32, so back() is defined.
    const auto pad = static_cast<unsigned char>(plain.back());
    if (pad < 1 || pad > 16)
        return {};
    // Every pad byte must equal the pad length; a single mismatch rejects the whole result.
    for (std::size_t i = plain.size() - pad; i < plain.size(); ++i)
        if (static_cast<unsigned char>(plain[i]) != pad)
            return {};
    plain.resize(plain.size() - pad);
    return plain;
}

} // namespace zembrask::pdf

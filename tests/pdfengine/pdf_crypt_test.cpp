/*
 * Tests the cryptographic building blocks behind PDF encryption. The hash, RC4 and raw AES-CBC
 * functions are checked against fixed vectors. EncryptData and DecryptData wrap them per algorithm
 * and are tested next. For AES, the sealed form is a 16-byte IV taken from the supplied random
 * source, followed by PKCS#7-padded ciphertext. RC4 output keeps the input's length, and malformed
 * AES input decrypts to an empty string rather than raising an error.
 */
#include "pdfengine/pdf_crypt_cipher.h"
#include "pdfengine/pdf_crypt_primitives.h"
#include "pdfengine/security_test_util.h"

#include <gtest/gtest.h>

namespace zembrask::pdf {
namespace {

using test::FromHex;
using test::ToHex;

TEST(CryptPrimitives, PublishedTestVectors) {
    EXPECT_EQ(ToHex(Md5("abc")), "900150983cd24fb0d6963f7d28e17f72");
    // Feeding the builder in pieces, including an empty one, must give the same digest as hashing
    // the whole input at once.
    EXPECT_EQ(ToHex(Md5Builder().Add("a").Add("").Add("bc").Digest()), ToHex(Md5("abc")));
    EXPECT_EQ(ToHex(Sha256("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(ToHex(Sha384("abc")).substr(0, 16), "cb00753f45a35e8b");
    EXPECT_EQ(ToHex(Sha512("abc")).substr(0, 16), "ddaf35a193617aba");
    EXPECT_EQ(ToHex(Rc4("Key", "Plaintext")), "bbf316e8d940af0ad3");
    // NIST SP 800-38A, CBC-AES128 and CBC-AES256, first block.
    const std::string iv = FromHex("000102030405060708090a0b0c0d0e0f");
    const std::string plain = FromHex("6bc1bee22e409f96e93d7e117393172a");
    EXPECT_EQ(ToHex(AesCbcEncrypt(FromHex("2b7e151628aed2a6abf7158809cf4f3c"), iv, plain)),
              "7649abac8119b246cee98e9b12e9197d");
    const std::string key256 =
        FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    EXPECT_EQ(ToHex(AesCbcEncrypt(key256, iv, plain)), "f58c4c04d6e5f1ba779eabfb5f7bfbd6");
    EXPECT_EQ(AesCbcDecrypt(key256, iv, AesCbcEncrypt(key256, iv, plain)), plain);
    // A 5-byte input, not a whole block, makes raw CBC throw, and RC4 refuses an empty key.
    EXPECT_THROW(AesCbcEncrypt(key256, iv, "short"), std::invalid_argument);
    EXPECT_THROW(Rc4("", "x"), std::invalid_argument);
}

TEST(CryptCipher, AesAddsIvAndPkcs7PaddingAndRoundTrips) {
    const std::string key(16, 'k');
    for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 1000u}) {
        SCOPED_TRACE(length);
        const std::string data(length, 'd');
        const std::string sealed =
            EncryptData(TPDFEncryptionAlgorithm::eaAES128, key, data, SystemRandomSource());
        // Padding always adds 1 to 16 bytes: 15 bytes seal to 16 + 16 = 32, and 16 bytes seal to
        // 16 + 32 = 48.
        EXPECT_EQ(sealed.size(), 16 + (length / 16 + 1) * 16);
        EXPECT_EQ(DecryptData(TPDFEncryptionAlgorithm::eaAES128, key, sealed), data);
    }
    const std::string key32(32, 'K');
    const std::string sealed =
        EncryptData(TPDFEncryptionAlgorithm::eaAES256, key32, "", SystemRandomSource());
    EXPECT_EQ(sealed.size(), 32u) << "an empty stream is IV plus one padding block";
    EXPECT_EQ(DecryptData(TPDFEncryptionAlgorithm::eaAES256, key32, sealed), "");
}

TEST(CryptCipher, IvsAreFreshUnlessFixedForTesting) {
    const std::string key(16, 'k');
    const auto aes = TPDFEncryptionAlgorithm::eaAES128;
    EXPECT_NE(EncryptData(aes, key, "same", SystemRandomSource()),
              EncryptData(aes, key, "same", SystemRandomSource()));
    EXPECT_EQ(EncryptData(aes, key, "same", FixedRandomSourceForTesting()),
              EncryptData(aes, key, "same", FixedRandomSourceForTesting()));
}

TEST(CryptCipher, Rc4KeepsLengthAndEmptyStaysEmpty) {
    const auto rc4 = TPDFEncryptionAlgorithm::eaRC4;
    EXPECT_EQ(EncryptData(rc4, "key", "", SystemRandomSource()), "");
    const std::string sealed = EncryptData(rc4, "key", "hello", SystemRandomSource());
    EXPECT_EQ(sealed.size(), 5u);
    EXPECT_EQ(DecryptData(rc4, "key", sealed), "hello");
}

TEST(CryptCipher, BadAesDataDecryptsToEmpty) {
    const std::string key(16, 'k');
    const auto aes = TPDFEncryptionAlgorithm::eaAES128;
    const std::string sealed = EncryptData(aes, key, "some text", SystemRandomSource());
    std::string badPadding = sealed;
    badPadding.back() ^= 0x55; // garbles the last plain block, padding included
    const std::string cases[] = {"", std::string(16, 'x'), std::string(33, 'x'),
                                 sealed.substr(0, 31), badPadding};
    for (const auto& data : cases)
        EXPECT_EQ(DecryptData(aes, key, data), "") << data.size();
    // Padding bytes that disagree with the last one.
    const std::string iv(16, '\0');
    // The block is built by hand with raw CBC, so no valid padding is added. Its last byte claims
    // 3 padding bytes but the byte before it is 2, so decryption must give empty.
    std::string plain(16, '\x03');
    plain[14] = '\x02';
    EXPECT_EQ(DecryptData(aes, key, iv + AesCbcEncrypt(key, iv, plain)), "");
}

} // namespace
} // namespace zembrask::pdf

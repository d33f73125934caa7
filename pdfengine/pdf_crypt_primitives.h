#pragma once
// The cryptographic primitives of the security handler, as thin wrappers over nettle.
// Byte strings are std::string, as everywhere in the engine.

#include <string>
#include <string_view>

namespace zembrask::pdf {

// MD5 of several pieces in a row (the inputs here are a few hundred bytes at most).
class Md5Builder {
public:
    Md5Builder& Add(std::string_view bytes) {
        input_.append(bytes);
        return *this;
    }
    std::string Digest() const;

private:
    std::string input_;
};

std::string Md5(std::string_view bytes);
std::string Sha256(std::string_view bytes);
std::string Sha384(std::string_view bytes);
std::string Sha512(std::string_view bytes);

// RC4 under a key of 1 to 256 bytes (encryption and decryption are the same).
std::string Rc4(std::string_view key, std::string_view data);

// AES in CBC mode without padding. key is 16 or 32 bytes, iv 16 bytes, data a whole number
// of blocks; anything else throws std::invalid_argument.
std::string AesCbcEncrypt(std::string_view key, std::string_view iv, std::string_view data);
std::string AesCbcDecrypt(std::string_view key, std::string_view iv, std::string_view data);

} // namespace zembrask::pdf

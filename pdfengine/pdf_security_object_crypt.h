#pragma once
// Encrypting and decrypting every string and stream body in one object's tree, in place.

#include "pdfengine/pdf_crypt_random.h"
#include "pdfengine/pdf_security_types.h"

#include <string_view>

namespace zembrask::pdf {

class TPDFObject;

struct TObjectCipher {
    TPDFEncryptionAlgorithm algorithm = TPDFEncryptionAlgorithm::eaRC4;
    std::string_view key;                    // the object's key; nothing happens when empty
    const TRandomSource* ivSource = nullptr; // needed to encrypt with AES
    bool encryptMetadata = true;             // false: metadata streams stay plain
};

// Dictionaries' values, arrays' items, strings and stream data (as stored, filters and all)
// with each stream's Length updated; names, numbers and references stay. An object met twice
// in the tree is changed once. Cross-reference streams are never encrypted.
void EncryptObjectTree(TPDFObject* root, const TObjectCipher& cipher);
void DecryptObjectTree(TPDFObject* root, const TObjectCipher& cipher);

} // namespace zembrask::pdf

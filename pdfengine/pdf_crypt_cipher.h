#pragma once
// Encryption of one string or stream body under an object key: RC4, or AES-CBC with a fresh
// IV in front of the data and PKCS#7 padding.

#include "pdfengine/pdf_crypt_random.h"
#include "pdfengine/pdf_security_types.h"

#include <string>
#include <string_view>

namespace zembrask::pdf {

std::string EncryptData(TPDFEncryptionAlgorithm algorithm, std::string_view key,
                        std::string_view data, const TRandomSource& ivSource);

// The reverse. AES data that is not an IV plus whole blocks, or whose padding does not check,
// comes out empty.
std::string DecryptData(TPDFEncryptionAlgorithm algorithm, std::string_view key,
                        std::string_view data);

} // namespace zembrask::pdf

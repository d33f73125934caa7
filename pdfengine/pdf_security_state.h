#pragma once
// The security fields a document carries: passwords, permissions, keys and what its
// encryption dictionary says.

#include "pdfengine/pdf_crypt_random.h"
#include "pdfengine/pdf_security_types.h"

#include <cstdint>
#include <string>

namespace zembrask::pdf {

struct TPDFSecurityState {
    std::string IndObjEncKey;  // file key the per-object keys derive from
    std::string EncryptionKey; // file key (n bytes; 32 for 256-bit AES)
    std::int32_t PermKey = 0;  // the P value
    TPDFPermissions FPermissions;
    TPDFExtraPermissions FExtraPermissions;
    TPDFEncryptionStrength FEncryptionStrength = TPDFEncryptionStrength::esStd;
    std::string OwnerKey, UserKey;                 // O and U
    std::string OwnerEncKey, UserEncKey, PermsKey; // OE, UE, Perms (256-bit AES)
    std::string FOwnerPassword, FUserPassword;     // as given to the document
    bool FOwnerPasswordBlank = false;
    bool FUserPasswordBlank = false;
    bool MalformedPermKey = false;
    bool FIsOwnerPassword = false;
    bool FIsUserPassword = false;
    TPDFEncryptionRecord FEncryption;
    // IVs, salts and 256-bit file keys; FixedRandomSourceForTesting() makes output repeatable.
    TRandomSource Random = SystemRandomSource();
};

constexpr TPDFEncryptionAlgorithm AlgorithmOf(TPDFEncryptionStrength s) {
    switch (s) {
    case TPDFEncryptionStrength::esAES128Bit:
        return TPDFEncryptionAlgorithm::eaAES128;
    case TPDFEncryptionStrength::esAES256Bit:
    case TPDFEncryptionStrength::esAES256BitAcroX:
        return TPDFEncryptionAlgorithm::eaAES256;
    default:
        return TPDFEncryptionAlgorithm::eaRC4;
    }
}

} // namespace zembrask::pdf

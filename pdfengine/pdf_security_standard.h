#pragma once
// The standard security handler as a document holds it: its state and the per-object
// encryption the writer and the loader call.

#include "pdfengine/pdf_encryption_hook.h"
#include "pdfengine/pdf_security_state.h"

namespace zembrask::pdf {

class TPDFStandardSecurity final : public TPDFObjectCrypt {
public:
    void EncryptObject(TPDFIndObj& obj) override;
    void DecryptObject(TPDFIndObj& obj) override;

    TPDFSecurityState State;
};

} // namespace zembrask::pdf

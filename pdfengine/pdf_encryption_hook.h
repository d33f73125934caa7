#pragma once
// What the writer and the loader need from a security handler. The handler itself lives with
// the security code; a document only holds it.

#include "pdfengine/pdf_ind_obj.h"

#include <cstdint>
#include <memory>

namespace zembrask::pdf {

class TPDFObjectCrypt {
public:
    virtual ~TPDFObjectCrypt() = default;
    // Replaces, in place, every string and stream body in the object's tree by its encrypted
    // form (stream Length updated). The writer calls it right before writing the object.
    virtual void EncryptObject(TPDFIndObj& obj) = 0;
    // The reverse; the writer calls it right after writing, the loader after reading.
    virtual void DecryptObject(TPDFIndObj& obj) = 0;
};

struct TPDFEncryption {
    // Object number of the encryption dictionary (written in plain text); 0 when none.
    std::int32_t DictionaryObjNum = 0;
    std::unique_ptr<TPDFObjectCrypt> Handler;
};

} // namespace zembrask::pdf

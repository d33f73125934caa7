/*
 * Forwards the writer's and loader's per-object encryption calls to the handler functions, passing
 * this object's State.
 */
#include "pdfengine/pdf_security_standard.h"

#include "pdfengine/pdf_security_handler.h"

namespace zembrask::pdf {

void TPDFStandardSecurity::EncryptObject(TPDFIndObj& obj) {
    EncryptIndObj(State, obj);
}

void TPDFStandardSecurity::DecryptObject(TPDFIndObj& obj) {
    DecryptIndObj(State, obj);
}

} // namespace zembrask::pdf

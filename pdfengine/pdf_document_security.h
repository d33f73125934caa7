#pragma once
// Encryption of a whole document and the status queries, on top of the standard handler.

#include "pdfengine/pdf_loader.h"
#include "pdfengine/pdf_security_types.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zembrask::pdf {

class TPDFDocument;
struct TPDFSecurityState;

// Makes the keys, marks every indirect object plain so that all are encrypted when written,
// and adds the encryption dictionary as an indirect object under the trailer's Encrypt. The
// passwords are bytes here (the API converts them). False when the strength is one that only
// files can carry (es48Bit, esVariable).
bool EncryptDocument(TPDFDocument& doc, std::string_view owner, std::string_view user,
                     TPDFEncryptionStrength strength, TPDFPermissions perm,
                     TPDFExtraPermissions extra);

// 0 not encrypted, 1 encrypted, 2 an encryption dictionary whose V is 0. Reads the
// dictionary back into the handler's record when it has not been read yet.
int GetEncrypted(TPDFDocument& doc);

// The key length in bits the encryption dictionary states; 0 when there is none.
int EncryptionStrengthBits(TPDFDocument& doc);

// The standard handler's state, or nullptr when the document has no standard handler.
TPDFSecurityState* SecurityStateOf(TPDFDocument& doc);

enum class TOpenEncryptedResult { NotEncrypted, Opened, WrongPassword, Unsupported };

// For a document read from a file whose objects are still encrypted: reads its encryption
// dictionary, tries the password (the owner's, then the user's) and on success installs the
// handler; the caller then decrypts the objects through FEncryption.Handler.
TOpenEncryptedResult OpenEncryptedDocument(TPDFDocument& doc, std::u16string_view password);

} // namespace zembrask::pdf

namespace zembrask::pdf {

// The engine's opener for encrypted files (TOrvenPDF::FEncryptedOpener): the password as
// UTF-8. On success every object read, but the encryption dictionary, counts as encrypted,
// ready for the loader to decrypt through the installed handler. A malformed or unknown
// encryption is lsUnsupported, so that nobody is sent looking for a password.
TPDFLoadStatus OpenEncryptedFile(TPDFDocument& doc, std::string_view passwordUtf8);

// Drops the encryption of a document opened with a password (its objects are plain in
// memory already): no Encrypt entry, no encryption dictionary, no handler.
void RemoveEncryption(TPDFDocument& doc);

// The API's Encrypt on one document: the checks in order (PDF/A mode 1 or 2: 601; already
// encrypted: 103; strength outside 0..4: 101; permission value without its check byte: 102;
// a password the strength cannot encode, such as non-Latin text for RC4 and 128-bit AES:
// 105), the version raise (and the ADBE extension for strength 4), then EncryptDocument
// (false: 104). Returns 1 or 0 and sets lastErrorCode (0 on success).
int EncryptForApi(TPDFDocument& doc, std::u16string_view owner, std::u16string_view user,
                  int strength, std::int32_t permissions, int& lastErrorCode);

} // namespace zembrask::pdf

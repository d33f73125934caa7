/*
 * Builds and reads the standard security handler around a document. EncryptDocument derives keys
 * from the first document ID and adds an encryption dictionary, OpenEncryptedDocument reads that
 * dictionary and tries a password, and RemoveEncryption drops it again. The handler and its state
 * live in doc.FEncryption.Handler, where SecurityStateOf finds them; the dictionary's object
 * number is kept both in that state and in doc.FEncryption. The status queries re-read the
 * dictionary into the state unless its Extracted flag is set. EncryptForApi validates its inputs
 * and raises the file version before calling EncryptDocument.
 */
#include "pdfengine/pdf_document_security.h"

#include "pdfengine/pdf_document.h"
#include "pdfengine/pdf_security_dictionary.h"
#include "pdfengine/pdf_security_handler.h"
#include "pdfengine/pdf_security_password.h"
#include "pdfengine/pdf_security_permissions.h"
#include "pdfengine/pdf_security_standard.h"
#include "pdfengine/pdf_text.h"

#include <memory>

namespace zembrask::pdf {
namespace {

using S = TPDFEncryptionStrength;

TPDFDictionary* EncryptDictionaryOf(const TPDFDocument& doc) {
    return doc.FTrailer ? doc.FTrailer->Find<TPDFDictionary>("Encrypt") : nullptr;
}

std::string FirstIdOf(const TPDFDocument& doc) {
    auto* ids = doc.FTrailer ? doc.FTrailer->Find<TPDFArray>("ID") : nullptr;
    auto* first = ids ? dynamic_cast<TPDFString*>(ids->ItemFollowed(0)) : nullptr;
    // Gives an empty string when there is no ID or its first item is not a string;
    // OpenWithPassword then works with that empty ID.
    return first ? first->FValue : std::string();
}

std::int32_t EncryptObjNumOf(const TPDFDocument& doc) {
    // Only an Encrypt entry held as a reference has a number. A direct dictionary gives 0, so
    // RemoveEncryption frees no object for it.
    auto* ref = doc.FTrailer
                    ? dynamic_cast<TPDFIndRef*>(doc.FTrailer->FindValueByKeyName("Encrypt"))
                    : nullptr;
    return ref ? ref->ObjNum : 0;
}

// Re-reads the dictionary into the handler's record once it is stale.
void RefreshRecord(TPDFDocument& doc) {
    TPDFSecurityState* state = SecurityStateOf(doc);
    TPDFDictionary* dict = EncryptDictionaryOf(doc);
    // Nothing happens without a standard handler or a dictionary, or when Extracted is set.
    if (!state || !dict || state->FEncryption.Extracted)
        return;
    // ReadEncryptionDictionary replaces the whole record, so the dictionary number is saved here
    // and put back after.
    const int objNum = state->FEncryption.DictionaryObjNum;
    state->FEncryption = ReadEncryptionDictionary(*dict);
    state->FEncryption.DictionaryObjNum = objNum;
}

void AddAdobeExtension(TPDFDocument& doc) {
    TPDFDictionary* catalog = doc.Catalog();
    if (!catalog)
        return;
    // The PDF syntax is parsed by the structure into a nested dictionary, which the catalog gets
    // under Extensions.
    TPDFObject* ext =
        doc.FStructure->Decode(std::string_view("<</ADBE<</BaseVersion/1.7/ExtensionLevel "
                                                "8>>>>"));
    catalog->Add("Extensions", ext);
}

// The API numbers the strengths 0..4; the two that only files carry sit between them.
S StrengthOfApi(int strength) {
    // 0 and any value outside 1..4 give esStd; EncryptForApi has already rejected values outside
    // 0..4.
    switch (strength) {
    case 1:
        return S::es128Bit;
    case 2:
        return S::esAES128Bit;
    case 3:
        return S::esAES256Bit;
    case 4:
        return S::esAES256BitAcroX;
    default:
        return S::esStd;
    }
}

} // namespace

TPDFSecurityState* SecurityStateOf(TPDFDocument& doc) {
    auto* handler = dynamic_cast<TPDFStandardSecurity*>(doc.FEncryption.Handler.get());
    return handler ? &handler->State : nullptr;
}

bool EncryptDocument(TPDFDocument& doc, std::string_view owner, std::string_view user,
                     TPDFEncryptionStrength strength, TPDFPermissions perm,
                     TPDFExtraPermissions extra) {
    if (strength == S::es48Bit || strength == S::esVariable)
        return false;
    // DocumentID makes the ID when it is missing, so the keys come from a first ID that will also
    // be written. A first item that is not a string gives an empty ID.
    TPDFArray* ids = doc.DocumentID();
    auto* first = ids ? dynamic_cast<TPDFString*>(ids->ItemFollowed(0)) : nullptr;
    auto handler = std::make_unique<TPDFStandardSecurity>();
    TPDFSecurityState& state = handler->State;
    SetUpEncryption(state, owner, user, strength, perm, extra,
                    first ? first->FValue : std::string());
    // Every object, including ones opened from an encrypted file, is marked plain, so the writer
    // encrypts each one with the new keys.
    for (auto& obj : doc.FIndObjList)
        if (obj)
            obj->FDecrypted = true;
    // The old entry is removed before the new reference is added under the same key.
    doc.FTrailer->DeleteEntryByKeyName("Encrypt");
    TPDFDictionary* dict = BuildEncryptionDictionary(state, *doc.FStructure);
    TPDFIndRef* ref = doc.NewObjRef(dict);
    doc.FTrailer->Add("Encrypt", ref);
    state.FEncryption.DictionaryObjNum = ref->ObjNum;
    // Setting Extracted to false makes the next GetEncrypted or EncryptionStrengthBits call read
    // back the dictionary just built.
    state.FEncryption.Extracted = false;
    doc.FEncryption.DictionaryObjNum = ref->ObjNum;
    doc.FEncryption.Handler = std::move(handler);
    return true;
}

int GetEncrypted(TPDFDocument& doc) {
    TPDFDictionary* dict = EncryptDictionaryOf(doc);
    if (!dict)
        return 0;
    RefreshRecord(doc);
    // A missing V reads as 0, which gives 2.
    return dict->IntValue("V", 0) == 0 ? 2 : 1;
}

int EncryptionStrengthBits(TPDFDocument& doc) {
    TPDFDictionary* dict = EncryptDictionaryOf(doc);
    if (!dict)
        return 0;
    RefreshRecord(doc);
    // Reads the dictionary itself rather than the state, so a document without a handler still
    // reports its Length.
    return ReadEncryptionDictionary(*dict).Length;
}

TOpenEncryptedResult OpenEncryptedDocument(TPDFDocument& doc, std::u16string_view password) {
    TPDFDictionary* dict = EncryptDictionaryOf(doc);
    if (!dict)
        return TOpenEncryptedResult::NotEncrypted;
    // The handler is built aside and installed only on success, so a wrong password or an
    // unsupported dictionary leaves doc.FEncryption as it was.
    auto handler = std::make_unique<TPDFStandardSecurity>();
    TPDFSecurityState& state = handler->State;
    state.FEncryption = ReadEncryptionDictionary(*dict);
    state.FEncryption.DictionaryObjNum = EncryptObjNumOf(doc);
    if (state.FEncryption.V == 0)
        return TOpenEncryptedResult::NotEncrypted;
    if (!IsSupportedEncryption(state.FEncryption, *dict))
        return TOpenEncryptedResult::Unsupported;
    if (!OpenWithPassword(state, password, FirstIdOf(doc)))
        return TOpenEncryptedResult::WrongPassword;
    doc.FEncryption.DictionaryObjNum = state.FEncryption.DictionaryObjNum;
    doc.FEncryption.Handler = std::move(handler);
    return TOpenEncryptedResult::Opened;
}

TPDFLoadStatus OpenEncryptedFile(TPDFDocument& doc, std::string_view passwordUtf8) {
    switch (OpenEncryptedDocument(doc, Utf8ToUtf16(passwordUtf8))) {
    case TOpenEncryptedResult::Opened:
        break;
    case TOpenEncryptedResult::WrongPassword:
        return TPDFLoadStatus::lsPasswordRefused;
    default: // no dictionary, or one this handler cannot read
        return TPDFLoadStatus::lsUnsupported;
    }
    // The encryption dictionary keeps its flag because it is stored in plain text; every other
    // object is left for the loader to decrypt.
    for (auto& obj : doc.FIndObjList)
        if (obj && obj->FObjNum != doc.FEncryption.DictionaryObjNum)
            obj->FDecrypted = false;
    return TPDFLoadStatus::lsOk;
}

void RemoveEncryption(TPDFDocument& doc) {
    const std::int32_t dictNum = EncryptObjNumOf(doc);
    if (doc.FTrailer)
        doc.FTrailer->DeleteEntryByKeyName("Encrypt");
    // An object is freed only when Encrypt was a reference to a number FindObj knows.
    if (dictNum != 0)
        if (TPDFIndObj* obj = doc.FindObj(dictNum))
            obj->FObj = nullptr; // written as a free entry
    doc.FEncryption.DictionaryObjNum = 0;
    doc.FEncryption.Handler.reset();
}

int EncryptForApi(TPDFDocument& doc, std::u16string_view owner, std::u16string_view user,
                  int strength, std::int32_t permissions, int& lastErrorCode) {
    lastErrorCode = 0;
    // The checks run in this order and the first failure sets the code. GetEncrypted also
    // refreshes the state record, and CanEncodePassword only runs once the strength is known to be
    // in 0..4.
    if (doc.FPDFAMode == 1 || doc.FPDFAMode == 2)
        lastErrorCode = 601;
    else if (GetEncrypted(doc) != 0)
        lastErrorCode = 103;
    else if (strength < 0 || strength > 4)
        lastErrorCode = 101;
    else if (!HasValidCheckByte(permissions))
        lastErrorCode = 102;
    else if (!CanEncodePassword(owner, StrengthOfApi(strength)) ||
             !CanEncodePassword(user, StrengthOfApi(strength)))
        lastErrorCode = 105;
    if (lastErrorCode != 0)
        return 0;
    const S s = StrengthOfApi(strength);
    // Example: strength 4 raises the version to 1.7, adds the extension and encrypts with
    // esAES256BitAcroX, while strengths 0 and 1 leave the version alone.
    if (strength == 2)
        doc.SetMinimumVersion("1.6");
    if (strength >= 3)
        doc.SetMinimumVersion("1.7");
    if (strength == 4)
        AddAdobeExtension(doc);
    // PasswordBytes converts each password for the chosen strength, and the permission value is
    // split into standard and extra permissions.
    if (!EncryptDocument(doc, PasswordBytes(owner, s), PasswordBytes(user, s), s,
                         PermissionsOf(permissions), ExtraPermissionsOf(permissions))) {
        lastErrorCode = 104;
        return 0;
    }
    return 1;
}

} // namespace zembrask::pdf

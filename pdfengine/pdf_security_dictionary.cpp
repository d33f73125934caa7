/*
 * Translates in both directions between a security state and the Standard encryption dictionary.
 * BuildEncryptionDictionary writes a new dictionary for a chosen strength, taking V, R, Length and
 * the crypt-filter entries from one row that ShapeOf returns. ReadEncryptionDictionary turns a
 * loaded dictionary into a record and clamps its integers. IsSupportedEncryption and StrengthOf
 * then judge that record, so call ReadEncryptionDictionary first.
 */
#include "pdfengine/pdf_security_dictionary.h"

#include "pdfengine/pdf_objects.h"
#include "pdfengine/pdf_structure.h"

namespace zembrask::pdf {
namespace {

using S = TPDFEncryptionStrength;

// One row per strength: V, R, the Length in bits, the CFM name for the StdCF filter, and the
// Length written inside that filter (16 or 32).
struct DictionaryShape {
    int V, R, Length; // Length 0: no entry
    const char* cfm;  // nullptr: no crypt filters
    int cfLength;
};

DictionaryShape ShapeOf(S strength) {
    switch (strength) {
    case S::es128Bit:
        return {2, 3, 128, nullptr, 0};
    case S::esAES128Bit:
        return {4, 4, 128, "AESV2", 16};
    case S::esAES256Bit:
        return {5, 5, 256, "AESV3", 32};
    case S::esAES256BitAcroX:
        return {5, 6, 256, "AESV3", 32};
    default:
        // Every strength not listed above, esStd included, falls to this row: V 1, R 2, no Length
        // and no crypt filters.
        return {1, 2, 0, nullptr, 0};
    }
}

// V below 4 is always RC4. Otherwise the cipher comes from the CFM of the CF entry that StmF
// names. If CF, StmF, that entry or its CFM is absent or unrecognised, V decides: 5 and above
// gives AES-256, 4 gives AES-128. Example: V 4 with StmF /StdCF whose CFM is /V2 gives RC4, not
// the AES-128 fallback.
TPDFEncryptionAlgorithm AlgorithmOfFilter(const TPDFDictionary& dict, int V) {
    const auto fallback =
        V >= 5 ? TPDFEncryptionAlgorithm::eaAES256
               : (V == 4 ? TPDFEncryptionAlgorithm::eaAES128 : TPDFEncryptionAlgorithm::eaRC4);
    if (V < 4)
        return TPDFEncryptionAlgorithm::eaRC4;
    auto* cf = dict.Find<TPDFDictionary>("CF");
    auto* stmF = dict.Find<TPDFName>("StmF");
    if (!cf || !stmF)
        return fallback;
    auto* filter = cf->Find<TPDFDictionary>(stmF->FValue);
    auto* cfm = filter ? filter->Find<TPDFName>("CFM") : nullptr;
    if (!cfm)
        return fallback;
    if (cfm->FValue == "V2")
        return TPDFEncryptionAlgorithm::eaRC4;
    if (cfm->FValue == "AESV2")
        return TPDFEncryptionAlgorithm::eaAES128;
    if (cfm->FValue == "AESV3")
        return TPDFEncryptionAlgorithm::eaAES256;
    return fallback;
}

// O and U (and OE, UE) too short to hold what their revision puts there: no password could
// ever match them, so the file is malformed rather than protected by an unknown password.
bool HasKeyStrings(const TPDFEncryptionRecord& enc) {
    // Example: R 6 with a 48-byte O and U but a 16-byte UE is refused. R 3 accepts a 16-byte U,
    // while R 2 needs 32 bytes.
    if (enc.R >= 5)
        return enc.O.size() >= 48 && enc.U.size() >= 48 && enc.OE.size() >= 32 &&
               enc.UE.size() >= 32;
    return enc.O.size() >= 32 && enc.U.size() >= (enc.R == 2 ? 32u : 16u);
}

// Bounds file values to plus or minus 1000000, so later int arithmetic on V, R and Length cannot
// overflow. Example: a Length of 5000000000 becomes 1000000.
int ClampInt(std::int64_t v) {
    return v < -1000000 ? -1000000 : (v > 1000000 ? 1000000 : static_cast<int>(v));
}

} // namespace

TPDFDictionary* BuildEncryptionDictionary(const TPDFSecurityState& state, TPDFStructure& store) {
    const DictionaryShape shape = ShapeOf(state.FEncryptionStrength);
    auto* dict = store.NewDictionary();
    // Hex mode lets arbitrary key bytes be written as plain text.
    auto hex = [&](const std::string& bytes) {
        return store.NewString(bytes, TPDFStringMode::smHex);
    };
    dict->Add("Filter", store.NewName("Standard"));
    dict->Add("V", store.NewNumeric(shape.V));
    dict->Add("R", store.NewNumeric(shape.R));
    if (shape.Length)
        dict->Add("Length", store.NewNumeric(shape.Length));
    // Only the AES rows have a CFM. For them, strings and streams both point at one StdCF filter
    // whose CFM and Length come from the row.
    if (shape.cfm) {
        dict->Add("StrF", store.NewName("StdCF"));
        dict->Add("StmF", store.NewName("StdCF"));
        auto* stdCf = store.NewDictionary();
        stdCf->Add("AuthEvent", store.NewName("DocOpen"));
        stdCf->Add("Length", store.NewNumeric(shape.cfLength));
        stdCf->Add("CFM", store.NewName(shape.cfm));
        auto* cf = store.NewDictionary();
        cf->Add("StdCF", stdCf);
        dict->Add("CF", cf);
    }
    dict->Add("O", hex(state.OwnerKey));
    dict->Add("U", hex(state.UserKey));
    // OE, UE and Perms exist only at revisions 5 and 6; earlier revisions have no slot for them.
    if (IsAes256(state.FEncryptionStrength)) {
        dict->Add("OE", hex(state.OwnerEncKey));
        dict->Add("UE", hex(state.UserEncKey));
        dict->Add("Perms", hex(state.PermsKey));
    }
    dict->Add("P", store.NewNumeric(state.PermKey));
    return dict;
}

TPDFEncryptionRecord ReadEncryptionDictionary(const TPDFDictionary& dict) {
    TPDFEncryptionRecord enc;
    enc.DictionaryPresent = true;
    enc.Extracted = true;
    enc.V = ClampInt(dict.IntValue("V", 0));
    enc.R = ClampInt(dict.IntValue("R", 0));
    // A missing Length defaults by V: 256 for V 5 and above, 128 for V 4, else 40. V 1 is always
    // 40 bits whatever the entry says. Example: V 2 with no Length reads as 40.
    const int defaultLength = enc.V >= 5 ? 256 : (enc.V == 4 ? 128 : 40);
    enc.Length = enc.V == 1 ? 40 : ClampInt(dict.IntValue("Length", defaultLength));
    enc.O = dict.StringValue("O");
    enc.U = dict.StringValue("U");
    enc.OE = dict.StringValue("OE");
    enc.UE = dict.StringValue("UE");
    enc.Perms = dict.StringValue("Perms");
    // The conversion keeps the low 32 bits, so a P of -3904 and a P of 4294963392 both give
    // 0xFFFFF0C0.
    enc.P = static_cast<std::uint32_t>(dict.IntValue("P", 0));
    enc.Algorithm = AlgorithmOfFilter(dict, enc.V);
    auto* meta = dict.Find<TPDFBoolean>("EncryptMetadata");
    // Defaults to true; only a boolean false entry turns it off.
    enc.EncryptMetadata = !meta || meta->FValue;
    return enc;
}

bool IsSupportedEncryption(const TPDFEncryptionRecord& enc, const TPDFDictionary& dict) {
    auto* filter = dict.Find<TPDFName>("Filter");
    // The filter name and the key string lengths are checked before V and R are looked at.
    if (!filter || filter->FValue != "Standard" || !HasKeyStrings(enc))
        return false;
    // Each V goes with its revisions; other pairs would mix key lengths and ciphers.
    switch (enc.V) {
    case 1:
    case 2:
        return enc.R == 2 || enc.R == 3;
    case 4:
        return enc.R == 4;
    case 5:
        return enc.R == 5 || enc.R == 6;
    default:
        return false;
    }
}

// V 5 and above splits on R 6. V 4 splits on the AES-128 cipher. V 1, or R 2, is the 40-bit
// standard. Otherwise Length picks 128, 48 or a variable width. Example: V 2, R 3, Length 64 gives
// esVariable.
TPDFEncryptionStrength StrengthOf(const TPDFEncryptionRecord& enc) {
    if (enc.V >= 5)
        return enc.R >= 6 ? S::esAES256BitAcroX : S::esAES256Bit;
    if (enc.V == 4)
        return enc.Algorithm == TPDFEncryptionAlgorithm::eaAES128 ? S::esAES128Bit : S::es128Bit;
    if (enc.V <= 1 || enc.R == 2)
        return S::esStd;
    if (enc.Length == 128)
        return S::es128Bit;
    return enc.Length == 48 ? S::es48Bit : S::esVariable;
}

} // namespace zembrask::pdf

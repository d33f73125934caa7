/*
 * Sets up encryption for a new document, or opens an encrypted one with a password, then encrypts
 * or decrypts indirect objects with per-object keys. SetUpEncryption derives the owner, user and
 * file keys from passwords. OpenWithPassword instead checks a password against the record in
 * state.FEncryption and keeps whichever role matched. Both fill IndObjEncKey, which ObjectKeyOf
 * mixes with object and generation numbers. EncryptIndObj and DecryptIndObj flip FDecrypted, so
 * each acts only on an object in the opposite form.
 */
#include "pdfengine/pdf_security_handler.h"

#include "pdfengine/pdf_ind_obj.h"
#include "pdfengine/pdf_security_dictionary.h"
#include "pdfengine/pdf_security_keys.h"
#include "pdfengine/pdf_security_keys_aes256.h"
#include "pdfengine/pdf_security_object_crypt.h"
#include "pdfengine/pdf_security_password.h"
#include "pdfengine/pdf_security_permissions.h"

#include <optional>

namespace zembrask::pdf {
namespace {

using S = TPDFEncryptionStrength;

// Strengths without a fixed size use Length/8, clamped to 5..16 bytes. Example: Length 56 gives 7
// bytes; the 0 that SetUpEncryption passes gives 5.
std::size_t KeyBytesOf(S strength, int lengthBits) {
    switch (strength) {
    case S::esStd:
        return 5;
    case S::es128Bit:
    case S::esAES128Bit:
        return 16;
    case S::esAES256Bit:
    case S::esAES256BitAcroX:
        return 32;
    default: {
        const int bytes = lengthBits / 8;
        return static_cast<std::size_t>(bytes < 5 ? 5 : (bytes > 16 ? 16 : bytes));
    }
    }
}

// Any strength not listed, es48Bit and esVariable among them, is written as revision 3.
int RevisionOf(S strength) {
    switch (strength) {
    case S::esStd:
        return 2;
    case S::esAES128Bit:
        return 4;
    case S::esAES256Bit:
        return 5;
    case S::esAES256BitAcroX:
        return 6;
    default:
        return 3;
    }
}

struct Opened {
    std::string key;
    bool owner = false;
};

std::optional<Opened> TryRc4Era(const TPDFEncryptionRecord& enc, std::string_view password,
                                const TRc4KeyParams& params) {
    // The owner password is tried first, so a password that matches both opens with owner rights.
    if (auto key = FileKeyFromOwnerPassword(password, enc.O, enc.U, params))
        return Opened{*key, true};
    if (auto key = FileKeyFromUserPassword(password, enc.O, enc.U, params))
        return Opened{*key, false};
    return std::nullopt;
}

std::optional<Opened> TryAes256(const TPDFEncryptionRecord& enc, std::string_view password) {
    // Any R of 6 or more is treated as revision 6, anything lower as 5.
    const int revision = enc.R >= 6 ? 6 : 5;
    if (auto key = Aes256FileKeyFromOwnerPassword(password, enc.O, enc.OE, enc.U, revision))
        return Opened{*key, true};
    if (auto key = Aes256FileKeyFromUserPassword(password, enc.U, enc.UE, revision))
        return Opened{*key, false};
    return std::nullopt;
}

std::optional<Opened> TryPassword(const TPDFSecurityState& state, std::string_view password,
                                  std::string_view firstId) {
    const TPDFEncryptionRecord& enc = state.FEncryption;
    const S strength = StrengthOf(enc);
    if (IsAes256(strength))
        return TryAes256(enc, password);
    // The key size comes from the strength and Length read from the file. P, the first file ID and
    // EncryptMetadata also feed the RC4-era key hash.
    TRc4KeyParams params{enc.R, KeyBytesOf(strength, enc.Length), static_cast<std::int32_t>(enc.P),
                         std::string(firstId), enc.EncryptMetadata};
    if (auto opened = TryRc4Era(enc, password, params))
        return opened;
    // A P written as a small positive number may have been hashed with its high bits set.
    if (state.MalformedPermKey) {
        // Example: a stored P of 0x0000F0C0 is retried as 0xFFFFF0C0 with the same password.
        params.P = static_cast<std::int32_t>(enc.P | 0xFFFF0000u);
        return TryRc4Era(enc, password, params);
    }
    return std::nullopt;
}

// The cipher holds a pointer to state.Random, so it must not outlive state; the callers here use
// it at once.
TObjectCipher CipherOf(const TPDFSecurityState& state, std::string_view key) {
    TObjectCipher cipher;
    cipher.algorithm = AlgorithmOf(state.FEncryptionStrength);
    cipher.key = key;
    cipher.ivSource = &state.Random;
    cipher.encryptMetadata = state.FEncryption.EncryptMetadata;
    return cipher;
}

} // namespace

// Resets the state to owner access and derives every key from the two passwords. AES-256 makes the
// file key and all five strings in one call, using state.Random. For the RC4 era the order
// matters: the file key hashes O, and U is made from that file key.
void SetUpEncryption(TPDFSecurityState& state, std::string_view owner, std::string_view user,
                     TPDFEncryptionStrength strength, TPDFPermissions perm,
                     TPDFExtraPermissions extra, std::string_view firstId) {
    state.FOwnerPassword = owner;
    state.FUserPassword = user;
    state.FPermissions = perm;
    state.FExtraPermissions = extra;
    state.FEncryptionStrength = strength;
    state.FIsOwnerPassword = true;
    state.FIsUserPassword = false;
    state.FUserPasswordBlank = user.empty();
    state.FOwnerPasswordBlank = owner == user;
    state.OwnerKey.clear();
    state.UserKey.clear();
    state.PermKey = ComputePValue(strength, perm, extra);
    const int revision = RevisionOf(strength);
    if (IsAes256(strength)) {
        const auto v = ComputeAes256Values(owner, user, state.PermKey, revision, state.Random);
        state.EncryptionKey = v.fileKey;
        state.OwnerKey = v.O;
        state.UserKey = v.U;
        state.OwnerEncKey = v.OE;
        state.UserEncKey = v.UE;
        state.PermsKey = v.Perms;
    } else {
        const TRc4KeyParams params{revision, KeyBytesOf(strength, 0), state.PermKey,
                                   std::string(firstId), true};
        state.OwnerKey = ComputeOwnerValue(owner, user, params);
        state.EncryptionKey = ComputeFileKey(user, state.OwnerKey, params);
        state.UserKey = ComputeUserValue(state.EncryptionKey, params);
        state.OwnerEncKey.clear();
        state.UserEncKey.clear();
        state.PermsKey.clear();
    }
    state.IndObjEncKey = state.EncryptionKey;
}

bool OpenWithPassword(TPDFSecurityState& state, std::u16string_view password,
                      std::string_view firstId) {
    const TPDFEncryptionRecord& enc = state.FEncryption;
    const S strength = StrengthOf(enc);
    // A P below 65536 lacks the high bits, which enables the second hash in TryPassword and the
    // fix-up of PermKey below.
    state.MalformedPermKey = enc.P < 65536;
    // Passwords of the RC4 era are 8-bit text; some writers hash UTF-8, so try that as well.
    std::optional<Opened> opened = TryPassword(state, PasswordBytes(password, strength), firstId);
    if (!opened && !IsAes256(strength))
        opened = TryPassword(state, PasswordBytes(password, S::esAES256Bit), firstId);
    if (!opened)
        return false;
    state.FEncryptionStrength = strength;
    state.EncryptionKey = opened->key;
    state.IndObjEncKey = opened->key;
    state.FIsOwnerPassword = opened->owner;
    state.FIsUserPassword = !opened->owner;
    // The key strings are copied from the record as read, not recomputed.
    state.OwnerKey = enc.O;
    state.UserKey = enc.U;
    state.OwnerEncKey = enc.OE;
    state.UserEncKey = enc.UE;
    state.PermsKey = enc.Perms;
    // Example: a malformed P of 0x0F3C keeps its low 16 bits and becomes 0xFFFF0F3C before the
    // permissions are decoded from it.
    const std::uint32_t p = state.MalformedPermKey ? (enc.P & 0xFFFF) | 0xFFFF0000u : enc.P;
    state.PermKey = static_cast<std::int32_t>(p);
    state.FPermissions = PermissionsOfP(state.PermKey);
    state.FExtraPermissions = ExtraPermissionsOfP(state.PermKey);
    return true;
}

bool CanDecrypt(const TPDFSecurityState& state) {
    // A state has a key only once the document was encrypted here or opened with a password.
    return !state.IndObjEncKey.empty() && (state.FIsOwnerPassword || state.FIsUserPassword);
}

std::string ObjectKeyOf(const TPDFSecurityState& state, std::int32_t objNum, std::int32_t genNum) {
    // The encryption dictionary's own object gets an empty key. DictionaryObjNum 0 means that
    // number is unknown, so it never matches.
    if (state.FEncryption.DictionaryObjNum != 0 && objNum == state.FEncryption.DictionaryObjNum)
        return {};
    if (state.IndObjEncKey.empty())
        return {};
    const auto algorithm = AlgorithmOf(state.FEncryptionStrength);
    return ObjectKey(state.IndObjEncKey, static_cast<std::uint32_t>(objNum),
                     static_cast<std::uint32_t>(genNum),
                     algorithm == TPDFEncryptionAlgorithm::eaAES128,
                     algorithm == TPDFEncryptionAlgorithm::eaAES256);
}

void EncryptIndObj(const TPDFSecurityState& state, TPDFIndObj& obj) {
    // Only plain objects are encrypted. Clearing FDecrypted afterwards makes a second call do
    // nothing.
    if (!obj.FDecrypted)
        return;
    const std::string key = ObjectKeyOf(state, obj.FObjNum, obj.FGenNum);
    EncryptObjectTree(obj.FObj, CipherOf(state, key));
    obj.FDecrypted = false;
}

void DecryptIndObj(const TPDFSecurityState& state, TPDFIndObj& obj) {
    if (!obj.FObj || obj.FDecrypted || !CanDecrypt(state))
        return;
    // FDecrypted is raised even when the object key is empty, as it is for the encryption
    // dictionary itself.
    obj.FDecrypted = true;
    const std::string key = ObjectKeyOf(state, obj.FObjNum, obj.FGenNum);
    DecryptObjectTree(obj.FObj, CipherOf(state, key));
}

} // namespace zembrask::pdf

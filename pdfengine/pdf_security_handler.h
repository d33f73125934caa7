#pragma once
// The standard security handler's work on a document's security state: making the keys when
// a document is encrypted, finding them from a password when an encrypted file is opened,
// and encrypting or decrypting one indirect object.

#include "pdfengine/pdf_security_state.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zembrask::pdf {

struct TPDFIndObj;

// Stores passwords, permissions and strength, computes P, O, U (and OE, UE, Perms) and the
// file key from the first file identifier; the owner password counts as the one in use.
void SetUpEncryption(TPDFSecurityState& state, std::string_view owner, std::string_view user,
                     TPDFEncryptionStrength strength, TPDFPermissions perm,
                     TPDFExtraPermissions extra, std::string_view firstId);

// For a state whose FEncryption was read from a file: true when password opens it as the
// owner's or the user's password (the owner's tried first), which sets the keys, strength,
// permissions and flags.
bool OpenWithPassword(TPDFSecurityState& state, std::u16string_view password,
                      std::string_view firstId);

// Encrypted, and open with the user or the owner password.
bool CanDecrypt(const TPDFSecurityState& state);

// The key for one object; empty for the encryption dictionary's own object.
std::string ObjectKeyOf(const TPDFSecurityState& state, std::int32_t objNum, std::int32_t genNum);

// Encrypts a plain object's tree and marks it encrypted.
void EncryptIndObj(const TPDFSecurityState& state, TPDFIndObj& obj);
// Decrypts an encrypted object's tree (when CanDecrypt) and marks it plain.
void DecryptIndObj(const TPDFSecurityState& state, TPDFIndObj& obj);

} // namespace zembrask::pdf

#pragma once
// The encryption dictionary: building it for a document being encrypted, and reading what a
// loaded file's dictionary says.

#include "pdfengine/pdf_security_state.h"

namespace zembrask::pdf {

class TPDFDictionary;
class TPDFStructure;

// Filter, V, R, Length, StrF, StmF, CF as the strength needs, then O, U, (OE, UE, Perms),
// P; byte strings in hexadecimal. A direct dictionary of the store.
TPDFDictionary* BuildEncryptionDictionary(const TPDFSecurityState& state, TPDFStructure& store);

// Reads a dictionary of unknown origin; DictionaryPresent and Extracted are set. Lengths of
// the byte strings are not checked here (the password checks refuse short ones).
TPDFEncryptionRecord ReadEncryptionDictionary(const TPDFDictionary& dict);

// True when this handler can open what the dictionary describes (Standard filter,
// revisions 2 to 6, O and U, OE and UE long enough for the revision).
bool IsSupportedEncryption(const TPDFEncryptionRecord& enc, const TPDFDictionary& dict);

TPDFEncryptionStrength StrengthOf(const TPDFEncryptionRecord& enc);

} // namespace zembrask::pdf

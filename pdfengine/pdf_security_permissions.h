#pragma once
// The permission value handed between the API's EncodePermissions and Encrypt, and the P value
// of the encryption dictionary built from the permission sets.

#include "pdfengine/pdf_security_types.h"

#include <cstdint>

namespace zembrask::pdf {

// Bits 0-7: the eight flags; bits 16-23: bits 0-7 XOR this constant; all else zero.
inline constexpr std::uint8_t kPermissionCheckConstant = 0xB7;

// A flag counts as granted only when its argument is exactly 1.
std::int32_t EncodePermissions(int canPrint, int canCopy, int canChange, int canAddNotes,
                               int canFillFields, int canCopyAccess, int canAssemble,
                               int canPrintFull);

// True when bits 16-23 are the check byte of bits 0-7.
bool HasValidCheckByte(std::int32_t permissionValue);

TPDFPermissions PermissionsOf(std::int32_t permissionValue);
TPDFExtraPermissions ExtraPermissionsOf(std::int32_t permissionValue);

// The signed P entry: -4 with the bits of each denied permission cleared; 40-bit RC4 keeps
// the bits of the extra permissions set.
std::int32_t ComputePValue(TPDFEncryptionStrength strength, TPDFPermissions perm,
                           TPDFExtraPermissions extra);

// The permission sets a P entry grants (print 4, change 8, copy 16, notes 32; fill 256,
// accessibility 512, assemble 1024, full-quality print 2048).
TPDFPermissions PermissionsOfP(std::int32_t P);
TPDFExtraPermissions ExtraPermissionsOfP(std::int32_t P);

} // namespace zembrask::pdf

/*
 * Converts between three permission forms: the eight 0/1 flags of EncodePermissions packed with a
 * check byte, the two four-flag sets, and the P entry of the encryption dictionary. The packed
 * value's bits 0-3 and 4-7 line up with the members of TPDFPermission and TPDFExtraPermission. P
 * scatters the same permissions over bits 2-5 and 8-11.
 */
#include "pdfengine/pdf_security_permissions.h"

namespace zembrask::pdf {

std::int32_t EncodePermissions(int canPrint, int canCopy, int canChange, int canAddNotes,
                               int canFillFields, int canCopyAccess, int canAssemble,
                               int canPrintFull) {
    const int flags[8] = {canPrint,      canCopy,       canChange,   canAddNotes,
                          canFillFields, canCopyAccess, canAssemble, canPrintFull};
    std::uint32_t low = 0;
    for (unsigned i = 0; i < 8; ++i)
        if (flags[i] == 1)
            low |= 1u << i;
    // Example: print and copy only give low 0x03, check 0x03 ^ 0xB7 = 0xB4, and the result
    // 0x00B40003.
    const std::uint32_t check = low ^ kPermissionCheckConstant;
    return static_cast<std::int32_t>(low | (check << 16));
}

bool HasValidCheckByte(std::int32_t permissionValue) {
    const auto v = static_cast<std::uint32_t>(permissionValue);
    return ((v >> 16) & 0xFF) == ((v & 0xFF) ^ kPermissionCheckConstant);
}

TPDFPermissions PermissionsOf(std::int32_t permissionValue) {
    return TPDFPermissions::FromBits(static_cast<std::uint32_t>(permissionValue) & 0x0F);
}

TPDFExtraPermissions ExtraPermissionsOf(std::int32_t permissionValue) {
    return TPDFExtraPermissions::FromBits((static_cast<std::uint32_t>(permissionValue) >> 4) &
                                          0x0F);
}

std::int32_t ComputePValue(TPDFEncryptionStrength strength, TPDFPermissions perm,
                           TPDFExtraPermissions extra) {
    // Starts from -4, with every bit set except 0 and 1, and clears the bit of each permission not
    // granted.
    std::uint32_t p = 0xFFFFFFFCu;
    const struct {
        TPDFPermission member;
        std::uint32_t bit;
    } basic[] = {{TPDFPermission::ppCanPrint, 4},
                 {TPDFPermission::ppCanChange, 8},
                 {TPDFPermission::ppCanCopy, 16},
                 {TPDFPermission::ppCanAddNotes, 32}};
    for (const auto& b : basic)
        if (!perm.Contains(b.member))
            p &= ~b.bit;
    // For esStd the extra bits stay set whatever extra holds.
    if (strength != TPDFEncryptionStrength::esStd) {
        const struct {
            TPDFExtraPermission member;
            std::uint32_t bit;
        } more[] = {{TPDFExtraPermission::ppCanFillFields, 256},
                    {TPDFExtraPermission::ppCanCopyAccess, 512},
                    {TPDFExtraPermission::ppCanAssemble, 1024},
                    {TPDFExtraPermission::ppCanPrintFull, 2048}};
        for (const auto& b : more)
            if (!extra.Contains(b.member))
                p &= ~b.bit;
    }
    return static_cast<std::int32_t>(p);
}

TPDFPermissions PermissionsOfP(std::int32_t P) {
    const auto p = static_cast<std::uint32_t>(P);
    // P bits 2, 4, 3 and 5 become set bits 0-3 (print, copy, change, notes). For example, P = -44
    // (0xFFFFFFD4) has bits 2 and 4 set, which gives print and copy.
    return TPDFPermissions::FromBits(((p >> 2) & 1) | ((p >> 3) & 2) | ((p >> 1) & 4) |
                                     ((p >> 2) & 8));
}

TPDFExtraPermissions ExtraPermissionsOfP(std::int32_t P) {
    return TPDFExtraPermissions::FromBits((static_cast<std::uint32_t>(P) >> 8) & 0x0F);
}

} // namespace zembrask::pdf

/*
 * Tests how permission flags are packed into the P value. EncodePermissions takes eight flags and
 * counts each one only when it equals 1, setting bits 0 to 7 plus a check byte in bits 16 to 23
 * that HasValidCheckByte verifies. PermissionsOf and ExtraPermissionsOf split the low byte back
 * into its lower and upper four bits. ComputePValue gives the signed P entry for each encryption
 * strength.
 */
#include "pdfengine/pdf_security_permissions.h"

#include <gtest/gtest.h>

namespace zembrask::pdf {
namespace {

TEST(PermissionValue, FlagsCountOnlyWhenExactlyOneAndCarryACheckByte) {
    struct Case {
        int flags[8];
        unsigned low;
    } cases[] = {
        {{1, 1, 1, 1, 1, 1, 1, 1}, 0xFF},
        {{0, 0, 0, 0, 0, 0, 0, 0}, 0x00},
        {{2, 1, -1, 1, 0, 0, 0, 1}, 0x8A}, // 2 and -1 are not "granted"
        {{1, 0, 0, 0, 0, 0, 0, 0}, 0x01},
    };
    // In the third case the flags equal to 1 sit at positions 1, 3 and 7, giving 0x8A.
    for (const auto& c : cases) {
        const std::int32_t v = EncodePermissions(c.flags[0], c.flags[1], c.flags[2], c.flags[3],
                                                 c.flags[4], c.flags[5], c.flags[6], c.flags[7]);
        const auto u = static_cast<std::uint32_t>(v);
        EXPECT_EQ(u & 0xFF, c.low);
        EXPECT_EQ(u & 0xFF00FF00u, 0u) << "only bits 0-7 and 16-23 may be set";
        EXPECT_TRUE(HasValidCheckByte(v));
        EXPECT_EQ(PermissionsOf(v).Bits(), c.low & 0x0F);
        EXPECT_EQ(ExtraPermissionsOf(v).Bits(), c.low >> 4);
    }
}

// Flipping any single bit of either the flag byte or the check byte breaks the check.
TEST(PermissionValue, AlteredValuesFailTheCheck) {
    const std::int32_t good = EncodePermissions(1, 0, 1, 1, 1, 1, 1, 1);
    EXPECT_FALSE(HasValidCheckByte(good ^ 0x00010000)); // a check-byte bit
    EXPECT_FALSE(HasValidCheckByte(good ^ 0x01));       // a flag without its check bit
    EXPECT_FALSE(HasValidCheckByte(0xFF));              // flags with no check byte at all
}

TEST(PermissionValue, PEntryPerStrength) {
    using S = TPDFEncryptionStrength;
    const auto perms = [](unsigned bits) { return TPDFPermissions::FromBits(bits); };
    const auto extra = [](unsigned bits) { return TPDFExtraPermissions::FromBits(bits); };
    // Permission bits: print 1, copy 2, change 4, notes 8.
    struct Case {
        S strength;
        unsigned basic, more;
        std::int32_t p;
    } cases[] = {
        {S::esStd, 0xF, 0xF, -4},
        {S::esStd, 0xE, 0x0, -8}, // 40-bit keeps the extra bits set
        {S::es128Bit, 0xE, 0xF, -8},
        {S::es128Bit, 0xD, 0xF, -20},
        {S::esAES128Bit, 0xC, 0xF, -24},
        {S::esAES128Bit, 0x0, 0x0, -3904},
        {S::esAES256BitAcroX, 0xF, 0x0, -3844},
    };
    // Different inputs can give one P: esStd with no extra permissions and es128Bit with all four
    // extra both give -8.
    for (const auto& c : cases)
        EXPECT_EQ(ComputePValue(c.strength, perms(c.basic), extra(c.more)), c.p)
            << int(c.strength) << " " << c.basic << " " << c.more;
}

} // namespace
} // namespace zembrask::pdf

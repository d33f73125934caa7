/*
 * Tests the security settings' checks. CheckSecuritySettings returns an empty string when the
 * settings can go ahead, and otherwise a message naming the box at fault. SecurityRequestOf turns
 * enabled settings into the request handed on. SamePasswordIgnoringCase compares a password with
 * its repeat regardless of letter case, including non-Latin letters. Every case starts from
 * Enabled(), because the check and the request only count while encryption is on.
 */
#include "conversion/security_settings.h"

#include <gtest/gtest.h>

namespace zembrask::conversion {
namespace {

// Default settings with only encryption switched on, so each case changes just the fields it
// tests.
TSecuritySettings Enabled() {
    TSecuritySettings s;
    s.enabled = true;
    return s;
}

// A ticked box stops the conversion when only one of its two fields is filled, or when they differ
// by more than letter case: "secret" against "secreT!" differs by the extra "!".
TEST(SecuritySettings, PairsThatStopTheConversionNameTheirBox) {
    struct Case {
        bool openTicked;
        std::string open, openRepeat;
        bool editTicked;
        std::string edit, editRepeat;
        // The box caption the message must contain; only a substring is checked, so the rest of
        // the wording is free.
        const char* named; // nullptr: no problem
    } cases[] = {
        {true, "secret", "", false, "", "", "Need password to open document"},
        {true, "", "secret", false, "", "", "Need password to open document"},
        {true, "secret", "secreT!", false, "", "", "Need password to open document"},
        {false, "", "", true, "boss", "", "Need password to edit document"},
        {true, "a", "a", true, "x", "y", "Need password to edit document"},
        // Fine: matching beyond letter case, both empty, or the box not ticked.
        {true, "Secret", "sECRET", true, "\xC3\x89t\xC3\xA9", "\xC3\xA9T\xC3\x89", nullptr},
        {true, "", "", true, "", "", nullptr},
        {false, "secret", "", false, "x", "y", nullptr},
    };
    for (const auto& c : cases) {
        TSecuritySettings s = Enabled();
        s.requireOpenPassword = c.openTicked;
        s.openPassword = c.open;
        s.openPasswordRepeat = c.openRepeat;
        s.requirePermissionPassword = c.editTicked;
        s.permissionPassword = c.edit;
        s.permissionPasswordRepeat = c.editRepeat;
        const std::string problem = CheckSecuritySettings(s);
        if (!c.named) {
            EXPECT_EQ(problem, "") << c.open << "/" << c.edit;
            continue;
        }
        EXPECT_NE(problem.find(c.named), std::string::npos) << problem;
        // The message never carries a password.
        for (const auto& pw : {c.open, c.openRepeat, c.edit, c.editRepeat}) {
            // Only passwords longer than one character are searched for, since a single letter
            // such as "a" could turn up in the message's own words.
            if (pw.size() > 1) {
                EXPECT_EQ(problem.find(pw), std::string::npos) << problem;
            }
        }
        // The same settings must pass once encryption is off, whatever the fields hold.
        s.enabled = false;
        EXPECT_EQ(CheckSecuritySettings(s), "") << "only counts while encryption is on";
    }
}

TEST(SecuritySettings, RequestTakesFirstFieldsPermissionsAndStrength) {
    TSecuritySettings s = Enabled();
    s.requireOpenPassword = true;
    s.openPassword = "Open";
    s.openPasswordRepeat = "OPEN";
    // Because the box is unticked, the request carries no owner password, even though both fields
    // match.
    s.requirePermissionPassword = false; // its fields and boxes still count as set
    s.permissionPassword = s.permissionPasswordRepeat = "ignored";
    s.enablePrint = true;
    const auto r = SecurityRequestOf(s);
    ASSERT_TRUE(r);
    // The user password is a UTF-16 string taken from the first field, "Open", not from its repeat
    // "OPEN".
    EXPECT_EQ(r->user, u"Open");
    EXPECT_EQ(r->owner, u"");
    EXPECT_TRUE(r->canPrint);
    EXPECT_FALSE(r->canCopy);

    // Strength numbers by algorithm: none and 40-bit both give 0, 128-bit RC4 gives 1, 128-bit AES
    // gives 2, and 256-bit AES gives 4.
    const std::pair<TEncryptAlgorithm, int> strengths[] = {
        {TEncryptAlgorithm::eaNone, 0},   {TEncryptAlgorithm::ea40Bit, 0},
        {TEncryptAlgorithm::ea128AES, 2}, {TEncryptAlgorithm::ea128RC4, 1},
        {TEncryptAlgorithm::ea256AES, 4},
    };
    for (auto [algorithm, strength] : strengths) {
        s.algorithm = algorithm;
        EXPECT_EQ(SecurityRequestOf(s)->strength, strength);
    }
    s.enabled = false;
    // With encryption off there is no request at all, so a caller has nothing to apply.
    EXPECT_FALSE(SecurityRequestOf(s));
}

TEST(SecuritySettings, CaseBlindComparison) {
    EXPECT_TRUE(SamePasswordIgnoringCase("AbC", "aBc"));
    // Case folding reaches past ASCII: the Cyrillic and Polish pairs compare equal across case.
    EXPECT_TRUE(SamePasswordIgnoringCase("\xD0\x9F\xD0\xB0", "\xD0\xBF\xD0\x90")); // Па / пА
    EXPECT_TRUE(SamePasswordIgnoringCase("\xC5\x81\xC3\xB3", "\xC5\x82\xC3\x93")); // Łó / łÓ
    EXPECT_FALSE(SamePasswordIgnoringCase("abc", "abd"));
    EXPECT_FALSE(SamePasswordIgnoringCase("abc", "abcd"));
    // Only case is ignored; a space and an underscore still differ.
    EXPECT_FALSE(SamePasswordIgnoringCase("a b", "a_b"));
}

} // namespace
} // namespace zembrask::conversion

namespace zembrask::conversion {
namespace {

// A password the chosen strength would change (non-Latin text under RC4 or 128-bit AES) stops
// the conversion with a message that points to 256-bit AES; nothing is written with "?".
TEST(SecuritySettings, PasswordsTheStrengthCannotKeepStopTheConversion) {
    const std::string japanese = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";
    const std::string latin = "caf\xC3\xA9 \xE2\x82\xAC";
    // eaNone refuses the japanese password just as the weaker algorithms do, so it is not treated
    // as free of limits.
    struct Case {
        TEncryptAlgorithm algorithm;
        std::string open, edit;
        const char* named; // nullptr: no problem
    } cases[] = {
        {TEncryptAlgorithm::ea40Bit, japanese, "", "Need password to open document"},
        {TEncryptAlgorithm::ea128RC4, japanese, "", "Need password to open document"},
        {TEncryptAlgorithm::ea128AES, japanese, "", "Need password to open document"},
        {TEncryptAlgorithm::eaNone, japanese, "", "Need password to open document"},
        {TEncryptAlgorithm::ea128AES, "plain", japanese, "Need password to edit document"},
        {TEncryptAlgorithm::ea256AES, japanese, japanese, nullptr},
        {TEncryptAlgorithm::ea40Bit, latin, latin, nullptr},
        {TEncryptAlgorithm::ea128AES, latin, "", nullptr},
    };
    for (const auto& c : cases) {
        // The rows have no names, so the index within cases identifies a failing row.
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        TSecuritySettings s = Enabled();
        s.algorithm = c.algorithm;
        // Each box is ticked only when its password is non-empty, and each repeat equals its
        // password, so any problem comes from the strength and not from a mismatch.
        s.requireOpenPassword = !c.open.empty();
        s.openPassword = s.openPasswordRepeat = c.open;
        s.requirePermissionPassword = !c.edit.empty();
        s.permissionPassword = s.permissionPasswordRepeat = c.edit;
        const std::string problem = CheckSecuritySettings(s);
        if (!c.named) {
            EXPECT_EQ(problem, "");
            continue;
        }
        EXPECT_NE(problem.find(c.named), std::string::npos) << problem;
        EXPECT_NE(problem.find("256-bit AES takes any Unicode password"), std::string::npos)
            << problem;
        // The message names the box but must not quote the password it refused.
        EXPECT_EQ(problem.find(japanese), std::string::npos) << problem;
    }
}

} // namespace
} // namespace zembrask::conversion

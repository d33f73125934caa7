// The key computations against files encrypted by qpdf (tests/data/security, made by the
// script there), and the behaviours those files cannot show.

#include "pdfengine/pdf_security_keys.h"
#include "pdfengine/pdf_security_keys_aes256.h"
#include "pdfengine/pdf_security_password.h"
#include "pdfengine/security_test_util.h"
#include "support/test_support.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace zembrask::pdf {
namespace {

using test::FromHex;
using test::ToHex;

// One row of the expected-values table: name, revision, key length in bits, P, and hex fields
// decoded to bytes.
struct QpdfFile {
    std::string name;
    int revision = 0;
    int bits = 0;
    std::int32_t P = 0;
    std::string key, O, U, id, OE, UE;
};

// Reads whitespace-separated fields line by line. A missing file yields no rows, which the count
// check at the end of each test turns into a failure.
std::vector<QpdfFile> ReadExpected() {
    std::ifstream in(test::DataPath("security/qpdf_expected.tsv"));
    std::vector<QpdfFile> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        QpdfFile f;
        std::string key, o, u, id, oe, ue;
        fields >> f.name >> f.revision >> f.bits >> f.P >> key >> o >> u >> id >> oe >> ue;
        f.key = FromHex(key);
        f.O = FromHex(o);
        f.U = FromHex(u);
        f.id = FromHex(id);
        // "-" in the table marks a value the revision lacks; it is kept as an empty string.
        f.OE = oe == "-" ? "" : FromHex(oe);
        f.UE = ue == "-" ? "" : FromHex(ue);
        rows.push_back(f);
    }
    return rows;
}

// Converts the key length from bits to bytes, so 40 bits gives 5 and 128 gives 16.
TRc4KeyParams ParamsOf(const QpdfFile& f) {
    return {f.revision, static_cast<std::size_t>(f.bits / 8), f.P, f.id, true};
}

TEST(SecurityKeys, Revisions2To4MatchQpdf) {
    int checked = 0;
    for (const auto& f : ReadExpected()) {
        // Revisions 5 and 6 go through the AES-256 routines in the next test.
        if (f.revision > 4)
            continue;
        SCOPED_TRACE(f.name);
        const auto params = ParamsOf(f);
        // The table's files use "owner" and "user" as their passwords.
        EXPECT_EQ(ToHex(ComputeOwnerValue("owner", "user", params)), ToHex(f.O));
        const std::string key = ComputeFileKey("user", f.O, params);
        EXPECT_EQ(ToHex(key), ToHex(f.key));
        // From revision 3 on only the first 16 bytes of U are defined.
        const std::size_t defined = f.revision == 2 ? 32 : 16;
        EXPECT_EQ(ToHex(ComputeUserValue(key, params).substr(0, defined)),
                  ToHex(f.U.substr(0, defined)));
        EXPECT_EQ(FileKeyFromUserPassword("user", f.O, f.U, params), f.key);
        EXPECT_EQ(FileKeyFromOwnerPassword("owner", f.O, f.U, params), f.key);
        // Swapped passwords and a change of case must all fail, so a match is not merely any
        // non-empty password.
        EXPECT_FALSE(FileKeyFromUserPassword("owner", f.O, f.U, params));
        EXPECT_FALSE(FileKeyFromOwnerPassword("user", f.O, f.U, params));
        EXPECT_FALSE(FileKeyFromUserPassword("User", f.O, f.U, params));
        ++checked;
    }
    // Three rows below revision 5 are expected, so a shorter table fails here rather than passing
    // with fewer checks.
    EXPECT_EQ(checked, 3);
}

TEST(SecurityKeys, Revisions5And6OpenQpdfFiles) {
    int checked = 0;
    for (const auto& f : ReadExpected()) {
        if (f.revision < 5)
            continue;
        SCOPED_TRACE(f.name);
        // Files named with blank_user were written with an empty user password.
        const bool blankUser = f.name.find("blank_user") != std::string::npos;
        const std::string user = blankUser ? "" : "user";
        EXPECT_EQ(Aes256FileKeyFromUserPassword(user, f.U, f.UE, f.revision), f.key);
        EXPECT_EQ(Aes256FileKeyFromOwnerPassword("owner", f.O, f.OE, f.U, f.revision), f.key);
        EXPECT_FALSE(Aes256FileKeyFromUserPassword("wrong", f.U, f.UE, f.revision));
        // The user password offered as the owner password must fail.
        EXPECT_FALSE(Aes256FileKeyFromOwnerPassword(user, f.O, f.OE, f.U, f.revision));
        // Values cut short (a damaged file) are refused, not read past their end.
        EXPECT_FALSE(Aes256FileKeyFromUserPassword(user, f.U.substr(0, 40), f.UE, f.revision));
        EXPECT_FALSE(
            Aes256FileKeyFromOwnerPassword("owner", f.O, f.OE.substr(0, 31), f.U, f.revision));
        ++checked;
    }
    EXPECT_EQ(checked, 3);
}

TEST(SecurityKeys, EmptyOwnerPasswordTakesTheUserPasswordBelowRevision5) {
    // Revision 3, a 16-byte key, P -4, and a 16-byte ID of repeated 'i'.
    const TRc4KeyParams params{3, 16, -4, std::string(16, 'i'), true};
    const std::string O = ComputeOwnerValue("", "secret", params);
    // An empty owner password is replaced by the user password, so O matches the one made with
    // "secret" as both passwords.
    EXPECT_EQ(O, ComputeOwnerValue("secret", "secret", params));
    const std::string key = ComputeFileKey("secret", O, params);
    const std::string U = ComputeUserValue(key, params);
    // The user password then also opens the file as owner.
    EXPECT_EQ(FileKeyFromOwnerPassword("secret", O, U, params), key);
    // From revision 3 the last 16 bytes of U are zero, the tail that the table comparison above
    // skips.
    EXPECT_EQ(ComputeUserValue(key, params).substr(16), std::string(16, '\0'));
}

TEST(SecurityKeys, LongPasswordsAreCut) {
    // Revisions 2-4: 32 bytes count.
    const std::string owner40(40, 'o');
    const TRc4KeyParams params{4, 16, -4, "0123456789abcdef", true};
    const std::string O = ComputeOwnerValue(owner40, "u", params);
    const std::string U = ComputeUserValue(ComputeFileKey("u", O, params), params);
    // Of the 40-byte owner password only 32 bytes count, so its first 32 bytes open the file and
    // 31 do not.
    EXPECT_TRUE(FileKeyFromOwnerPassword(owner40.substr(0, 32), O, U, params));
    EXPECT_FALSE(FileKeyFromOwnerPassword(owner40.substr(0, 31), O, U, params));

    // Revisions 5-6: 127 bytes count; a 40-byte password is used whole.
    std::string long200(200, 'x');
    // Fills the 200 bytes with a repeating a to z, so prefixes of different lengths really differ.
    for (std::size_t i = 0; i < long200.size(); ++i)
        long200[i] = static_cast<char>('a' + i % 26);
    for (int revision : {5, 6}) {
        SCOPED_TRACE(revision);
        // The owner password comes first here. Salts and the file key are drawn from the random
        // source.
        const auto v = ComputeAes256Values(owner40, long200, -4, revision, SystemRandomSource());
        EXPECT_EQ(Aes256FileKeyFromUserPassword(long200.substr(0, 127), v.U, v.UE, revision),
                  v.fileKey);
        // The first 127 bytes open the file and 126 do not.
        EXPECT_FALSE(Aes256FileKeyFromUserPassword(long200.substr(0, 126), v.U, v.UE, revision));
        EXPECT_EQ(Aes256FileKeyFromOwnerPassword(owner40, v.O, v.OE, v.U, revision), v.fileKey);
        // A 40-byte owner password is used whole at these revisions, so the 32-byte prefix that
        // worked for RC4 now fails.
        EXPECT_FALSE(
            Aes256FileKeyFromOwnerPassword(owner40.substr(0, 32), v.O, v.OE, v.U, revision));
    }
}

TEST(SecurityKeys, Aes256ValuesHaveTheirShapeAndEmptyOwnerTakesTheUserPassword) {
    // Empty owner password, user password "user", P -3904, revision 6.
    const auto v = ComputeAes256Values("", "user", -3904, 6, SystemRandomSource());
    EXPECT_EQ(v.fileKey.size(), 32u);
    EXPECT_EQ(v.O.size(), 48u);
    EXPECT_EQ(v.U.size(), 48u);
    EXPECT_EQ(v.OE.size(), 32u);
    EXPECT_EQ(v.UE.size(), 32u);
    EXPECT_EQ(v.Perms.size(), 16u);
    // An empty owner password would let anyone in; the user password stands in for it.
    EXPECT_FALSE(Aes256FileKeyFromOwnerPassword("", v.O, v.OE, v.U, 6));
    EXPECT_EQ(Aes256FileKeyFromOwnerPassword("user", v.O, v.OE, v.U, 6), v.fileKey);
    // Fresh salts and file key every time.
    const auto w = ComputeAes256Values("", "user", -3904, 6, SystemRandomSource());
    EXPECT_NE(v.fileKey, w.fileKey);
    EXPECT_NE(v.U, w.U);
}

TEST(SecurityKeys, ObjectKeys) {
    const std::string key5 = FromHex("c29ce2a1e9");
    const std::string key16(16, '\x42');
    const std::string key32(32, '\x17');
    // A 5-byte file key gives a 10-byte object key and a 16-byte file key gives 16 bytes. With the
    // last flag set, the 32-byte file key is returned unchanged.
    EXPECT_EQ(ObjectKey(key5, 7, 0, false, false).size(), 10u);
    EXPECT_EQ(ObjectKey(key16, 7, 0, false, false).size(), 16u);
    EXPECT_EQ(ObjectKey(key32, 7, 0, false, true), key32);
    // Only the low three bytes of the number and two of the generation count.
    EXPECT_EQ(ObjectKey(key16, 0x01000007, 0x10000, true, false),
              ObjectKey(key16, 7, 0, true, false));
    // The fourth flag changes the object key, as do the object number and the generation.
    EXPECT_NE(ObjectKey(key16, 7, 0, true, false), ObjectKey(key16, 7, 0, false, false));
    EXPECT_NE(ObjectKey(key16, 7, 0, false, false), ObjectKey(key16, 8, 0, false, false));
    EXPECT_NE(ObjectKey(key16, 7, 0, false, false), ObjectKey(key16, 7, 1, false, false));
}

TEST(SecurityPasswords, BytesPaddingAndCodePages) {
    using S = TPDFEncryptionStrength;
    // Below AES-256 each character becomes one byte of a single-byte code page, with '?' for any
    // character it cannot hold. The AES-256 strengths use UTF-8, so the surrogate pair becomes
    // four bytes.
    EXPECT_EQ(PasswordBytes(u"caf\u00E9\u20AC", S::esStd), "caf\xE9\x80");
    EXPECT_EQ(PasswordBytes(u"\u4E2D", S::es128Bit), "?");
    EXPECT_EQ(PasswordBytes(u"caf\u00E9\u20AC", S::esAES256Bit), "caf\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(PasswordBytes(u"\U0001F600", S::esAES256BitAcroX), "\xF0\x9F\x98\x80");
    // Padding fills up to 32 bytes from kPasswordPadding. Longer passwords are cut to 32 bytes.
    EXPECT_EQ(PadPassword(""), kPasswordPadding);
    EXPECT_EQ(PadPassword("ab"), "ab" + std::string(kPasswordPadding.substr(0, 30)));
    EXPECT_EQ(PadPassword(std::string(40, 'z')), std::string(32, 'z'));
}

} // namespace
} // namespace zembrask::pdf

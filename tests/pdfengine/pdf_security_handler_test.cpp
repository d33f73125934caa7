/*
 * Exercises the security handler end to end. SetUpEncryption fills a TPDFSecurityState from
 * passwords, strength, permissions and a file ID. BuildEncryptionDictionary turns that state into
 * an encryption dictionary stored in a TPDFStructure. ReadEncryptionDictionary parses a dictionary
 * back into a TPDFEncryptionRecord, and OpenWithPassword derives a reader's keys from that record
 * and one password. The tests check the keys written at each strength, reopening with either
 * password, encrypting and decrypting indirect objects, and IsSupportedEncryption refusing
 * version, revision and string-length combinations that cannot agree.
 */
#include "pdfengine/pdf_ind_obj.h"
#include "pdfengine/pdf_objects.h"
#include "pdfengine/pdf_security_dictionary.h"
#include "pdfengine/pdf_security_handler.h"
#include "pdfengine/pdf_structure.h"

#include <gtest/gtest.h>

namespace zembrask::pdf {
namespace {

using S = TPDFEncryptionStrength;
// Sixteen bytes used as the file ID. The same value is passed when writing and when reading so
// that the keys on both sides can be compared.
const std::string kId = "0123456789ABCDEF";

// Joins the keys in entry order with single spaces, so the expected strings also check the order
// in which entries are written.
std::string KeysOf(const TPDFDictionary& d) {
    std::string keys;
    for (const auto& e : d.Entries)
        keys += (keys.empty() ? "" : " ") + e.Key->FValue;
    return keys;
}

TEST(SecurityHandler, EncryptionDictionaryPerStrength) {
    struct Case {
        S strength;
        const char* keys;
        // V, R and Length are what ReadEncryptionDictionary must report. cfm is the crypt filter
        // method, null for the strengths that write no CF.
        int V, R, length;
        const char* cfm;
    } cases[] = {
        {S::esStd, "Filter V R O U P", 1, 2, 40, nullptr},
        {S::es128Bit, "Filter V R Length O U P", 2, 3, 128, nullptr},
        {S::esAES128Bit, "Filter V R Length StrF StmF CF O U P", 4, 4, 128, "AESV2"},
        {S::esAES256Bit, "Filter V R Length StrF StmF CF O U OE UE Perms P", 5, 5, 256, "AESV3"},
        {S::esAES256BitAcroX, "Filter V R Length StrF StmF CF O U OE UE Perms P", 5, 6, 256,
         "AESV3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        TPDFSecurityState state;
        // With these permission flags the P entry is -8 at every strength, which the check below
        // relies on.
        SetUpEncryption(state, "owner", "user", c.strength, TPDFPermissions::FromBits(0xE),
                        TPDFExtraPermissions::FromBits(0xF), kId);
        TPDFStructure store;
        TPDFDictionary* dict = BuildEncryptionDictionary(state, store);
        EXPECT_EQ(KeysOf(*dict), c.keys);
        EXPECT_EQ(dict->IntValue("P", 0), -8);
        // O holds raw bytes and must be written as a hex string.
        EXPECT_EQ(dict->Find<TPDFString>("O")->StringMode, TPDFStringMode::smHex);
        if (c.cfm) {
            // The AES strengths describe their filter under CF/StdCF. Its Length is in bytes, so
            // 128 bits gives 16 and 256 bits gives 32.
            auto* stdCf = dict->Find<TPDFDictionary>("CF")->Find<TPDFDictionary>("StdCF");
            EXPECT_EQ(KeysOf(*stdCf), "AuthEvent Length CFM");
            EXPECT_EQ(stdCf->Find<TPDFName>("CFM")->FValue, c.cfm);
            EXPECT_EQ(stdCf->IntValue("Length", 0), c.length / 8);
        }

        const TPDFEncryptionRecord enc = ReadEncryptionDictionary(*dict);
        EXPECT_EQ(enc.V, c.V);
        EXPECT_EQ(enc.R, c.R);
        EXPECT_EQ(enc.Length, c.length);
        EXPECT_TRUE(enc.EncryptMetadata);
        EXPECT_EQ(enc.O, state.OwnerKey);
        // StrengthOf maps V and R back to the enum. The two 256-bit rows differ only in R, 5
        // against 6.
        EXPECT_EQ(StrengthOf(enc), c.strength);
        EXPECT_TRUE(IsSupportedEncryption(enc, *dict));
    }
}

TEST(SecurityHandler, ReopensWithEitherPasswordAtEveryStrength) {
    for (S strength :
         {S::esStd, S::es128Bit, S::esAES128Bit, S::esAES256Bit, S::esAES256BitAcroX}) {
        SCOPED_TRACE(static_cast<int>(strength));
        TPDFSecurityState written;
        SetUpEncryption(written, "Owner", "user", strength, TPDFPermissions::FromBits(0x5),
                        TPDFExtraPermissions::FromBits(0x9), kId);
        TPDFStructure store;
        const TPDFEncryptionRecord enc =
            ReadEncryptionDictionary(*BuildEncryptionDictionary(written, store));

        struct Try {
            std::u16string password;
            // opens says whether the password is accepted; owner says whether it matched as the
            // owner password.
            bool opens, owner;
        } tries[] = {{u"user", true, false},
                     {u"Owner", true, true},
                     {u"owner", false, false},
                     {u"", false, false}};
        // Passwords are case sensitive, so "owner" fails against "Owner". The empty string fails
        // as well, because neither password here is blank.
        for (const auto& t : tries) {
            TPDFSecurityState read;
            // The reader starts from the parsed record alone, so every key it ends up with comes
            // from the password.
            read.FEncryption = enc;
            // ASSERT stops this case on a wrong result, before the key checks run on a state that
            // never opened.
            ASSERT_EQ(OpenWithPassword(read, t.password, kId), t.opens);
            if (!t.opens)
                continue;
            EXPECT_EQ(read.EncryptionKey, written.EncryptionKey);
            EXPECT_EQ(read.FIsOwnerPassword, t.owner);
            // In these cases a password counts as exactly one of owner or user, never both.
            EXPECT_EQ(read.FIsUserPassword, !t.owner);
            EXPECT_EQ(read.FEncryptionStrength, strength);
            EXPECT_EQ(read.PermKey, written.PermKey);
            EXPECT_EQ(read.FPermissions.Bits(), 0x5u);
            // The 40-bit P keeps the extra permission bits set whatever was written, so they are
            // only compared at the other strengths.
            if (strength != S::esStd) {
                EXPECT_EQ(read.FExtraPermissions.Bits(), 0x9u);
            }
            EXPECT_TRUE(CanDecrypt(read));
        }
    }
}

TEST(SecurityHandler, EmptyUserPasswordOpensWithoutOne) {
    for (S strength : {S::es128Bit, S::esAES256BitAcroX}) {
        TPDFSecurityState written;
        // Both passwords are blank, and the owner-blank flag is set as well as the user-blank one.
        SetUpEncryption(written, "", "", strength, {}, {}, kId);
        EXPECT_TRUE(written.FUserPasswordBlank);
        EXPECT_TRUE(written.FOwnerPasswordBlank);
        TPDFStructure store;
        TPDFSecurityState read;
        read.FEncryption = ReadEncryptionDictionary(*BuildEncryptionDictionary(written, store));
        // The empty password opens because the user password itself is empty.
        EXPECT_TRUE(OpenWithPassword(read, u"", kId));
        EXPECT_EQ(read.EncryptionKey, written.EncryptionKey);
    }
}

TEST(SecurityHandler, IndirectObjectsRoundTripAndTheDictionaryObjectStaysPlain) {
    for (S strength : {S::esStd, S::esAES128Bit, S::esAES256Bit}) {
        TPDFSecurityState state;
        SetUpEncryption(state, "o", "u", strength, {}, {}, kId);
        // Marks object 7 as the encryption dictionary, which ObjectKeyOf then treats as plain.
        state.FEncryption.DictionaryPresent = true;
        state.FEncryption.V = 1;
        state.FEncryption.DictionaryObjNum = 7;
        TPDFStructure store;
        TPDFIndObj obj;
        obj.FObjNum = 5;
        obj.FObj = store.NewString("hello");
        // FDecrypted true means the object holds plaintext. EncryptIndObj clears it and
        // DecryptIndObj sets it back.
        obj.FDecrypted = true;
        EncryptIndObj(state, obj);
        EXPECT_FALSE(obj.FDecrypted);
        EXPECT_NE(static_cast<TPDFString*>(obj.FObj)->FValue, "hello");
        EncryptIndObj(state, obj); // already encrypted: nothing more happens
        DecryptIndObj(state, obj);
        EXPECT_TRUE(obj.FDecrypted);
        EXPECT_EQ(static_cast<TPDFString*>(obj.FObj)->FValue, "hello");

        // The dictionary's own object number gets no key, while any other object gets one.
        EXPECT_TRUE(ObjectKeyOf(state, 7, 0).empty());
        EXPECT_EQ(ObjectKeyOf(state, 5, 0).empty(), false);
    }
}

} // namespace
} // namespace zembrask::pdf

namespace zembrask::pdf {
namespace {

// Found by fuzzing: V 4 with R 2 made a 10-byte AES key. Mismatched V and R are refused.
TEST(SecurityHandler, VersionsRevisionsAndKeyStringsMustAgree) {
    // Hex strings of 16, 32 and 48 bytes: two hex digits make one byte, so 32 digits give 16
    // bytes.
    const std::string s16 = "<" + std::string(32, 'a') + ">";
    const std::string s32 = "<" + std::string(64, 'b') + ">";
    const std::string s48 = "<" + std::string(96, 'c') + ">";
    // The RC4 revisions use 32-byte O and U. AES-256 uses 48-byte O and U plus 32-byte OE and UE.
    const std::string rc4 = "/O" + s32 + "/U" + s32;
    const std::string aes256 = "/O" + s48 + "/U" + s48 + "/OE" + s32 + "/UE" + s32;
    struct Case {
        std::string dict;
        bool supported;
    } cases[] = {
        {"<</Filter/Standard/V 4/R 2" + rc4 + ">>", false},
        {"<</Filter/Standard/V 5/R 4" + aes256 + ">>", false},
        {"<</Filter/Standard/V 1/R 5" + aes256 + ">>", false},
        {"<</Filter/Standard/V 3/R 3" + rc4 + ">>", false},
        {"<</Filter/Other/V 2/R 3" + rc4 + ">>", false},
        {"<</Filter/Standard/V 2/R 3" + rc4 + ">>", true},
        {"<</Filter/Standard/V 4/R 4" + rc4 + ">>", true},
        {"<</Filter/Standard/V 5/R 6" + aes256 + ">>", true},
        // Strings too short for their revision: no password can match them.
        {"<</Filter/Standard/V 2/R 3>>", false},
        {"<</Filter/Standard/V 1/R 2/O" + s32 + "/U" + s16 + ">>", false},
        {"<</Filter/Standard/V 2/R 3/O" + s32 + "/U" + s16 + ">>", true},
        {"<</Filter/Standard/V 2/R 3/O" + s16 + "/U" + s32 + ">>", false},
        {"<</Filter/Standard/V 5/R 6/O" + s48 + "/U" + s48 + ">>", false},
        {"<</Filter/Standard/V 5/R 5/O" + s32 + "/U" + s48 + "/OE" + s32 + "/UE" + s32 + ">>",
         false},
    };
    // Among the length cases, R 3 accepts a 16-byte U because only its first 16 bytes are defined
    // there. R 2 refuses a 16-byte U, and R 6 refuses a dictionary without OE and UE.
    for (const auto& c : cases) {
        TPDFStructure store;
        // Each dictionary is parsed from text, so the record comes through
        // ReadEncryptionDictionary exactly as it would from a file.
        auto* dict = dynamic_cast<TPDFDictionary*>(store.Decode(std::string_view(c.dict)));
        ASSERT_NE(dict, nullptr);
        EXPECT_EQ(IsSupportedEncryption(ReadEncryptionDictionary(*dict), *dict), c.supported)
            << c.dict;
    }
}

} // namespace
} // namespace zembrask::pdf

/*
 * Checks how the security options reach the settings. ParseCommandLine turns --encrypt, the
 * password-file flags and the permission flags into TSecurityOptions. ApplySecurityOptions then
 * reads the passwords into the model's security settings, from files, from an input stream
 * standing for standard input, or from an environment lookup. The fixture passes an in-memory
 * stream and a map in place of the real standard input and environment, so each test decides what
 * those sources hold. The error cases also check that a message never contains the password text
 * "secret".
 */
#include "cli/options.h"
#include "cli/security_options.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace zembrask::cli {
namespace {

using conversion::TEncryptAlgorithm;
using conversion::TSettingsModel;

// Each case expects either the parsed algorithm or a fragment of the usage error. Algorithm names
// are matched case-sensitively, so "AES-128" fails. A password given directly with --user-password
// is refused outright.
TEST(SecurityOptions, ParsedFromTheCommandLine) {
    struct Case {
        std::vector<std::string> args;
        std::optional<TEncryptAlgorithm> encrypt;
        const char* error; // part of the message, nullptr for none
    } cases[] = {
        {{"--encrypt", "rc4-40"}, TEncryptAlgorithm::ea40Bit, nullptr},
        {{"--encrypt", "rc4-128"}, TEncryptAlgorithm::ea128RC4, nullptr},
        {{"--encrypt", "aes-128"}, TEncryptAlgorithm::ea128AES, nullptr},
        {{"--encrypt", "aes-256"}, TEncryptAlgorithm::ea256AES, nullptr},
        {{"--encrypt", "AES-128"}, std::nullopt, "--encrypt takes"},
        {{"--encrypt"}, std::nullopt, "needs a value"},
        {{"--user-password", "secret"}, std::nullopt, "not offered"},
        {{"--owner-password-file"}, std::nullopt, "needs a value"},
    };
    for (const auto& c : cases) {
        TParseResult r = ParseCommandLine(c.args);
        if (c.error) {
            EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
            // The value "secret" appears only in the --user-password case, and the error must not
            // echo it back.
            EXPECT_EQ(r.error.find("secret"), std::string::npos);
        } else {
            EXPECT_EQ(r.error, "");
            EXPECT_EQ(r.options.security.encrypt, c.encrypt);
        }
    }
    // The "-" after --owner-password-file is taken as that option's value, not as an input. The
    // parser keeps only the file names; nothing is read until ApplySecurityOptions runs.
    TParseResult r = ParseCommandLine({"--user-password-file", "u.txt", "--owner-password-file",
                                       "-", "--allow-print", "--allow-copy", "in.png"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.security.userPasswordFile, "u.txt");
    EXPECT_EQ(r.options.security.ownerPasswordFile, "-");
    EXPECT_TRUE(r.options.security.allowPrint && r.options.security.allowCopy);
    EXPECT_EQ(r.options.inputs, std::vector<std::string>{"in.png"});
    EXPECT_NE(UsageText().find("--user-password-file FILE"), std::string::npos);
}

class ApplySecurity : public ::testing::Test {
protected:
    std::string Apply(const TSecurityOptions& o, const std::string& input = "") {
        std::istringstream in(input);
        // The lookup returns nullptr for any name the test did not put in env, which is how an
        // unset variable looks to ApplySecurityOptions.
        return ApplySecurityOptions(o, model, in, [this](const char* name) -> const char* {
            auto it = env.find(name);
            return it == env.end() ? nullptr : it->second.c_str();
        });
    }
    const conversion::TSecuritySettings& Security() { return model.Settings().security; }

    test::TempDir dir;
    TSettingsModel model;
    std::map<std::string, std::string> env;
};

TEST_F(ApplySecurity, PasswordsFromFilesStandardInputAndEnvironment) {
    test::WriteText(dir / "user.txt", "open sesame\r\nsecond line\n");
    TSecurityOptions o;
    o.userPasswordFile = (dir / "user.txt").string();
    o.ownerPasswordFile = "-";
    o.allowPrint = true;
    env["ZEMBRASK_USER_PASSWORD"] = "from environment";
    // Only the first line of each source counts, with its CR LF removed: the file gives "open
    // sesame" and standard input gives "boss". The user password file wins over
    // ZEMBRASK_USER_PASSWORD, and each password is also copied into its repeat field.
    ASSERT_EQ(Apply(o, "boss\nrest"), "");
    EXPECT_TRUE(Security().enabled) << "a password file turns protection on";
    EXPECT_TRUE(Security().requireOpenPassword);
    EXPECT_EQ(Security().openPassword, "open sesame");
    EXPECT_EQ(Security().openPasswordRepeat, "open sesame");
    EXPECT_TRUE(Security().requirePermissionPassword);
    EXPECT_EQ(Security().permissionPassword, "boss");
    EXPECT_EQ(Security().permissionPasswordRepeat, "boss");
    EXPECT_TRUE(Security().enablePrint);
    EXPECT_FALSE(Security().enableCopy);
}

// Passwords in the environment alone leave protection off. Once --encrypt turns protection on,
// they fill both passwords.
TEST_F(ApplySecurity, EnvironmentCountsOnlyWhileProtectionIsOn) {
    env["ZEMBRASK_USER_PASSWORD"] = "u";
    env["ZEMBRASK_OWNER_PASSWORD"] = "o";
    ASSERT_EQ(Apply({}), "");
    EXPECT_FALSE(Security().enabled);
    EXPECT_FALSE(Security().requireOpenPassword);

    TSecurityOptions o;
    o.encrypt = TEncryptAlgorithm::ea128AES;
    ASSERT_EQ(Apply(o), "");
    EXPECT_TRUE(Security().enabled);
    EXPECT_EQ(Security().algorithm, TEncryptAlgorithm::ea128AES);
    EXPECT_EQ(Security().openPassword, "u");
    EXPECT_EQ(Security().permissionPassword, "o");
}

TEST_F(ApplySecurity, UnusablePasswordSourcesAreUsageErrors) {
    test::WriteText(dir / "empty.txt", "\nsecret on the second line\n");
    struct Case {
        std::optional<std::string> user, owner;
        std::string input;
        const char* error;
    } cases[] = {
        {"-", "-", "a\nb\n", "only one password"},
        {(dir / "missing.txt").string(), {}, "", "cannot read the user password file"},
        {{}, (dir / "empty.txt").string(), "", "no owner password on the first line"},
        {"-", {}, "", "no user password on the first line of standard input"},
    };
    // The fixture's model is shared by all the cases, so each unusable source must leave
    // protection off. An empty first line is an error even when a later line holds text.
    for (const auto& c : cases) {
        TSecurityOptions o;
        o.userPasswordFile = c.user;
        o.ownerPasswordFile = c.owner;
        const std::string error = Apply(o, c.input);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(error.find("secret"), std::string::npos);
        EXPECT_FALSE(Security().enabled);
    }
}

} // namespace
} // namespace zembrask::cli

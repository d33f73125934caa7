/*
 * Parses the password-protection options into TSecurityOptions, storing only file names and flags.
 * ApplySecurityOptions later turns them into settings-model calls. It reads the password files or
 * standard input and turns protection on for --encrypt or any password file. While protection is
 * on, it fills a still-empty password from the environment. Because it tests the model's current
 * security state, protection already on from the profile also lets the environment passwords
 * apply.
 */
#include "cli/security_options.h"

#include <fstream>
#include <istream>

namespace zembrask::cli {

using namespace conversion;

namespace {

// Matches the four strength words exactly, in lower case; any other word gives none.
std::optional<TEncryptAlgorithm> AlgorithmNamed(const std::string& name) {
    if (name == "rc4-40")
        return TEncryptAlgorithm::ea40Bit;
    if (name == "rc4-128")
        return TEncryptAlgorithm::ea128RC4;
    if (name == "aes-128")
        return TEncryptAlgorithm::ea128AES;
    if (name == "aes-256")
        return TEncryptAlgorithm::ea256AES;
    return std::nullopt;
}

// The first line of the source, without its line end; an error when there is none.
std::string ReadFirstLine(const std::string& source, const char* which, std::istream& in,
                          std::string& password) {
    // The file stream lives in this scope so stream stays valid; "-" reads from in instead.
    std::ifstream file;
    std::istream* stream = &in;
    if (source != "-") {
        file.open(source, std::ios::binary);
        if (!file)
            return std::string("cannot read the ") + which + " password file " + source;
        stream = &file;
    }
    std::getline(*stream, password);
    // A trailing \r is dropped, so a file with CRLF line ends gives the same password; a first
    // line of just "\r" then counts as empty.
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    if (password.empty())
        return std::string("no ") + which + " password on the first line of " +
               (source == "-" ? "standard input" : source);
    return {};
}

} // namespace

const char* const kSecurityUsage =
    R"(      --encrypt STRENGTH  password protection: rc4-40 | rc4-128 | aes-128 | aes-256
      --user-password-file FILE    password to open the PDF: the first line of FILE
                                   (- reads standard input); turns protection on
      --owner-password-file FILE   password that lifts the restrictions, the same way
                          Without a file, ZEMBRASK_USER_PASSWORD and ZEMBRASK_OWNER_PASSWORD
                          are used while protection is on. Passwords are never taken
                          from the command line itself and never printed.
      --allow-print | --allow-copy   grant printing / copying in a protected PDF
)";

bool ParseSecurityOption(const std::vector<std::string>& args, std::size_t& i,
                         TSecurityOptions& options, std::string& error) {
    const std::string& a = args[i];
    // Returns the next word and advances i; at the end of args it sets the error and returns none.
    auto value = [&]() -> std::optional<std::string> {
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return std::nullopt;
        }
        return args[++i];
    };
    if (a == "--encrypt") {
        if (auto v = value()) {
            options.encrypt = AlgorithmNamed(*v);
            if (!options.encrypt)
                error = "--encrypt takes rc4-40, rc4-128, aes-128 or aes-256";
        }
    } else if (a == "--user-password-file") {
        if (auto v = value())
            options.userPasswordFile = *v;
    } else if (a == "--owner-password-file") {
        if (auto v = value())
            options.ownerPasswordFile = *v;
    } else if (a == "--allow-print") {
        options.allowPrint = true;
    } else if (a == "--allow-copy") {
        options.allowCopy = true;
    } else if (a == "--user-password" || a == "--owner-password" || a == "--password") {
        error = a + " is not offered: give the password in a file (" + a +
                "-file) or in the environment";
    } else {
        return false;
    }
    return true;
}

std::string ApplySecurityOptions(const TSecurityOptions& o, TSettingsModel& model, std::istream& in,
                                 const TEnvironment& environment) {
    // Two passwords from standard input are refused before anything is read.
    if (o.userPasswordFile && o.ownerPasswordFile && *o.userPasswordFile == "-" &&
        *o.ownerPasswordFile == "-")
        return "only one password can be read from standard input";
    std::string user, owner;
    if (o.userPasswordFile)
        if (std::string why = ReadFirstLine(*o.userPasswordFile, "user", in, user); !why.empty())
            return why;
    if (o.ownerPasswordFile)
        if (std::string why = ReadFirstLine(*o.ownerPasswordFile, "owner", in, owner); !why.empty())
            return why;
    // Any of --encrypt or a password file turns protection on; --allow-print and --allow-copy
    // alone do not.
    if (o.encrypt || o.userPasswordFile || o.ownerPasswordFile)
        model.SetSecurityEnabled(true);
    if (o.encrypt)
        model.SetEncryptAlgorithm(*o.encrypt);
    if (o.allowPrint)
        model.SetEnablePrint(true);
    if (o.allowCopy)
        model.SetEnableCopy(true);
    // When protection is off, the environment is not read and no password is set.
    if (!model.Settings().security.enabled)
        return {};
    // An environment value fills only a password still empty after the files, so a file wins. An
    // empty environment function reads nothing.
    auto fromEnvironment = [&](const char* name, std::string& password) {
        const char* v = environment ? environment(name) : nullptr;
        if (password.empty() && v)
            password = v;
    };
    fromEnvironment("ZEMBRASK_USER_PASSWORD", user);
    fromEnvironment("ZEMBRASK_OWNER_PASSWORD", owner);
    // Each non-empty password ticks its requirement and fills both its field and its repeat with
    // the same text.
    if (!user.empty()) {
        model.SetRequireOpenPassword(true);
        model.SetOpenPassword(user);
        model.SetOpenPasswordRepeat(user);
    }
    if (!owner.empty()) {
        model.SetRequirePermissionPassword(true);
        model.SetPermissionPassword(owner);
        model.SetPermissionPasswordRepeat(owner);
    }
    return {};
}

} // namespace zembrask::cli

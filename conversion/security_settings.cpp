/*
 * Turns the Security page into a TSecurityRequest and checks it first. A password pair counts only
 * when its box is ticked and both fields match, ignoring case. FindSecurityProblem tests the open
 * pair, then the edit pair, then whether the facade can encode each password at the chosen
 * strength. It reports the first problem found, which CheckSecuritySettings words as a message.
 */
#include "conversion/security_settings.h"

#include "pdflib/pdf_library.h"
#include "platform/unicode_text.h"

namespace zembrask::conversion {

using platform::Utf8ToUtf16;

namespace {

// Folds one UTF-16 unit to lower case by fixed offsets; for example u'A' plus 0x20 gives u'a'.
// Units outside these ranges are returned unchanged.
char16_t FoldCase(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
        (c >= 0x391 && c <= 0x3AB && c != 0x3A2) || (c >= 0x410 && c <= 0x42F))
        return static_cast<char16_t>(c + 0x20);
    if (c >= 0x400 && c <= 0x40F)
        return static_cast<char16_t>(c + 0x50);
    if (c == 0x178)
        return 0xFF;
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 &&
        c != 0x17F) {
        // Latin Extended-A pairs upper and lower case as even/odd neighbours, shifted by one
        // between U+0139 and U+0148 and from U+0179 on.
        const bool oddUpper = (c >= 0x139 && c <= 0x148) || c >= 0x179;
        // For example 0x100 (even, below 0x139) becomes 0x101, and 0x139 (odd, in the shifted
        // range) becomes 0x13A; the lower-case partner is returned as it is.
        if (oddUpper ? (c % 2 == 1) : (c % 2 == 0))
            return static_cast<char16_t>(c + 1);
    }
    return c;
}

bool PairMatches(const std::string& first, const std::string& repeat) {
    return !first.empty() && !repeat.empty() && SamePasswordIgnoringCase(first, repeat);
}

// A ticked pair with both fields empty is no problem, and the request then gets an empty password.
// One empty field gives spHalfFilled; two different non-empty fields give spMismatch.
TSecurityProblemKind PairProblem(bool ticked, const std::string& first, const std::string& repeat) {
    if (!ticked || (first.empty() && repeat.empty()) || PairMatches(first, repeat))
        return TSecurityProblemKind::spNone;
    return first.empty() || repeat.empty() ? TSecurityProblemKind::spHalfFilled
                                           : TSecurityProblemKind::spMismatch;
}

// eaNone and ea40Bit both fall to 0, the 40-bit strength.
int StrengthOf(TEncryptAlgorithm algorithm) {
    switch (algorithm) {
    case TEncryptAlgorithm::ea128RC4:
        return 1;
    case TEncryptAlgorithm::ea128AES:
        return 2;
    case TEncryptAlgorithm::ea256AES:
        return 4;
    default:
        return 0;
    }
}

} // namespace

// Any value other than 1, 2 or 4 gives 40-bit.
pdflib::TPDFEncryptStrength FacadeStrength(int strength) {
    using S = pdflib::TPDFEncryptStrength;
    switch (strength) {
    case 1:
        return S::pes128RC4;
    case 2:
        return S::pes128AES;
    case 4:
        return S::pes256AESAcroX;
    default:
        return S::pes40bit;
    }
}

bool SamePasswordIgnoringCase(std::string_view a, std::string_view b) {
    // Compared as UTF-16 units, so the lengths must match unit for unit, and a character outside
    // the folded ranges must be identical.
    const std::u16string x = Utf8ToUtf16(a);
    const std::u16string y = Utf8ToUtf16(b);
    if (x.size() != y.size())
        return false;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (FoldCase(x[i]) != FoldCase(y[i]))
            return false;
    return true;
}

const char* EncryptionStrengthName(int strength) {
    switch (strength) {
    case 1:
        return "128-bit RC4";
    case 2:
        return "128-bit AES";
    case 4:
        return "256-bit AES";
    default:
        return "40-bit RC4";
    }
}

TSecurityProblem FindSecurityProblem(const TSecuritySettings& s) {
    if (!s.enabled)
        return {};
    // The open pair is checked before the edit pair, and only the first problem is returned.
    if (auto kind = PairProblem(s.requireOpenPassword, s.openPassword, s.openPasswordRepeat);
        kind != TSecurityProblemKind::spNone)
        return {kind, true, 0};
    if (auto kind = PairProblem(s.requirePermissionPassword, s.permissionPassword,
                                s.permissionPasswordRepeat);
        kind != TSecurityProblemKind::spNone)
        return {kind, false, 0};
    // A password the strength would change is refused, never written as something else.
    if (const auto request = SecurityRequestOf(s)) {
        const auto strength = FacadeStrength(request->strength);
        // The user (open) password is tested before the owner (edit) one. The strength is returned
        // so the message can name it.
        if (!pdflib::TPDFLibrary::CanEncodePassword(request->user, strength))
            return {TSecurityProblemKind::spUnencodable, true, request->strength};
        if (!pdflib::TPDFLibrary::CanEncodePassword(request->owner, strength))
            return {TSecurityProblemKind::spUnencodable, false, request->strength};
    }
    return {};
}

std::string CheckSecuritySettings(const TSecuritySettings& s) {
    const TSecurityProblem p = FindSecurityProblem(s);
    const std::string caption =
        p.openPair ? "Need password to open document" : "Need password to edit document";
    switch (p.kind) {
    case TSecurityProblemKind::spNone:
        return {};
    case TSecurityProblemKind::spHalfFilled:
        return "Password encryption: \"" + caption +
               "\" is ticked, but only one of the password and its repeat is filled in.";
    case TSecurityProblemKind::spMismatch:
        return "Password encryption: \"" + caption +
               "\" is ticked, but the password and its repeat do not match.";
    // Leaves the switch so the longer message below can name the strength.
    case TSecurityProblemKind::spUnencodable:
        break;
    }
    return "Password encryption: the password of \"" + caption + "\" has characters that " +
           EncryptionStrengthName(p.strength) +
           " cannot keep (it takes Western European letters only); 256-bit AES takes any "
           "Unicode password.";
}

std::optional<TSecurityRequest> SecurityRequestOf(const TSecuritySettings& s) {
    if (!s.enabled)
        return std::nullopt;
    TSecurityRequest r;
    // A pair that is unticked, empty or mismatched leaves its password empty.
    if (s.requireOpenPassword && PairMatches(s.openPassword, s.openPasswordRepeat))
        r.user = Utf8ToUtf16(s.openPassword);
    if (s.requirePermissionPassword &&
        PairMatches(s.permissionPassword, s.permissionPasswordRepeat))
        r.owner = Utf8ToUtf16(s.permissionPassword);
    r.canPrint = s.enablePrint;
    r.canCopy = s.enableCopy;
    r.strength = StrengthOf(s.algorithm);
    return r;
}

} // namespace zembrask::conversion

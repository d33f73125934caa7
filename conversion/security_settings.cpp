#include "conversion/security_settings.h"

#include "conversion/utf8.h"
#include "pdflib/pdf_library.h"

namespace zembrask::conversion {
namespace {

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
        if (oddUpper ? (c % 2 == 1) : (c % 2 == 0))
            return static_cast<char16_t>(c + 1);
    }
    return c;
}

bool PairMatches(const std::string& first, const std::string& repeat) {
    return !first.empty() && !repeat.empty() && SamePasswordIgnoringCase(first, repeat);
}

std::string PairProblem(bool ticked, const std::string& first, const std::string& repeat,
                        const char* caption) {
    if (!ticked || (first.empty() && repeat.empty()) || PairMatches(first, repeat))
        return {};
    const std::string what = first.empty() || repeat.empty()
                                 ? "only one of the password and its repeat is filled in"
                                 : "the password and its repeat do not match";
    return std::string("Password encryption: \"") + caption + "\" is ticked, but " + what + ".";
}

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

const char* StrengthName(int strength) {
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

std::string EncodingProblem(const std::u16string& password, int strength, const char* caption) {
    if (pdflib::TPDFLibrary::CanEncodePassword(password, FacadeStrength(strength)))
        return {};
    return std::string("Password encryption: the password of \"") + caption +
           "\" has characters that " + StrengthName(strength) +
           " cannot keep (it takes Western European letters only); 256-bit AES takes any "
           "Unicode password.";
}

} // namespace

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
    const std::u16string x = Utf8ToUtf16(a);
    const std::u16string y = Utf8ToUtf16(b);
    if (x.size() != y.size())
        return false;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (FoldCase(x[i]) != FoldCase(y[i]))
            return false;
    return true;
}

std::string CheckSecuritySettings(const TSecuritySettings& s) {
    if (!s.enabled)
        return {};
    std::string problem = PairProblem(s.requireOpenPassword, s.openPassword, s.openPasswordRepeat,
                                      "Need password to open document");
    if (problem.empty())
        problem = PairProblem(s.requirePermissionPassword, s.permissionPassword,
                              s.permissionPasswordRepeat, "Need password to edit document");
    // A password the strength would change is refused, never written as something else.
    if (const auto request = SecurityRequestOf(s); problem.empty() && request) {
        problem =
            EncodingProblem(request->user, request->strength, "Need password to open document");
        if (problem.empty())
            problem = EncodingProblem(request->owner, request->strength,
                                      "Need password to edit document");
    }
    return problem;
}

std::optional<TSecurityRequest> SecurityRequestOf(const TSecuritySettings& s) {
    if (!s.enabled)
        return std::nullopt;
    TSecurityRequest r;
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

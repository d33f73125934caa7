// Document information entries by number, with the date normalisation of GetInformation.
#include "pdfengine/orven_pdf.h"

namespace zembrask::pdf {

namespace {

// Keys 1 to 8 index the table directly, because slot 0 is null. Any other key gives null,
// including 0 and 9, which SetInformation handles before reaching here.
const char* InfoKey(int key) {
    static const char* const kKeys[] = {nullptr,    "Author",       "Title",
                                        "Subject",  "Keywords",     "Creator",
                                        "Producer", "CreationDate", "ModDate"};
    return key >= 1 && key <= 8 ? kKeys[key] : nullptr;
}

// Only "1.0" to "1.7" pass; "1.10", "2.0" or "1.8" do not.
bool IsVersionText(std::u16string_view v) {
    return v.size() == 3 && v[0] == u'1' && v[1] == u'.' && v[2] >= u'0' && v[2] <= u'7';
}

} // namespace

int TOrvenPDF::SetInformation(int key, std::u16string_view value) {
    FLastErrorCode = 0;
    if (key < 0 || key > 9) {
        FLastErrorCode = 202;
        return 0;
    }
    try {
        if (key == 0) {
            // A version outside that range is not stored, so the readback at the end returns 0.
            if (IsVersionText(value))
                FSelDoc->FVersion = std::string(value.begin(), value.end());
        } else if (key == 9) {
            // Key 9 returns before the readback, because GetInformation has no entry for it.
            FSelDoc->SetInfo("dc:subject", value);
            return 1;
        } else {
            FSelDoc->SetInfo(InfoKey(key), value);
            if (key == 8)
                FSelDoc->FUserModDate = true;
        }
        // Success means the value reads back unchanged. Dates are completed when read, so storing
        // "D:2024" returns 0 even though it was stored.
        return GetInformation(key) == value ? 1 : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

std::u16string TOrvenPDF::GetInformation(int key) {
    FLastErrorCode = 0;
    if (key == 0)
        return std::u16string(FSelDoc->FVersion.begin(), FSelDoc->FVersion.end());
    const char* name = InfoKey(key);
    if (!name)
        return {};
    std::u16string text = FSelDoc->GetInfo(name);
    if (key != 7 && key != 8)
        return text;
    // The completion is padded from its tail so that the result is always 23 characters. For
    // example, "D:202403" (8 characters) gets the last 15, giving "D:20240301000000-00'00'".
    if (text.substr(0, 2) != u"D:")
        text.insert(0, u"D:");
    static const std::u16string kCompletion = u"0101000000-00'00'";
    if (text.size() >= 6 && text.size() <= 22)
        text += kCompletion.substr(kCompletion.size() - (23 - text.size()));
    // Shorter dates such as "D:202" fail here with 999. So does an empty stored date, which
    // becomes just "D:".
    if (text.size() != 23) {
        FLastErrorCode = 999;
        return {};
    }
    return text;
}

} // namespace zembrask::pdf

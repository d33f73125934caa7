// The facade's fonts and text, the default font and its background registration.
#include "pdfengine/orven_pdf.h"
#include "pdflib/pdf_library.h"
#include "platform/unicode_text.h"

#include <chrono>
#include <cstdlib>

namespace zembrask::pdflib {

namespace {

// Both ends are inclusive, because the filling loop in CJKFontThread runs while c <= Last.
struct TCodeRange {
    char32_t First, Last;
};

// The blocks a default font registered for Chinese, Japanese and Korean text covers.
constexpr TCodeRange kCJKRanges[] = {
    {0x4E00, 0x9FA5}, {0x3400, 0x4DB5}, {0x20000, 0x2A6D6}, {0xFF00, 0xFFEF}, {0xFE10, 0xFE1F},
    {0x3000, 0x303F}, {0x0030, 0x0039}, {0x0061, 0x007A},   {0x0041, 0x005A}, {0x20A0, 0x20CF},
    {0x2200, 0x22FF}, {0x2300, 0x23FF}, {0x2000, 0x206F},   {0x3040, 0x309F}, {0x30A0, 0x30FF},
    {0x31F0, 0x31FF}, {0xAC00, 0xD7AF}, {0x1100, 0x11FF},   {0x3130, 0x318F}};

// The time the destructor waits for the registration thread to report it is done before joining it
// anyway.
constexpr auto kDestroyWait = std::chrono::milliseconds(5000);

// Returns the first non-empty value among LC_ALL, LC_MESSAGES and LANG, in that order. It returns
// an empty string when none is set, and IsCJKLocale then receives that empty string.
std::string SystemLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v)
            return v;
    return {};
}

} // namespace

// The cancel flag is raised first so the thread stops at its next range boundary instead of
// building the whole character list. The wait then ends early once that flag takes effect.
TPDFLibrary::~TPDFLibrary() {
    CancelRegisterCJKFont();
    if (FCJKThread.joinable()) {
        std::unique_lock lock(FCJKMutex);
        // With the predicate, the wait returns at once if the thread has already finished, and it
        // also ignores spurious wake-ups.
        FCJKFinished.wait_for(lock, kDestroyWait, [this] { return FCJKThreadDone; });
        // The mutex must be released before joining, because the thread's last step takes the same
        // mutex to set FCJKThreadDone. Joining while holding it would deadlock.
        lock.unlock();
        // The thread uses the engine freed next: it is waited for to its end even past the
        // five seconds, as leaving it running would have it write into freed memory.
        FCJKThread.join();
    }
}

std::int32_t TPDFLibrary::AddTrueTypeFont(const TFontDescription& font, std::int32_t embed) {
    // This builds the engine's name string without the subset form; embed is passed through
    // unchanged.
    return FPDFLib->AddTrueTypeFont(FontNameString(font, false), embed);
}

std::int32_t TPDFLibrary::AddTrueTypeSubsettedFont(const TFontDescription& font,
                                                   std::u16string_view subsetChars) {
    // This builds the subset form of the name string; the engine's last argument is fixed at 0.
    return FPDFLib->AddTrueTypeSubsettedFont(FontNameString(font, true), subsetChars, 0);
}

std::int32_t TPDFLibrary::AddTrueTypeSubsettedFont(std::u16string_view fontName,
                                                   std::u16string_view subsetChars) {
    return FPDFLib->AddTrueTypeSubsettedFont(fontName, subsetChars, 0);
}

std::int32_t TPDFLibrary::AddStandardFont(std::int32_t standardFontId) {
    return FPDFLib->AddStandardFont(standardFontId);
}

std::int32_t TPDFLibrary::AddCJKFont(std::int32_t cjkFontID) {
    return FPDFLib->AddCJKFont(cjkFontID);
}

std::int32_t TPDFLibrary::AddTruetypeFontFromFile(const std::filesystem::path& filename) {
    return FPDFLib->AddTrueTypeFontFromFile(filename);
}

std::int32_t TPDFLibrary::SelectFont(std::int32_t fontId) {
    return FPDFLib->SelectFont(fontId);
}

std::int32_t TPDFLibrary::GetFontId(std::int32_t index) {
    return FPDFLib->GetFontID(index);
}

std::int32_t TPDFLibrary::GetFontCount() {
    return FPDFLib->FontCount();
}

std::int32_t TPDFLibrary::SetFontEncoding(TPDFTextEncoding encoding) {
    return FPDFLib->SetFontEncoding(static_cast<int>(encoding));
}

std::int32_t TPDFLibrary::SetTextSize(double textSize) {
    return FPDFLib->SetTextSize(textSize);
}

std::int32_t TPDFLibrary::SetTextUnderline(TPDFTextUnderline underline) {
    return FPDFLib->SetTextUnderline(static_cast<int>(underline));
}

std::int32_t TPDFLibrary::SetTextColor(std::uint32_t textColor) {
    // The window-system colour becomes 0..255 components, then 0..1 for the engine. For example,
    // 0x000080FF gives red 255, green 128 and blue 0, which become 1.0, about 0.502 and 0.0.
    const TRGB rgb = ResolveColor(textColor);
    return FPDFLib->SetTextColor(rgb.Red / 255.0, rgb.Green / 255.0, rgb.Blue / 255.0);
}

std::int32_t TPDFLibrary::DrawText(double xPos, double yPos, std::u16string_view text) {
    return FPDFLib->DrawText(xPos, yPos, text);
}

double TPDFLibrary::TextWidth(std::u16string_view text) {
    return FPDFLib->GetTextWidth(text);
}

std::int32_t TPDFLibrary::DrawRotatedText(double xPos, double yPos, double angle,
                                          std::u16string_view text) {
    return FPDFLib->DrawRotatedText(xPos, yPos, angle, text);
}

std::int32_t TPDFLibrary::DefaultFontID() const {
    // The lock is needed because the registration thread writes FDefaultFontID through
    // NotifyRegisterThread.
    std::lock_guard lock(FCJKMutex);
    return FDefaultFontID;
}

bool TPDFLibrary::CJKFontEnabled() const {
    std::lock_guard lock(FCJKMutex);
    return FCJKFontEnabled;
}

void TPDFLibrary::SetCJKFontEnabled(bool enabled) {
    std::lock_guard lock(FCJKMutex);
    FCJKFontEnabled = enabled;
}

// Under a CJK locale, the work is handed to the background thread and the call returns at once.
// Otherwise the default font is added embedded (1), synchronously. FDefaultFontValid is set only
// for a positive ID, and an empty default name leaves everything unchanged.
void TPDFLibrary::RegisterDefaultFont() {
    if (IsCJKLocale(SystemLocale())) {
        ThreadRegisterCJKFont();
        return;
    }
    ChooseDefaultFont();
    if (FDefaultFontName.empty())
        return;
    // The engine call runs outside the lock; only the result is stored under it.
    const std::int32_t id = FPDFLib->AddTrueTypeFont(FDefaultFontName, 1);
    std::lock_guard lock(FCJKMutex);
    FDefaultFontID = id;
    if (id > 0)
        FDefaultFontValid = true;
}

// Returns false while an earlier registration has not yet called NotifyRegisterThread, since
// FCJKThreadHandle is cleared only there. Otherwise it starts a new thread and returns true.
bool TPDFLibrary::ThreadRegisterCJKFont() {
    ChooseDefaultFont(); // before the thread reads it
    std::unique_lock lock(FCJKMutex);
    if (FCJKThreadHandle)
        return false;
    if (FCJKThread.joinable()) { // an earlier registration that has notified
        // The lock is released around the join so the finishing thread can take the mutex in its
        // last step.
        lock.unlock();
        FCJKThread.join();
        lock.lock();
    }
    // All flags are reset under the lock before the thread exists, so it never sees values left
    // from the previous run. FCJKFontEnabled stays false until a success is reported.
    FCJKCancelFlag = false;
    FCJKFontEnabled = false;
    FCJKThreadHandle = true;
    FCJKThreadDone = false;
    FCJKThread = std::thread([this] { CJKFontThread(); });
    return true;
}

// Builds one UTF-16 string holding every code point of every range. The cancel flag is checked
// only after each whole range, so a cancel during 0x20000..0x2A6D6 still finishes that block.
// finish() runs on every exit path so that waiters wake.
void TPDFLibrary::CJKFontThread() {
    auto finish = [this] {
        std::lock_guard lock(FCJKMutex);
        FCJKThreadDone = true;
        FCJKFinished.notify_all();
    };
    std::u16string text;
    for (const auto& range : kCJKRanges) {
        for (char32_t c = range.First; c <= range.Last; ++c)
            platform::AppendUtf16(text, c);
        if (FCJKCancelFlag) {
            finish();
            return;
        }
    }
    // Without a valid default font nothing is reported, so FCJKFontEnabled stays false and
    // FCJKThreadHandle stays set.
    if (FDefaultFontValid) {
        const std::int32_t fontID =
            FDefaultDocumentID < 1 ? 0 : AddTrueTypeSubsettedFont(FDefaultFont, text);
        NotifyRegisterThread(fontID < 1 ? TExecuteStatus::esFailed : TExecuteStatus::esSuccess,
                             fontID);
    }
    finish();
}

// Only esFailed and esSuccess change the enabled flag and the font ID. Any status clears
// FCJKThreadHandle, which lets ThreadRegisterCJKFont start again.
void TPDFLibrary::NotifyRegisterThread(TExecuteStatus status, std::int32_t fontID) {
    std::lock_guard lock(FCJKMutex);
    if (status == TExecuteStatus::esFailed || status == TExecuteStatus::esSuccess) {
        FCJKFontEnabled = status == TExecuteStatus::esSuccess;
        FDefaultFontID = fontID;
    }
    FCJKThreadHandle = false;
}

void TPDFLibrary::CancelRegisterCJKFont() {
    // This only sets the flag; it neither locks nor waits. The thread reads the flag between
    // ranges.
    FCJKCancelFlag = true;
}

void TPDFLibrary::WaitThreadRegisterCJKFont() {
    // Blocks until the finish step of the thread started last has run; ThreadRegisterCJKFont
    // resets FCJKThreadDone to false at each start.
    std::unique_lock lock(FCJKMutex);
    FCJKFinished.wait(lock, [this] { return FCJKThreadDone; });
}

} // namespace zembrask::pdflib

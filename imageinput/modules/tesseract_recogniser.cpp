// The text recognition module over Tesseract's LSTM engine. Recognition runs on the grey
// pixels the program hands in; Tesseract binarises them itself.
#include "imageinput/text_recognition.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <leptonica/allheaders.h>
#include <memory>
#include <system_error>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

namespace zembrask::image {
namespace fs = std::filesystem;

// This is the handle that open returns. text is set up for the requested languages. orientation
// uses the osd data from the same dataPath and is only made when UprightTurns first needs it.
struct TRecogniser {
    std::string dataPath;
    tesseract::TessBaseAPI text;
    std::unique_ptr<tesseract::TessBaseAPI> orientation; // made when first asked
};

namespace {

// Where the language data is: TESSDATA_PREFIX as Tesseract reads it, else Debian's folders.
fs::path DataFolder() {
    // Candidates are tried in order. The first one that holds eng or osd data wins, then the first
    // one that exists at all, and otherwise the path is empty. Filesystem errors go into ec and
    // count as "not there".
    std::error_code ec;
    std::vector<fs::path> candidates;
    if (const char* prefix = std::getenv("TESSDATA_PREFIX"); prefix && *prefix) {
        candidates.emplace_back(prefix);
        candidates.emplace_back(fs::path(prefix) / "tessdata");
    }
    for (const char* folder : {"/usr/share/tesseract-ocr/5/tessdata",
                               "/usr/share/tesseract-ocr/4.00/tessdata", "/usr/share/tessdata"})
        candidates.emplace_back(folder);
    for (const fs::path& folder : candidates)
        if (fs::is_regular_file(folder / "eng.traineddata", ec) ||
            fs::is_regular_file(folder / "osd.traineddata", ec))
            return folder;
    for (const fs::path& folder : candidates)
        if (fs::is_directory(folder, ec))
            return folder;
    return {};
}

// Lists the stems of the .traineddata files, leaving out osd and equ, sorted. The list is empty
// when no folder is found or it cannot be read.
std::vector<std::string> Languages() {
    std::vector<std::string> codes;
    std::error_code ec;
    const fs::path folder = DataFolder();
    if (folder.empty())
        return codes;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const fs::path& p = entry.path();
        if (p.extension() != ".traineddata")
            continue;
        std::string code = p.stem().string();
        if (code != "osd" && code != "equ")
            codes.push_back(std::move(code));
    }
    std::sort(codes.begin(), codes.end());
    return codes;
}

bool HasOrientationData() {
    std::error_code ec;
    const fs::path folder = DataFolder();
    return !folder.empty() && fs::is_regular_file(folder / "osd.traineddata", ec);
}

struct TPixDeleter {
    void operator()(Pix* pix) const { pixDestroy(&pix); }
};
using TPix = std::unique_ptr<Pix, TPixDeleter>;

// Copies the grey rows into an 8-bit Pix. Source rows are stepped by rowBytes, which may include
// padding. Callers first check PageFits, so every read stays within pixels.
TPix MakePix(const TGreyPage& page) {
    TPix pix(pixCreate(page.width, page.height, 8));
    if (!pix)
        return nullptr;
    pixSetResolution(pix.get(), page.dpi, page.dpi);
    for (int y = 0; y < page.height; ++y) {
        const std::uint8_t* row = page.pixels.data() + std::size_t(y) * page.rowBytes;
        l_uint32* line = pixGetData(pix.get()) + std::size_t(y) * pixGetWpl(pix.get());
        for (int x = 0; x < page.width; ++x)
            SET_DATA_BYTE(line, x, row[x]);
    }
    return pix;
}

// Checks that every row read lies inside pixels, e.g. width 100, rowBytes 104 and height 10 need
// at least 1040 bytes.
bool PageFits(const TGreyPage& page) {
    return page.width > 0 && page.height > 0 && page.rowBytes >= std::size_t(page.width) &&
           page.pixels.size() >= page.rowBytes * std::size_t(page.height);
}

// On success the caller owns the returned pointer and must hand it to Close. On failure, why is
// set and the unique_ptr deletes the partly built recogniser.
TRecogniser* Open(const std::string& languages, std::string& why) {
    auto r = std::make_unique<TRecogniser>();
    r->dataPath = DataFolder().string();
    if (r->text.Init(r->dataPath.c_str(), languages.c_str(), tesseract::OEM_LSTM_ONLY) != 0) {
        why = "Tesseract could not load the language data \"" + languages + "\" from " +
              (r->dataPath.empty() ? std::string("its data folder") : r->dataPath);
        return nullptr;
    }
    r->text.SetPageSegMode(tesseract::PSM_AUTO);
    // Tesseract's progress notes would reach the user's terminal.
    r->text.SetVariable("debug_file", "/dev/null");
    return r.release();
}

// Taking ownership deletes r when this function returns. A null r is accepted.
void Close(TRecogniser* r) {
    std::unique_ptr<TRecogniser> owned(r);
}

// Returns the quarter turns that make the page upright, from 0 to 3, e.g. 90 detected degrees give
// (270 / 90) % 4 = 3 and 0 degrees give 0. It also returns 0 on any failure or when confidence is
// low.
int UprightTurns(TRecogniser* r, const TGreyPage& page) {
    if (!PageFits(page))
        return 0;
    if (!r->orientation) {
        auto api = std::make_unique<tesseract::TessBaseAPI>();
        if (api->Init(r->dataPath.c_str(), "osd", tesseract::OEM_TESSERACT_ONLY) != 0)
            return 0;
        api->SetPageSegMode(tesseract::PSM_OSD_ONLY);
        api->SetVariable("debug_file", "/dev/null");
        // The engine is stored only after Init succeeds, so a failed Init is tried again on the
        // next call.
        r->orientation = std::move(api);
    }
    TPix pix = MakePix(page);
    if (!pix)
        return 0;
    r->orientation->SetImage(pix.get());
    r->orientation->SetSourceResolution(page.dpi);
    int degrees = 0;
    float confidence = 0, scriptConfidence = 0;
    const char* script = nullptr;
    const bool found =
        r->orientation->DetectOrientationScript(&degrees, &confidence, &script, &scriptConfidence);
    // Clear drops the engine's reference to the image before pix is destroyed at the end of the
    // scope.
    r->orientation->Clear();
    // Below this Tesseract's guess on a page of text is no better than chance.
    constexpr float kLeastConfidence = 2.0f;
    if (!found || confidence < kLeastConfidence)
        return 0;
    // The page is turned `degrees` clockwise; turning it on by the rest of a circle undoes it.
    return ((360 - degrees) / 90) % 4;
}

// Below these Leptonica's skew is noise, or too small to matter.
constexpr float kLeastSkewConfidence = 3.0f;
constexpr float kLeastSkewDegrees = 0.1f;

// Thresholds the page at 128 to one bit and asks Leptonica for the skew angle. It returns 0 on any
// failure or when the result falls below either limit.
double SkewDegrees(const TGreyPage& page) {
    if (!PageFits(page))
        return 0;
    TPix grey = MakePix(page);
    TPix binary(grey ? pixConvertTo1(grey.get(), 128) : nullptr);
    float angle = 0, confidence = 0;
    if (!binary || pixFindSkew(binary.get(), &angle, &confidence) != 0 ||
        confidence < kLeastSkewConfidence || std::abs(angle) < kLeastSkewDegrees)
        return 0;
    return angle;
}

// Our rows into a Pix of the same depth (1-bit: Leptonica's 1 is black; 24-bit: BGR).
TPix PixOfRows(std::span<const std::uint8_t> pixels, int width, int height, std::size_t rowBytes,
               int bits) {
    // 24-bit rows go into a 32-bit Pix, because Leptonica keeps RGB in 32-bit words.
    TPix pix(pixCreate(width, height, bits == 24 ? 32 : bits));
    if (!pix)
        return nullptr;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = pixels.data() + std::size_t(y) * rowBytes;
        l_uint32* line = pixGetData(pix.get()) + std::size_t(y) * pixGetWpl(pix.get());
        for (int x = 0; x < width; ++x) {
            if (bits == 1) {
                // Bits run from the most significant first, e.g. x = 10 is bit 5 of byte 1. A
                // clear bit in our rows sets the Pix bit, so black stays black.
                if (((row[x / 8] >> (7 - x % 8)) & 1) == 0)
                    SET_DATA_BIT(line, x);
            } else if (bits == 8) {
                SET_DATA_BYTE(line, x, row[x]);
            } else {
                // Our bytes are in B, G, R order, so they are handed over reversed as red, green,
                // blue.
                composeRGBPixel(row[3 * x + 2], row[3 * x + 1], row[3 * x], line + x);
            }
        }
    }
    return pix;
}

// This undoes PixOfRows. Only width pixels are written in each row, so any padding bytes keep
// their old values.
void RowsOfPix(Pix* pix, std::span<std::uint8_t> pixels, int width, int height,
               std::size_t rowBytes, int bits) {
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = pixels.data() + std::size_t(y) * rowBytes;
        const l_uint32* line = pixGetData(pix) + std::size_t(y) * pixGetWpl(pix);
        for (int x = 0; x < width; ++x) {
            if (bits == 1) {
                const std::uint8_t bit = std::uint8_t(0x80 >> (x % 8));
                // A set Pix bit, which is black, clears our bit, and a clear Pix bit sets it.
                row[x / 8] = GET_DATA_BIT(line, x) ? row[x / 8] & ~bit : row[x / 8] | bit;
            } else if (bits == 8) {
                row[x] = std::uint8_t(GET_DATA_BYTE(line, x));
            } else {
                l_int32 r = 0, g = 0, b = 0;
                extractRGBValues(line[x], &r, &g, &b);
                row[3 * x] = std::uint8_t(b);
                row[3 * x + 1] = std::uint8_t(g);
                row[3 * x + 2] = std::uint8_t(r);
            }
        }
    }
}

// Turns the rows in place, keeping the same size, and returns false when it cannot. Only 1, 8 and
// 24 bits are accepted. The smallest row is, e.g., 2 bytes for width 10 at 1 bit and 30 bytes at
// 24 bits.
bool TurnPixels(std::span<std::uint8_t> pixels, int width, int height, std::size_t rowBytes,
                int bits, double degrees) {
    const std::size_t least =
        bits == 1 ? (std::size_t(width) + 7) / 8 : std::size_t(width) * (bits / 8);
    if ((bits != 1 && bits != 8 && bits != 24) || width <= 0 || height <= 0 || rowBytes < least ||
        pixels.size() < rowBytes * std::size_t(height))
        return false;
    TPix pix = PixOfRows(pixels, width, height, rowBytes, bits);
    if (!pix)
        return false;
    constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
    // Sampling keeps a 1-bit image binary, while area mapping blends grey and colour. Uncovered
    // corners are filled with white, and a width and height of 0 keep the original size.
    TPix turned(pixRotate(pix.get(), float(degrees * kRadiansPerDegree),
                          bits == 1 ? L_ROTATE_SAMPLING : L_ROTATE_AREA_MAP, L_BRING_IN_WHITE, 0,
                          0));
    // The rows are written back into the same buffer, so the turned Pix must have the original
    // size.
    if (!turned || pixGetWidth(turned.get()) != width || pixGetHeight(turned.get()) != height)
        return false;
    // RowsOfPix reads 24-bit rows with extractRGBValues, which needs a 32-bit Pix.
    if (bits == 24 && pixGetDepth(turned.get()) != 32)
        return false;
    RowsOfPix(turned.get(), pixels, width, height, rowBytes, bits);
    return true;
}

// Tesseract calls this while it recognises. data carries the std::function set as cancel_this, and
// the word count passed in is ignored.
bool Cancel(void* data, int) {
    const auto* cancelled = static_cast<const std::function<bool()>*>(data);
    return (*cancelled)();
}

// The baseline is taken at the box's horizontal middle and clamped into the box. E.g. a baseline
// from (0, 100) to (200, 110) with the box spanning 40 to 160 gives middle 100 and baseline 105.
// Without a baseline, the box bottom is used.
TRecognisedWord WordAt(tesseract::ResultIterator& it, const char* text) {
    TRecognisedWord w;
    w.text = text;
    it.BoundingBox(tesseract::RIL_WORD, &w.left, &w.top, &w.right, &w.bottom);
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    w.baseline = w.bottom;
    if (it.Baseline(tesseract::RIL_WORD, &x1, &y1, &x2, &y2)) {
        const int middle = (w.left + w.right) / 2;
        w.baseline = x2 != x1 ? y1 + (y2 - y1) * (middle - x1) / (x2 - x1) : y1;
        w.baseline = std::clamp(w.baseline, w.top, w.bottom);
    }
    return w;
}

// Clears out and checks the page first. It runs Tesseract with the cancel callback, then gathers
// each word with its line number, then the whole text. Every path after SetImage calls Clear.
TRecognitionStatus Recognise(TRecogniser* r, const TGreyPage& page,
                             const std::function<bool()>& cancelled, TRecognisedText& out,
                             std::string& why) {
    out = {};
    if (!PageFits(page)) {
        why = "the image has no pixels to recognise";
        return TRecognitionStatus::rsFailed;
    }
    TPix pix = MakePix(page);
    if (!pix) {
        why = "not enough memory to recognise the text";
        return TRecognitionStatus::rsFailed;
    }
    r->text.SetImage(pix.get());
    r->text.SetSourceResolution(page.dpi);
    tesseract::ETEXT_DESC monitor;
    monitor.cancel = Cancel;
    monitor.cancel_this = const_cast<std::function<bool()>*>(&cancelled);
    const int failed = r->text.Recognize(&monitor);
    // Cancellation is checked before the return code, so a run that was cancelled is reported as
    // cancelled even when it also ended in failure.
    if (cancelled && cancelled()) {
        r->text.Clear();
        return TRecognitionStatus::rsCancelled;
    }
    if (failed != 0) {
        r->text.Clear();
        why = "Tesseract could not recognise the text";
        return TRecognitionStatus::rsFailed;
    }
    std::unique_ptr<tesseract::ResultIterator> it(r->text.GetIterator());
    if (it) {
        int line = -1;
        do {
            if (it->IsAtBeginningOf(tesseract::RIL_TEXTLINE))
                ++line;
            std::unique_ptr<char[]> word(it->GetUTF8Text(tesseract::RIL_WORD));
            if (word && word[0] != 0) {
                out.words.push_back(WordAt(*it, word.get()));
                out.words.back().line = std::max(line, 0);
            }
        } while (it->Next(tesseract::RIL_WORD));
    }
    // The full text is fetched apart from the words and keeps Tesseract's own line and paragraph
    // breaks.
    std::unique_ptr<char[]> all(r->text.GetUTF8Text());
    if (all)
        out.text = all.get();
    r->text.Clear();
    return TRecognitionStatus::rsDone;
}

} // namespace
} // namespace zembrask::image

// This is the exported C entry point. The module table is a function-local static, so the returned
// pointer stays valid for the life of the process.
extern "C" __attribute__((visibility("default"))) const ::zembrask::image::TTextRecognitionModule*
zembrask_text_recognition() {
    using namespace zembrask::image;
    static const TTextRecognitionModule module{.languages = Languages,
                                               .hasOrientationData = HasOrientationData,
                                               .open = Open,
                                               .close = Close,
                                               .uprightTurns = UprightTurns,
                                               .skewDegrees = SkewDegrees,
                                               .turnPixels = TurnPixels,
                                               .recognise = Recognise};
    return &module;
}

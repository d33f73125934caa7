#include "conversion/text_recognition.h"

#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace zembrask::conversion;

// An image of a given full size; records the size the conversion asks for and hands back a
// small blank bitmap, which has no text to recognise.
class SizeRecordingReader : public TImageReaderPort {
public:
    int width = 0, height = 0;
    TPlacedSize asked;

    TImageFileInfo Inspect(const fs::path&) override { return {}; }
    TDecodedImage Load(const fs::path&, int, bool, const TNeededSize& needed) override {
        asked = needed ? needed(width, height) : TPlacedSize{width, height};
        TDecodedImage d;
        d.bitmap.Allocate(64, 64, zembrask::image::pf8g);
        for (auto& b : d.bitmap.Pixels())
            b = 255;
        d.fullWidth = width;
        d.fullHeight = height;
        return d;
    }
};

// The install script puts English and German data in; the messages must send the user to a
// package that exists, and never build one from arbitrary text.
TEST(RecognitionLanguages, RefusalsNameTheLanguageAndThePackage) {
    struct Case {
        const char* languages;
        const char* says;      // empty: accepted
        const char* notSaying; // must not appear
    };
    const Case cases[] = {
        {"eng", "", ""},
        {"eng+deu", "", ""},
        {"eng+xyz", "\"xyz\" is not installed; install the package tesseract-ocr-xyz", "(xyz)"},
        {"chi_sim", "install the package tesseract-ocr-chi-sim", ""},
        {"eng;rm", "\"eng;rm\" is not a text recognition language code", "tesseract-ocr-"},
        {"../../etc/x", "is not a text recognition language code", "tesseract-ocr-"},
        {"eng+", "name an empty language", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.languages);
        const std::string why = CheckRecognitionLanguages(c.languages);
        if (std::string(c.says).empty()) {
            EXPECT_EQ(why, "");
            continue;
        }
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
        if (*c.notSaying) {
            EXPECT_EQ(why.find(c.notSaying), std::string::npos) << why;
        }
    }
}

// Recognition reads an image at about 300 pixels per inch of its printed size, but keeps
// the pixels of one only a little larger: a scan at 300 dpi resampled by a pixel or two is
// blurred enough for Tesseract to misread letters.
TEST(RecognisingReader, ReadsScansNearThreeHundredDpiAtTheirOwnSize) {
    struct Case {
        int width, height;    // the scan of a whole A4 page (the default page)
        int readWidth, slack; // the width asked for, give or take slack pixels
    };
    const Case cases[] = {
        {2480, 3508, 2480, 0}, // 300 dpi, a pixel or two larger than the page at 300 ppi
        {2800, 3960, 2800, 0}, // 340 dpi
        {4960, 7016, 2480, 4}, // 600 dpi
    };
    TConversionSettings settings;
    settings.recognition.enabled = true;
    SizeRecordingReader inner;
    TRecognisingReader reader(inner, settings, false);
    const TNeededSize pageSize = [](int, int) { return TPlacedSize{793, 1122}; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        inner.width = c.width;
        inner.height = c.height;
        const TDecodedImage d = reader.Load("scan.png", -1, false, pageSize);
        EXPECT_NEAR(inner.asked.width, c.readWidth, c.slack);
        EXPECT_TRUE(d.text && d.text->words.empty());
    }
}

} // namespace

#include "conversion/text_recognition.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using zembrask::conversion::CheckRecognitionLanguages;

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

} // namespace

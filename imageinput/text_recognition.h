#pragma once
// What the text recognition module hands the program. Tesseract (with Leptonica and OpenMP)
// is loaded only when a conversion asks for searchable text, from lib/zembrask/ as the codec
// modules are; program and module come from one build, which the sizes below check.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace zembrask::image {

// 8-bit grey pixels, rows top to bottom, 0 black.
struct TGreyPage {
    std::span<const std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    std::size_t rowBytes = 0;
    int dpi = 300;
};

// One word in pixels of the page it was recognised on; baseline is the y of its baseline
// under the word's middle.
struct TRecognisedWord {
    std::string text; // UTF-8
    int left = 0, top = 0, right = 0, bottom = 0;
    int baseline = 0;
    int line = 0; // the words of one text line share it
};

struct TRecognisedText {
    std::vector<TRecognisedWord> words; // in reading order
    std::string text;                   // UTF-8, lines and paragraphs as recognised
};

enum class TRecognitionStatus { rsDone, rsCancelled, rsFailed };

// One recogniser over one set of languages; used by one thread at a time.
struct TRecogniser;

struct TTextRecognitionModule {
    std::size_t moduleSize = sizeof(TTextRecognitionModule);
    std::size_t pageSize = sizeof(TGreyPage);
    std::size_t textSize = sizeof(TRecognisedText);
    // The installed languages (Tesseract codes: "eng", "deu"), sorted; the orientation data
    // ("osd") is not a language.
    std::vector<std::string> (*languages)() = nullptr;
    // Whether the orientation data is installed.
    bool (*hasOrientationData)() = nullptr;
    // languages: codes joined by '+'. Null with why when they cannot be loaded.
    TRecogniser* (*open)(const std::string& languages, std::string& why) = nullptr;
    void (*close)(TRecogniser* recogniser) = nullptr;
    // Clockwise quarter turns (0..3) that bring the page upright; 0 when it cannot tell.
    int (*uprightTurns)(TRecogniser* recogniser, const TGreyPage& page) = nullptr;
    // The angle in degrees (clockwise) that straightens the page's text lines; 0 when they
    // are straight or no skew is found with confidence.
    double (*skewDegrees)(const TGreyPage& page) = nullptr;
    // Turns pixels by degrees clockwise about their centre, in place, bringing in white at the
    // corners. bitsPerPixel 1 (most significant bit first, 0 black), 8 (grey) or 24; false
    // when they cannot be turned.
    bool (*turnPixels)(std::span<std::uint8_t> pixels, int width, int height, std::size_t rowBytes,
                       int bitsPerPixel, double degrees) = nullptr;
    // cancelled is asked while recognising; true stops it within a fraction of a second.
    TRecognitionStatus (*recognise)(TRecogniser* recogniser, const TGreyPage& page,
                                    const std::function<bool()>& cancelled, TRecognisedText& out,
                                    std::string& why) = nullptr;
};

} // namespace zembrask::image

// The one symbol the module exports.
#define ZEMBRASK_TEXT_RECOGNITION_SYMBOL "zembrask_text_recognition"

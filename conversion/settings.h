#pragma once
// Every setting of the wizard as plain data: what a profile stores and what a conversion
// reads. TSettingsModel (settings_model.h) keeps it consistent; a conversion takes a copy.

#include <string>

namespace zembrask::conversion {

// Indexes of the unit lists (page unit and watermark offset unit).
enum class TUnit { unInches = 0, unCentimeters = 1, unMillimeters = 2 };

enum class TOutputMode { omSinglePDF = 0, omMultiPDF = 1 };

// The "When filename exist" list.
enum class TFileExistMode { femOverwrite = 0, femDefaultName = 1, femConfirmation = 2 };

// psmImage: each page the size of its image at the image's resolution (1 x 1 grid only).
enum class TPageSizeMode { psmPredefined = 0, psmCustom = 1, psmImage = 2 };

// orAutomatic: each page turned to suit its (first) image.
enum class TOrientation { orPortrait = 0, orLandscape = 1, orAutomatic = 2 };

// Where an image sits in its cell, row by row as the nine positions are shown.
enum class TCellAlign {
    caTopLeft = 0,
    caTop,
    caTopRight,
    caLeft,
    caCenter,
    caRight,
    caBottomLeft,
    caBottom,
    caBottomRight
};

enum class TCaptionMode { cmNone = 0, cmName = 1, cmStem = 2, cmNumber = 3 };

enum class TPageNumberPlace { pnpCenter = 0, pnpRight = 1 };

// Radio pairs and groups that New Profile leaves with nothing selected.
enum class TWatermarkMode { wmNone = -1, wmText = 0, wmImage = 1 };
// Profile files number these their own way (encrypt_algorithm_codes.h).
enum class TEncryptAlgorithm { eaNone, ea40Bit, ea128AES, ea128RC4, ea256AES };

struct TGeneralSettings {
    TOutputMode outputMode = TOutputMode::omSinglePDF;
    std::string savePath; // UTF-8
    TFileExistMode fileExistMode = TFileExistMode::femOverwrite;
    bool openFolder = true;
    bool addInfo = false;
    std::string title, subject, author, keywords; // UTF-8
    bool bookmarks = false; // an outline item per input file, shown when the document opens
    bool pdfa = false;      // written as PDF/A-2b, which cannot be encrypted

    bool operator==(const TGeneralSettings&) const = default;
};

struct TPageSettings {
    TPageSizeMode sizeMode = TPageSizeMode::psmPredefined;
    int predefinedIndex = 9; // "A4"
    double width = 8.27;     // shown width and height, in `unit`
    double height = 11.69;
    TUnit unit = TUnit::unInches;
    // 72..300; with resolutionForImages 72..1200, the pixels per inch images get of their
    // printed size (else they get 96).
    double resolution = 72;
    bool resolutionForImages = false;
    double scale = 100; // 0..100 percent, used when Auto Fit is off
    TOrientation orientation = TOrientation::orPortrait;
    // The shown size in inches, kept in step with width, height and unit.
    double widthOfInch = 8.27;
    double heightOfInch = 11.69;
    // Inches left free on each side of the page; the grid is laid out inside them.
    double marginTop = 0;
    double marginRight = 0;
    double marginBottom = 0;
    double marginLeft = 0;

    bool operator==(const TPageSettings&) const = default;
};

struct TLayoutSettings {
    int rows = 1;        // 1..10
    int columns = 1;     // 1..10
    int aroundSpace = 0; // 0..100 layout pixels
    bool autoFit = true;
    bool splitFrames = true;
    bool autoRotate = true; // turn JPEG and TIFF images by their orientation tag
    // Images keep their own pixels, scaled into the same rectangle by the drawing matrix.
    bool fullResolution = false;
    // 1..100; 0: 100 with Auto Fit, 90 with a scale.
    int jpegQuality = 0;
    TCellAlign align = TCellAlign::caTopLeft;
    // A line of text under each image, in the watermark's font at captionSize points.
    TCaptionMode caption = TCaptionMode::cmNone;
    int captionSize = 10; // 4..72
    // Empty: no page numbers. {n} is the page's number, {N} the document's page count.
    std::string pageNumbers; // UTF-8
    TPageNumberPlace pageNumbersAt = TPageNumberPlace::pnpCenter;

    bool operator==(const TLayoutSettings&) const = default;
};

// Font style bits of the watermark font.
enum TFontStyleBits { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TWatermarkFont {
    std::string name = "Tahoma";
    int size = 8;  // points
    int color = 0; // window-system colour value (0x00BBGGRR)
    int charset = 1;
    int style = 0; // TFontStyleBits

    bool operator==(const TWatermarkFont&) const = default;
};

struct TWatermarkSettings {
    bool enabled = false;
    TWatermarkMode mode = TWatermarkMode::wmText;
    std::string text; // UTF-8
    TWatermarkFont font;
    std::string imagePath; // UTF-8
    double opacity = 100;  // 0..100
    double rotation = 0;   // -90..90 degrees
    TUnit offsetUnit = TUnit::unInches;
    double offsetLeft = 0; // in offsetUnit
    double offsetTop = 0;
    double offsetLeftOfInch = 0;
    double offsetTopOfInch = 0;

    bool operator==(const TWatermarkSettings&) const = default;
};

struct TSecuritySettings {
    bool enabled = false;
    bool requireOpenPassword = false;
    std::string openPassword, openPasswordRepeat;
    bool requirePermissionPassword = false;
    std::string permissionPassword, permissionPasswordRepeat;
    bool enableCopy = false;
    bool enablePrint = false;
    TEncryptAlgorithm algorithm = TEncryptAlgorithm::ea40Bit;

    bool operator==(const TSecuritySettings&) const = default;
};

// Searchable text recognised on every image; absent from older profiles, so off there.
struct TRecognitionSettings {
    bool enabled = false;
    std::string languages = "eng"; // Tesseract codes joined by '+'
    bool turnUpright = false;      // turn pages by 90, 180 or 270 degrees as their text reads
    bool straighten = false;       // deskew small angles

    bool operator==(const TRecognitionSettings&) const = default;
};

struct TConversionSettings {
    TGeneralSettings general;
    TPageSettings page;
    TLayoutSettings layout;
    TWatermarkSettings watermark;
    TSecuritySettings security;
    TRecognitionSettings recognition;

    bool operator==(const TConversionSettings&) const = default;
};

} // namespace zembrask::conversion

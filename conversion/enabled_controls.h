#pragma once
// Which settings a front end lets the user change, derived from the settings themselves.

#include "conversion/settings.h"

namespace zembrask::conversion {

struct TEnabledControls {
    // General
    bool infoFields = false; // title, subject, author, keywords
    // Page
    bool predefinedList = false;
    bool widthHeight = false;
    bool imagePageSize = false; // one image per page only
    // Layout: rows and columns make no sense when every page is its own document
    bool rowColumnCount = false;
    // Watermark
    bool watermarkModes = false; // the text and image radio buttons
    bool watermarkText = false;  // content and font
    bool watermarkImagePath = false;
    bool watermarkRotation = false;
    bool watermarkCommon = false; // opacity, offset unit, left, top
    // Security
    bool openPasswordCheck = false;
    bool openPasswordFields = false;
    bool permissionPasswordCheck = false;
    bool permissionFields = false; // permission passwords, copying and printing
    bool algorithms = false;
};

TEnabledControls EnabledControls(const TConversionSettings& settings);

} // namespace zembrask::conversion

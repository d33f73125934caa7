#pragma once
// The reading parameters of a reader and what its last read found.

#include "imageinput/image_bitmap.h"
#include "imageinput/image_file_type.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zembrask::image {

class TDecodeMemoryGate;
class TPageCoder;

struct TImageSize {
    int Width = 0;
    int Height = 0;
};

struct TImageParams {
    // Which image of a multi-image file to read (0-based). Setting it also sets the
    // per-format indexes; reading GIF_ImageIndex / TIFF_ImageIndex gives the one read.
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int index) {
        FImageIndex = index;
        GIF_ImageIndex = TIFF_ImageIndex = DCX_ImageIndex = ICO_ImageIndex = CUR_ImageIndex = index;
    }
    int GIF_ImageIndex = 0;
    int TIFF_ImageIndex = 0;
    int DCX_ImageIndex = 0;
    int ICO_ImageIndex = 0;
    int CUR_ImageIndex = 0;

    int Width = 0;
    int Height = 0;
    int OriginalWidth = 0;
    int OriginalHeight = 0;
    int DpiX = kDefaultDpi;
    int DpiY = kDefaultDpi;
    bool DpiFromFile = false; // as TImageBitmap::DpiFromFile
    int BitsPerSample = 8;
    int SamplesPerPixel = 3;
    int ImageCount = 0;
    ImageFileType FileType = ImageFileType::iftUnknown;

    // The GIF frame read: position, logical screen, background, transparency, disposal.
    int GIF_XPos = 0;
    int GIF_YPos = 0;
    int GIF_WinWidth = 0;
    int GIF_WinHeight = 0;
    TPaletteColor GIF_Background;
    bool GIF_FlagTranspColor = false;
    TPaletteColor GIF_TranspColor;
    int GIF_Action = 0;

    bool IsNativePixelFormat = false;
    // Turn the image by its EXIF / TIFF orientation tag (values 1..8; others are ignored).
    bool JPEG_EnableAdjustOrientation = false;
    bool TIFF_EnableAdjustOrientation = false;
    int JPEG_Scale = 8; // the scale of the last JPEG read, in eighths of its size: 8 is full size
    // When set, a JPEG is decoded at the smallest of 1/8, 2/8 ... 7/8 of its size that is no
    // smaller than what this returns for its full size as turned (when none is, at full
    // size). OriginalWidth and OriginalHeight then give the full size as turned.
    std::function<TImageSize(int width, int height)> JPEG_MinimumSize;

    // Images whose decoded size would exceed this many pixels are refused before allocating.
    std::uint64_t MaxPixels = kDefaultMaxPixels;
    // Shared with readers running at the same time; not owned.
    TDecodeMemoryGate* MemoryGate = nullptr;
    // Not owned. When set, the BMP and PNM readers code their rows
    // at full size into it instead of handing out a bitmap (streamed_bitmap.h).
    TPageCoder* FullSizeCoder = nullptr;

    // Of the last read: libjpeg's warnings, and every reader's warnings as short texts
    // (for example "truncated JPEG data") for the conversion to report with the file name.
    int JPEG_WarningTotal = 0;
    int JPEG_WarningCode = 0;
    std::vector<std::string> Warnings;
    // Why the last read failed, short and human-readable; empty after a successful read.
    std::string FailureReason;

private:
    int FImageIndex = 0;
};

} // namespace zembrask::image

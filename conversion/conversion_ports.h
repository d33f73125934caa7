#pragma once
// What the conversion needs from the image input and the PDF facade, as narrow interfaces.
// The production adapters forward to TImageIO and TPDFLibrary; tests put fakes in.

#include "conversion/image_text.h"
#include "conversion/page_geometry.h"
#include "conversion/page_labels.h"
#include "conversion/settings.h"
#include "conversion/watermark.h"
#include "imageinput/ccitt_image.h"
#include "imageinput/image_bitmap.h"
#include "imageinput/streamed_page.h"
#include "platform/replacing_file.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zembrask::conversion {

// A failure that ends a conversion; the message says why, in the user's words.
class TConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Files that hold several images the conversion can split.
// mikFrames: the images of other multi-image formats (animated WebP, HEIF collections,
// DICOM frames), read in order through their reader's sequence.
enum class TMultiImageKind { mikNone, mikGIF, mikTIFF, mikDCX, mikFrames };

struct TImageFileInfo {
    TMultiImageKind kind = TMultiImageKind::mikNone;
    bool looping = false; // GIF with the looping marker
    int frameCount = 1;   // GIF frames, TIFF or DCX pages, or the images of a mikFrames file
};

struct TDecodedImage {
    image::TImageBitmap bitmap;        // transparent areas already on white
    std::vector<std::string> warnings; // e.g. data cut short; the image is still usable
    // The image's own size as turned; the bitmap may be smaller when it was decoded at a
    // reduced scale. 0 means the bitmap's size.
    int fullWidth = 0;
    int fullHeight = 0;
    bool fromJpeg = false; // decoded from a JPEG file
    // The JPEG file's own bytes are placed unchanged instead of the (then empty) bitmap,
    // turned by the EXIF orientation when drawn; fullWidth and fullHeight are as turned.
    bool jpegAsIs = false;
    int orientation = 1;
    // A PNG file's own bytes, whose rows (and palette) a PDF takes as they are; the bitmap
    // still gives the size and resolution.
    std::vector<std::uint8_t> pngAsIs;
    // A TIFF's own fax data placed as it is instead of the (then empty) bitmap, turned by
    // `orientation` when drawn; fullWidth and fullHeight are as turned.
    std::optional<image::TCcittImage> ccittAsIs;
    // A page too large to hold, deflated as it was read, placed instead of the (then empty)
    // bitmap and turned by `orientation` when drawn; fullWidth and fullHeight are as turned.
    std::optional<image::TFlateImage> flateAsIs;
    // The text recognised on it, when recognition was asked for.
    std::optional<TImageText> text;
    int FullWidth() const { return fullWidth > 0 ? fullWidth : bitmap.Width(); }
    int FullHeight() const { return fullHeight > 0 ? fullHeight : bitmap.Height(); }
};

// The least size an image of the given full size (as turned) is needed at; a reader may
// deliver any size between that and the full size. Empty: the full size.
using TNeededSize = std::function<TPlacedSize(int width, int height)>;

class TImageReaderPort {
public:
    virtual ~TImageReaderPort() = default;
    // Format and frame count by content; throws TConversionError when the file cannot be read.
    virtual TImageFileInfo Inspect(const std::filesystem::path& file) = 0;
    // Image `index` of a GIF or TIFF, or (index -1) the file's first image through the general
    // loader; turned by its orientation tag when `autoRotate`. Throws TConversionError.
    virtual TDecodedImage Load(const std::filesystem::path& file, int index, bool autoRotate,
                               const TNeededSize& needed) = 0;
    // Reads that can be ended at once (those run in a decoder process) ask this while they
    // wait, on whichever thread reads; true ends them. Empty: nothing ends them.
    virtual void SetCancelQuery(std::function<bool()> cancelled) { (void)cancelled; }
    // The file's first image to be placed as its JPEG file (jpegAsIs, nothing decoded) or PNG bytes
    // (pngAsIs), when they can go into the PDF unchanged; nothing when Load must be used.
    virtual std::optional<TDecodedImage> LoadAsIs(const std::filesystem::path& file,
                                                  bool autoRotate) {
        (void)file;
        (void)autoRotate;
        return std::nullopt;
    }
    // The file's first image as its own fax data (ccittAsIs), when a PDF takes it as it is.
    virtual std::optional<TDecodedImage> LoadCcittAsIs(const std::filesystem::path& file,
                                                       bool autoRotate) {
        (void)file;
        (void)autoRotate;
        return std::nullopt;
    }
    // The file's first image at its own resolution coded as it is read, never held whole
    // (ccittAsIs for 1-bit pages, flateAsIs for others), when it is large enough to need
    // that and its format is read so; nothing when Load must be used. Throws
    // TConversionError when the file cannot be read.
    virtual std::optional<TDecodedImage> LoadStreamed(const std::filesystem::path& file,
                                                      bool autoRotate) {
        (void)file;
        (void)autoRotate;
        return std::nullopt;
    }
};

class TJpegEncoderPort {
public:
    virtual ~TJpegEncoderPort() = default;
    // Baseline JPEG of the bitmap; throws TConversionError. May be called from several
    // threads at once for different bitmaps.
    virtual std::vector<std::uint8_t> Encode(image::TImageBitmap& bitmap, int quality) = 0;
};

// One PDF document at a time, as the facade offers it.
class TPdfWriterPort {
public:
    virtual ~TPdfWriterPort() = default;
    // Creates and selects a new document; false when it cannot be made.
    virtual bool NewDocument() = 0;
    virtual int PageCount() = 0;
    // Selects page 1 (`reuseFirstPage`) or a new page, sets the top-left origin, the unit and
    // size; false when no page could be made.
    virtual bool SetupPage(bool reuseFirstPage, const TPageSetup& setup,
                           TOrientation orientation) = 0;
    // Gives the selected page, nothing drawn on it yet, another size (same unit and origin).
    virtual void ResizePage(const TPageSetup& setup) { (void)setup; }
    virtual void SetInformation(const std::u16string& title, const std::u16string& subject,
                                const std::u16string& author, const std::u16string& keywords) = 0;
    // Embeds JPEG data unchanged; 0 when the engine rejects it, else an image ID.
    virtual int AddJpegImage(std::span<const std::uint8_t> jpeg) = 0;
    // A JPEG file's bytes unchanged (CMYK inverted only where its Adobe segment says so). They
    // may be read from the file only when saving, which then fails if the file has changed.
    virtual int AddJpegFile(const std::filesystem::path& file);
    // A PNG file's rows as they are; 0 when rejected.
    virtual int AddPngAsIs(std::span<const std::uint8_t> png) {
        (void)png;
        return 0;
    }
    // 1-bit fax data as it is; 0 when rejected.
    virtual int AddCcittImage(const image::TCcittImage& ccitt) {
        (void)ccitt;
        return 0;
    }
    // Rows deflated already, as they are; the data is moved out. 0 when rejected.
    virtual int AddFlateImage(image::TFlateImage& flate) {
        (void)flate;
        return 0;
    }
    // The bitmap's pixels, losslessly; the bitmap may be changed on the way. 0 when rejected
    // or cancelled (SetCancelQuery).
    virtual int AddLosslessImage(image::TImageBitmap& bitmap) {
        (void)bitmap;
        return 0;
    }
    // Asked while a large image is compressed, which stops when it says so. Set while no
    // image is being added.
    virtual void SetCancelQuery(std::function<bool()> cancelled) { (void)cancelled; }
    virtual int ImageWidth(int id) = 0;
    virtual int ImageHeight(int id) = 0;
    // Left, top, width, height in the page unit from the top-left corner.
    virtual void DrawImage(int id, double x, double y, double w, double h) = 0;
    // The same rectangle, the image shown as its EXIF orientation (1..8) says.
    virtual void DrawOrientedImage(int id, double x, double y, double w, double h,
                                   int orientation) {
        (void)orientation;
        DrawImage(id, x, y, w, h);
    }
    // Invisible, selectable text over the image just drawn in that rectangle (left, top,
    // width, height in the page unit from the top-left corner).
    virtual void DrawTextLayer(const TImageText& text, double x, double y, double w, double h) {
        (void)text, (void)x, (void)y, (void)w, (void)h;
    }
    // The family that shows every character of text in the font: its own name, or another
    // installed family that has them (subset: one that can be embedded). Empty when none can.
    virtual std::string FontShowing(const TWatermarkFont& font, std::u16string_view text,
                                    bool subset) {
        (void)text, (void)subset;
        return font.name;
    }
    // Draws the watermark on the selected page, on top of its images; false when it could
    // not be drawn. The picture goes into each document once.
    virtual bool DrawWatermark(const TWatermarkPlan& plan) {
        (void)plan;
        return true;
    }
    // Draws a label on the selected page in the labels' font, which goes into each document
    // once; false when it could not be drawn.
    virtual bool DrawLabel(const TLabelPlan& plan, const TLabel& label) {
        (void)plan, (void)label;
        return true;
    }
    // Selects a page drawn before (from 1), to add to it; false when there is none.
    virtual bool SelectPage(int page) {
        (void)page;
        return false;
    }
    // The document's outline: an item per title, to its page (from 1); false when not made.
    virtual bool SetBookmarks(const std::vector<std::pair<std::u16string, int>>& items) {
        (void)items;
        return true;
    }
    // Security for the settings in force, before saving.
    virtual void ApplySecurity(const TConversionSettings& settings) { (void)settings; }
    // The document is saved as PDF/A-2b; why it cannot be (its colour profiles are missing),
    // or empty.
    virtual std::string MakeArchival() { return {}; }
    // Replaces `file` only with a complete document; the result says why it was not.
    virtual platform::TReplaceResult SaveToFile(const std::filesystem::path& file) = 0;
    // Removes the document NewDocument made; nothing when there is none.
    virtual void RemoveDocument() = 0;
};

} // namespace zembrask::conversion

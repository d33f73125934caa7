#include "conversion/page_images.h"

#include "conversion/bilevel_image.h"
#include "conversion/grey_pixels.h"
#include "conversion/page_per_image.h"
#include "imageinput/image_proc.h"

#include <algorithm>
#include <exception>
#include <future>
#include <optional>
#include <stdexcept>
#include <utility>

namespace zembrask::conversion {

namespace fs = std::filesystem;

namespace {

void CheckCancel(const TPageWork& work) {
    if (work.host.CancelRequested())
        throw TConversionCancelled{};
}

void Push(const TPageWork& work, TPendingQueue& queue, const fs::path& file,
          TDecodedImage decoded) {
    for (const std::string& warning : decoded.warnings)
        work.host.Warning(file, warning);
    // Pixels taller or wider than square are laid out as square ones, so a fax page keeps its
    // proportions; the resample to the placed size does the stretching.
    const TPixelSize full = SquarePixelSize(decoded.FullWidth(), decoded.FullHeight(),
                                            decoded.bitmap.DpiX, decoded.bitmap.DpiY);
    // Read before the bitmap is moved away.
    const int dpi = decoded.bitmap.DpiFromFile ? std::max(decoded.bitmap.DpiX, decoded.bitmap.DpiY)
                                               : kImagePageDpiWhenNone;
    queue.push_back({std::move(decoded.bitmap), file, full.width, full.height, decoded.fromJpeg,
                     decoded.jpegAsIs, decoded.orientation, std::move(decoded.pngAsIs),
                     std::move(decoded.ccittAsIs), std::move(decoded.flateAsIs), dpi,
                     std::move(decoded.text)});
}

// Runs a read of `file`, naming the file in what it throws.
template <typename F>
auto Reading(const fs::path& file, F read) -> decltype(read()) {
    try {
        return read();
    } catch (const TConversionError& e) {
        throw TFileError(file, e.what());
    } catch (const std::bad_alloc&) {
        throw TFileError(file, "not enough memory to read the image");
    }
}

TRowImage ReadRow(const TPageWork& work, int row) {
    const fs::path& file = work.images[std::size_t(row)];
    try {
        return Reading(file, [&] {
            if (work.prefetch)
                return work.prefetch->Take(row);
            const TLayoutSettings& layout = work.settings.layout;
            return ReadRowImage(work.reader, file, layout.splitFrames, layout.autoRotate,
                                work.needed, layout.fullResolution);
        });
    } catch (const TFileError&) {
        // A read cut short by the cancel is no fault of the file.
        CheckCancel(work);
        throw;
    }
}

// A finished page image and where it goes: a JPEG (encoded, or the file's own bytes), or
// with full resolution a bitmap to be stored losslessly; nothing at all for an empty cell.
struct TEncodedImage {
    std::vector<std::uint8_t> jpeg;
    TCellRect cell;
    TPlacedSize placed;
    std::filesystem::path asIs;    // a JPEG file placed as it is
    std::vector<std::uint8_t> png; // tried before the bitmap
    image::TImageBitmap lossless;
    std::optional<image::TCcittImage> ccitt; // 1-bit pixels, drawn into the placed rectangle
    std::optional<image::TFlateImage> flate; // own pixels deflated as read, drawn so too
    int orientation = 1;
    bool Empty() const {
        return jpeg.empty() && lossless.IsEmpty() && asIs.empty() && !ccitt && !flate;
    }
};

// JPEG sources that must be decoded (cut short, or of a kind a PDF cannot carry) stay JPEGs.
constexpr int kFullResolutionJpegQuality = 95;

TEncodedImage KeepFullResolution(const TPageWork& work, TPendingImage& item, TEncodedImage e) {
    if (item.jpegAsIs) {
        e.asIs = item.file;
        e.orientation = item.orientation;
    } else if (item.fromJpeg) {
        const int quality = work.settings.layout.jpegQuality;
        e.jpeg =
            work.encoder.Encode(item.bitmap, quality > 0 ? quality : kFullResolutionJpegQuality);
        item.bitmap.Clear();
    } else {
        if (!IsColourPngOfGrey(item.pngAsIs, item.bitmap))
            e.png = std::move(item.pngAsIs);
        e.lossless = std::move(item.bitmap);
    }
    return e;
}

TEncodedImage ResampleAndEncode(const TPageWork& work, TPendingImage& item, const TCellRect& cell) {
    image::TImageBitmap& bitmap = item.bitmap;
    // The layout goes by the image's own size, however it was decoded.
    TPlacedSize size = FitImage(item.fullWidth, item.fullHeight, cell, work.settings.layout.autoFit,
                                work.settings.page.scale);
    TEncodedImage e;
    e.cell = cell;
    e.placed = size;
    if (size.Empty())
        return e;
    try {
        if ((e.ccitt = BilevelAsCcitt(item.ccittAsIs, bitmap))) {
            e.orientation = item.orientation;
            return e;
        }
        if ((e.flate = std::exchange(item.flateAsIs, std::nullopt))) {
            e.orientation = item.orientation;
            return e;
        }
        if (work.settings.layout.fullResolution)
            return KeepFullResolution(work, item, std::move(e));
        const TPlacedSize pixels =
            EncodedSize(size, item.fullWidth, item.fullHeight, work.settings);
        image::TImageProc proc(&bitmap);
        proc.Resample(pixels.width, pixels.height, image::rfFastLinear, false);
        e.jpeg = work.encoder.Encode(bitmap, pixels.jpegQuality);
        bitmap.Clear(); // only the JPEG is needed from here on
        return e;
    } catch (const TConversionError& error) {
        throw TFileError(item.file, error.what());
    } catch (const std::bad_alloc&) {
        throw TFileError(item.file, "not enough memory to resample the image");
    } catch (const std::length_error&) {
        throw TFileError(item.file, "the image is too large to resample");
    }
}

int AddImage(const TPageWork& work, TEncodedImage& placed) {
    if (placed.ccitt)
        return work.pdf.AddCcittImage(*placed.ccitt);
    if (placed.flate)
        return work.pdf.AddFlateImage(*placed.flate);
    if (!placed.asIs.empty())
        return work.pdf.AddJpegFile(placed.asIs);
    if (!placed.png.empty()) {
        if (int id = work.pdf.AddPngAsIs(placed.png))
            return id;
    }
    if (!placed.lossless.IsEmpty())
        return work.pdf.AddLosslessImage(placed.lossless);
    return work.pdf.AddJpegImage(placed.jpeg);
}

void DrawCaption(const TPageWork& work, const TPointF& at, double w, double h, const fs::path& file,
                 std::size_t number) {
    if (!work.labels || !work.labels->captions)
        return;
    const TUnit unit = work.settings.page.unit;
    TLabel label;
    label.text = CaptionText(work.settings.layout.caption, file, number);
    label.x = PixelsToPageUnits(at.x + w / 2, unit);
    // The baseline a line's height below the image, the descenders still inside the cell.
    label.y = PixelsToPageUnits(at.y + h + CaptionHeight(work.settings.layout) * 0.75, unit);
    if (!work.pdf.DrawLabel(*work.labels, label))
        work.host.Warning(file, "the caption could not be drawn");
}

// The rectangle (in the page unit) the image was drawn into, empty when it was left out.
std::optional<TCellRect> DrawPlacedImage(const TPageWork& work, TEncodedImage& placed,
                                         const fs::path& file, std::size_t number) {
    if (placed.Empty()) {
        const TLayoutSettings& layout = work.settings.layout;
        work.host.Warning(file, !layout.autoFit && !(work.settings.page.scale > 0)
                                    ? "a scale of 0 % leaves nothing of the image; left out"
                                    : "no room for the image in its cell; left out");
        return std::nullopt;
    }
    int id = AddImage(work, placed);
    if (id == 0)
        CheckCancel(work); // given up for the cancel, not refused
    const bool ownPixels = work.settings.layout.fullResolution || placed.ccitt || placed.flate;
    placed.ccitt.reset();
    placed.flate.reset();
    placed.jpeg = {};
    placed.png = {};
    placed.lossless.Clear();
    if (id == 0) {
        work.host.Warning(file, "the PDF engine did not accept the image; left out");
        return std::nullopt;
    }
    // The resampled image is drawn at its own pixels; otherwise at the placed size.
    const bool drawnAsEncoded = !work.settings.page.resolutionForImages && !ownPixels;
    const double w = drawnAsEncoded ? work.pdf.ImageWidth(id) : placed.placed.width;
    const double h = drawnAsEncoded ? work.pdf.ImageHeight(id) : placed.placed.height;
    const TPointF at = AlignInCell(placed.cell, w, h, work.settings.layout.align);
    const TUnit unit = work.settings.page.unit;
    const double x = PixelsToPageUnits(at.x, unit), y = PixelsToPageUnits(at.y, unit);
    if (ownPixels) {
        // Own pixels, in the rectangle the resampled image would take.
        work.pdf.DrawOrientedImage(id, x, y, PixelsToPageUnits(w, unit), PixelsToPageUnits(h, unit),
                                   placed.orientation);
    } else {
        work.pdf.DrawImage(id, x, y, PixelsToPageUnits(w, unit), PixelsToPageUnits(h, unit));
    }
    DrawCaption(work, at, w, h, file, number);
    return TCellRect{x, y, PixelsToPageUnits(w, unit), PixelsToPageUnits(h, unit)};
}

void PlaceImage(const TPageWork& work, TEncodedImage& placed, TPendingImage& item,
                std::size_t number) {
    const std::optional<TCellRect> rect = DrawPlacedImage(work, placed, item.file, number);
    if (!rect || !item.text)
        return;
    if (!item.text->words.empty())
        work.pdf.DrawTextLayer(*item.text, rect->x, rect->y, rect->w, rect->h);
    if (work.pageText && !item.text->text.empty()) {
        if (!work.pageText->empty() && work.pageText->back() != '\n')
            *work.pageText += '\n';
        *work.pageText += item.text->text;
    }
}

} // namespace

TNeededSize NeededSizeFor(const TConversionSettings& settings) {
    if (settings.layout.fullResolution)
        return {};
    // A page the size of its image needs all of it.
    if (settings.page.sizeMode == TPageSizeMode::psmImage)
        return {};
    std::vector<TCellRect> cells = LayoutCells(settings.page, settings.layout);
    if (cells.empty())
        return {};
    // Every cell of a page has the same size; a page turned to suit its first image turns
    // the cells of the others too, so they need the larger of both.
    TCellRect cell = cells.front();
    if (settings.page.orientation == TOrientation::orAutomatic) {
        TPageSettings turned = settings.page;
        std::swap(turned.width, turned.height);
        const TCellRect other = LayoutCells(turned, settings.layout).front();
        cell.w = std::max(cell.w, other.w);
        cell.h = std::max(cell.h, other.h);
    }
    return [cell, settings](int width, int height) {
        return EncodedSize(
            FitImage(width, height, cell, settings.layout.autoFit, settings.page.scale), width,
            height, settings);
    };
}

namespace {

// Runs a read; when unreadable images are left out, a failure is reported and gives false.
template <typename F>
bool ReadOrSkip(const TPageWork& work, F read) {
    if (!work.skipped) {
        read();
        return true;
    }
    try {
        read();
        return true;
    } catch (const TFileError& e) {
        work.host.Skipped(e.File(), e.what());
        work.skipped->push_back(e.File());
        return false;
    }
}

} // namespace

void CollectPageImages(const TPageWork& work, TPendingQueue& queue, int firstRow, int rowCount,
                       int& lastRow) {
    const int rows = int(work.images.size());
    int taken = 0;
    for (int row = firstRow; taken < rowCount && row >= 0 && row < rows; ++row) {
        CheckCancel(work);
        const fs::path& file = work.images[std::size_t(row)];
        work.host.ImageProgress(std::size_t(row), std::size_t(rows), file);
        if (work.pageText) // recognising
            work.host.RecognitionProgress(std::size_t(row), std::size_t(rows));
        lastRow = row;
        TRowImage read;
        // A file left out takes no cell: the next one moves up.
        if (!ReadOrSkip(work, [&] { read = ReadRow(work, row); }))
            continue;
        ++taken;
        if (!read.split) {
            // Every general load starts at the file's first image.
            Push(work, queue, file, std::move(*read.image));
            continue;
        }
        for (int k = 0; k < read.info.frameCount; ++k) {
            CheckCancel(work);
            // Frames read before a broken one are kept.
            if (!ReadOrSkip(work, [&] {
                    Push(work, queue, file, Reading(file, [&] {
                             return work.reader.Load(file, k, work.settings.layout.autoRotate,
                                                     work.needed);
                         }));
                }))
                break;
        }
        if (int(queue.size()) > rowCount)
            return;
    }
}

namespace {

// The cells less the captions' lines.
std::vector<TCellRect> ImageCells(const TPageSettings& page, const TLayoutSettings& layout) {
    std::vector<TCellRect> cells = LayoutCells(page, layout);
    if (const double caption = CaptionHeight(layout); caption > 0)
        for (TCellRect& cell : cells)
            cell.h -= caption;
    return cells;
}

TPageSettings PageFor(const TPageWork& work, const TPendingQueue& queue) {
    const TPageSettings& page = work.settings.page;
    if (!PagesFollowImages(page) || queue.empty())
        return page;
    const TPendingImage& first = queue.front();
    TPageSettings p =
        PageForImage(page, work.settings.layout, first.fullWidth, first.fullHeight, first.dpi);
    if (p.width != page.width || p.height != page.height)
        work.pdf.ResizePage(PageSetupFor(p));
    return p;
}

} // namespace

TPageSettings LayoutPageImages(const TPageWork& work, TPendingQueue& queue) {
    const TPageSettings page = PageFor(work, queue);
    std::vector<TCellRect> cells = ImageCells(page, work.settings.layout);
    const std::size_t count = std::min(cells.size(), queue.size());
    std::vector<TEncodedImage> encoded(count);

    // Resampling and encoding may run side by side; the PDF is filled in cell order after.
    const unsigned threads = std::max(1u, std::min<unsigned>(work.threads, unsigned(count)));
    std::exception_ptr failure;
    for (std::size_t start = 0; start < count; start += threads) {
        std::size_t end = std::min(count, start + threads);
        std::vector<std::future<void>> running;
        for (std::size_t i = start + 1; i < end; ++i)
            running.push_back(std::async(std::launch::async, [&, i] {
                encoded[i] = ResampleAndEncode(work, queue[i], cells[i]);
            }));
        try {
            encoded[start] = ResampleAndEncode(work, queue[start], cells[start]);
        } catch (...) {
            failure = std::current_exception();
        }
        for (auto& f : running) {
            try {
                f.get();
            } catch (...) {
                if (!failure)
                    failure = std::current_exception();
            }
        }
        if (failure)
            std::rethrow_exception(failure);
    }

    for (std::size_t i = 0; i < count; ++i)
        PlaceImage(work, encoded[i], queue[i], work.placedBefore + i + 1);
    queue.erase(queue.begin(), queue.begin() + std::ptrdiff_t(count));
    return page;
}

} // namespace zembrask::conversion

#include "conversion/page_images.h"

#include "imageinput/image_proc.h"

#include <algorithm>
#include <exception>
#include <future>
#include <optional>
#include <stdexcept>

namespace zembrask::conversion {

namespace fs = std::filesystem;

namespace {

void CheckCancel(const TPageWork& work) {
    if (work.host.CancelRequested())
        throw TConversionCancelled{};
}

void LoadInto(const TPageWork& work, TPendingQueue& queue, const fs::path& file, int index) {
    TDecodedImage decoded;
    try {
        decoded = work.reader.Load(file, index, work.settings.layout.autoRotate);
    } catch (const TConversionError& e) {
        throw TFileError(file, e.what());
    } catch (const std::bad_alloc&) {
        throw TFileError(file, "not enough memory to read the image");
    }
    for (const std::string& warning : decoded.warnings)
        work.host.Warning(file, warning);
    queue.push_back({std::move(decoded.bitmap), file});
}

TImageFileInfo InspectFile(const TPageWork& work, const fs::path& file) {
    try {
        return work.reader.Inspect(file);
    } catch (const TConversionError& e) {
        throw TFileError(file, e.what());
    }
}

// A finished page image: its JPEG and where it goes, or nothing for an empty cell.
struct TEncodedImage {
    std::vector<std::uint8_t> jpeg;
    TCellRect cell;
};

TEncodedImage ResampleAndEncode(const TPageWork& work, TPendingImage& item, const TCellRect& cell) {
    image::TImageBitmap& bitmap = item.bitmap;
    TPlacedSize size = FitImage(bitmap.Width(), bitmap.Height(), cell, work.settings.layout.autoFit,
                                work.settings.page.scale);
    if (size.Empty())
        return {{}, cell};
    try {
        image::TImageProc proc(&bitmap);
        proc.Resample(size.width, size.height, image::rfFastLinear, false);
        std::vector<std::uint8_t> jpeg = work.encoder.Encode(bitmap, size.jpegQuality);
        bitmap.Clear(); // only the JPEG is needed from here on
        return {std::move(jpeg), cell};
    } catch (const TConversionError& e) {
        throw TFileError(item.file, e.what());
    } catch (const std::bad_alloc&) {
        throw TFileError(item.file, "not enough memory to resample the image");
    } catch (const std::length_error&) {
        throw TFileError(item.file, "the image is too large to resample");
    }
}

void DrawPlacedImage(const TPageWork& work, const TEncodedImage& placed, const fs::path& file) {
    if (placed.jpeg.empty()) {
        work.host.Warning(file, "no room for the image in its cell; left out");
        return;
    }
    int id = work.pdf.AddJpegImage(placed.jpeg);
    if (id == 0) {
        work.host.Warning(file, "the PDF engine did not accept the image; left out");
        return;
    }
    TUnit unit = work.settings.page.unit;
    work.pdf.DrawImage(id, PixelsToPageUnits(placed.cell.x, unit),
                       PixelsToPageUnits(placed.cell.y, unit),
                       PixelsToPageUnits(work.pdf.ImageWidth(id), unit),
                       PixelsToPageUnits(work.pdf.ImageHeight(id), unit));
}

} // namespace

void CollectPageImages(const TPageWork& work, TPendingQueue& queue, int firstRow, int rowCount,
                       int& lastRow) {
    const bool split = work.settings.layout.splitFrames;
    const int rows = int(work.images.size());
    int taken = 0;
    for (int row = firstRow; taken < rowCount && row >= 0 && row < rows; ++row, ++taken) {
        CheckCancel(work);
        const fs::path& file = work.images[std::size_t(row)];
        work.host.ImageProgress(std::size_t(row), std::size_t(rows), file);
        TImageFileInfo info = InspectFile(work, file);
        bool frames =
            split &&
            ((info.kind == TMultiImageKind::mikGIF && info.looping && info.frameCount >= 2) ||
             (info.kind == TMultiImageKind::mikTIFF && info.frameCount > 1));
        if (frames) {
            for (int k = 0; k < info.frameCount; ++k) {
                CheckCancel(work);
                LoadInto(work, queue, file, k);
            }
            if (int(queue.size()) > rowCount) {
                lastRow = row;
                return;
            }
        } else {
            // Every general load starts at the file's first image.
            LoadInto(work, queue, file, -1);
        }
        lastRow = row;
    }
}

void LayoutPageImages(const TPageWork& work, TPendingQueue& queue) {
    std::vector<TCellRect> cells = LayoutCells(work.settings.page, work.settings.layout);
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
        DrawPlacedImage(work, encoded[i], queue[i].file);
    queue.erase(queue.begin(), queue.begin() + std::ptrdiff_t(count));
}

} // namespace zembrask::conversion

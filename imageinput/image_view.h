#pragma once
// A loading container: owns the current bitmap and creates its reader on first use.

#include "imageinput/image_bitmap.h"
#include "imageinput/image_io.h"

#include <memory>

namespace zembrask::image {

class TImageView {
public:
    TImageView() = default;
    TImageView(const TImageView&) = delete;
    TImageView& operator=(const TImageView&) = delete;

    TImageBitmap& Bitmap() { return FBitmap; }
    TImageIO& IO() {
        if (!FIO)
            FIO = std::make_unique<TImageIO>(&FBitmap);
        return *FIO;
    }

private:
    TImageBitmap FBitmap;
    std::unique_ptr<TImageIO> FIO;
};

} // namespace zembrask::image

#include "imageinput/image_reader.h"

namespace zembrask::image {

const TImageReader* FindImageReader(ImageFileType type) {
    static const TImageReader* const kReaders[] = {
        &kTiffReader,
        &kGifReader,
        &kJpegReader,
        &kBmpReader,
        &kPngReader,
        // Own readers of the rarer formats.
        &kPcxReader,
        &kDcxReader,
        &kTgaReader,
        &kPnmReader,
        &kIcoReader,
        &kCurReader,
        &kWbmpReader,
        &kPsdReader,
    };
    for (const TImageReader* reader : kReaders)
        if (reader->FileType == type)
            return reader;
    return nullptr;
}

} // namespace zembrask::image

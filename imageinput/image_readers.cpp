/*
 * Maps a file type to its reader by a linear search over one fixed table of readers. The HD Photo
 * reader is in the table only when ZEMBRASK_HAVE_JXR is defined; without it, that type finds no
 * reader and the lookup returns null.
 */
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
        // over codec libraries
        &kWebpReader,
        &kHeifReader,
        &kAvifReader,
        &kJpeg2000Reader,
        &kJpeg2000CodestreamReader,
        &kCameraRawReader,
        &kJxlReader,
        &kDicomReader,
        &kWmfReader,
        &kEmfReader,
#ifdef ZEMBRASK_HAVE_JXR
        &kHdPhotoReader,
#endif
    };
    // The first reader with a matching type wins, so the table's order decides between any
    // duplicates.
    for (const TImageReader* reader : kReaders)
        if (reader->FileType == type)
            return reader;
    return nullptr;
}

} // namespace zembrask::image

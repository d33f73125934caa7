/*
 * Reads DCX, a file of PCX pages: a little-endian magic number followed by little-endian 32-bit
 * page offsets. PageRanges turns the offsets into byte spans; ReadDcx decodes the page
 * DCX_ImageIndex picks with the PCX decoder and reports the page count, DcxSize measures the first
 * page, and the counting functions report 0 for anything that is not a readable DCX.
 */
#include "codecs/byte_reader.h"
#include "imageinput/image_reader.h"
#include "imageinput/mapped_file.h"
#include "imageinput/pcx_decode.h"
#include "imageinput/reader_support.h"

#include <vector>

namespace zembrask::image {
namespace {

constexpr std::uint32_t kDcxMagic = 0x3ADE68B1;
constexpr int kMaxPages = 1024;

// The byte ranges of the pages, in order; a page ends where the next one starts, or at the
// end of the file. Offsets outside the file or behind the directory end the list.
bool PageRanges(std::span<const std::uint8_t> data,
                std::vector<std::span<const std::uint8_t>>& pages, std::string& reason) {
    codecs::ByteReader in(data);
    std::uint32_t magic = 0;
    if (!in.U32LE(magic) || magic != kDcxMagic) {
        reason = "not a DCX file";
        return false;
    }
    std::vector<std::uint32_t> offsets;
    // At most kMaxPages offsets; the loop also ends when the data runs out before a full offset.
    for (std::uint32_t offset = 0; int(offsets.size()) < kMaxPages && in.U32LE(offset);) {
        // A zero ends the directory; offsets below 8 point into the magic or the first entry, and
        // offsets at or past the end hold no page.
        if (offset == 0 || offset < 8 || offset >= data.size())
            break;
        offsets.push_back(offset);
    }
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        std::size_t end = data.size();
        // When the next offset is not larger, the page runs to the end of the file: offsets 100
        // then 50 in 1000 bytes give pages 100 to 1000 and 50 to 1000.
        if (i + 1 < offsets.size() && offsets[i + 1] > offsets[i])
            end = offsets[i + 1];
        pages.push_back(data.subspan(offsets[i], end - offsets[i]));
    }
    if (pages.empty()) {
        reason = "DCX file holds no page";
        return false;
    }
    return true;
}

TReadResult ReadDcx(std::span<const std::uint8_t> data, TImageBitmap& bitmap,
                    TImageParams& params) {
    std::vector<std::span<const std::uint8_t>> pages;
    std::string reason;
    if (!PageRanges(data, pages, reason))
        return ReadFailed(params, reason);
    const int index = params.DCX_ImageIndex;
    // The index counts from 0 while the message counts from 1: index 2 of two pages reports no
    // page 3.
    if (index < 0 || index >= int(pages.size()))
        return ReadFailed(params, "DCX file has no page " + std::to_string(index + 1));
    TReadResult result = DecodePcxPicture(pages[std::size_t(index)], bitmap, params);
    // Set after decoding, whether or not the page decoded.
    params.ImageCount = int(pages.size());
    return result;
}

bool DcxSize(std::span<const std::uint8_t> data, int& width, int& height) {
    std::vector<std::span<const std::uint8_t>> pages;
    std::string reason;
    // front() always has a page here, since PageRanges succeeds only with at least one.
    return PageRanges(data, pages, reason) && PcxPictureSize(pages.front(), width, height);
}

} // namespace

int CountDcxPages(std::span<const std::uint8_t> data) {
    std::vector<std::span<const std::uint8_t>> pages;
    std::string reason;
    return PageRanges(data, pages, reason) ? int(pages.size()) : 0;
}

int CountDCXPages(const std::filesystem::path& fileName) {
    const TMappedFile file(fileName);
    // A file that cannot be opened counts 0, the same as one that is not DCX.
    return file.IsOpen() ? CountDcxPages(file.bytes()) : 0;
}

const TImageReader kDcxReader{ImageFileType::iftDCX, ReadDcx, DcxSize};

} // namespace zembrask::image

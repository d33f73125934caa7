// DICOM through GDCM: gray images through the window the file names (else their full range),
// RGB and YBR colour, palette colour; every frame one image, for the splitter.
#include "imageinput/codec_module.h"
#include "imageinput/image_reader.h"
#include "imageinput/library_pixels.h"

#include <algorithm>
#include <cstdlib>
#include <gdcmImageApplyLookupTable.h>
#include <gdcmImageReader.h>
#include <gdcmTrace.h>
#include <istream>
#include <memory>
#include <optional>
#include <streambuf>
#include <string_view>
#include <vector>

namespace zembrask::image {
namespace {

// The file's bytes as the stream GDCM reads, without a copy.
class SpanStreamBuf final : public std::streambuf {
public:
    explicit SpanStreamBuf(std::span<const std::uint8_t> data) {
        char* begin = const_cast<char*>(reinterpret_cast<const char*>(data.data()));
        setg(begin, begin, begin + data.size());
    }

protected:
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override {
        const off_type base = dir == std::ios_base::beg   ? 0
                              : dir == std::ios_base::cur ? gptr() - eback()
                                                          : egptr() - eback();
        return seekpos(pos_type(base + off), std::ios_base::in);
    }
    pos_type seekpos(pos_type pos, std::ios_base::openmode) override {
        if (pos < 0 || pos > egptr() - eback())
            return pos_type(off_type(-1));
        setg(eback(), eback() + off_type(pos), egptr());
        return pos;
    }
};

// GDCM reports through its own trace output; a reader says why it failed instead.
void SilenceOnce() {
    static const bool silenced = [] {
        gdcm::Trace::SetDebug(false);
        gdcm::Trace::SetWarning(false);
        gdcm::Trace::SetError(false);
        return true;
    }();
    (void)silenced;
}

// The first value of a decimal string element ("40\400" gives 40).
std::optional<double> FirstNumber(const gdcm::DataSet& set, gdcm::Tag tag) {
    if (!set.FindDataElement(tag))
        return std::nullopt;
    const gdcm::ByteValue* value = set.GetDataElement(tag).GetByteValue();
    if (!value || value->GetLength() == 0)
        return std::nullopt;
    const std::string text(value->GetPointer(), value->GetLength());
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    if (end == text.c_str())
        return std::nullopt;
    return number;
}

// The decoded file: every frame's samples in one buffer, as GDCM gives them.
struct DicomPixels {
    unsigned width = 0, height = 0, frames = 0;
    unsigned samples = 1; // per pixel
    unsigned bytes = 1;   // per sample; 0 for one bit, eight to a byte, lowest first
    unsigned bitsStored = 8;
    bool isSigned = false;
    bool planar = false;   // colour planes one after another within a frame
    bool ycc = false;      // YBR colour
    bool inverted = false; // MONOCHROME1: 0 is white
    double slope = 1, intercept = 0;
    std::optional<double> center, windowWidth;
    std::vector<char> buffer;

    std::size_t FrameSamples() const { return std::size_t(width) * height * samples; }
    // Sample i of the whole buffer, rescaled to the modality's values.
    double Value(std::size_t i) const {
        const auto* data = reinterpret_cast<const std::uint8_t*>(buffer.data());
        if (bytes == 0)
            return double((data[i >> 3] >> (i & 7)) & 1);
        std::int64_t v = 0;
        const std::uint8_t* p = data + i * bytes;
        for (unsigned b = bytes; b-- > 0;)
            v = (v << 8) | p[b];
        const unsigned bits = std::min(bitsStored, bytes * 8);
        if (bits < 64)
            v &= (std::int64_t{1} << bits) - 1;
        if (isSigned && bits > 0 && bits < 64 && (v >> (bits - 1)) & 1)
            v -= std::int64_t{1} << bits;
        return double(v) * slope + intercept;
    }
};

// Number of Frames as a positive whole number, else nothing.
bool StatesFrames(const gdcm::DataSet& set, gdcm::Tag tag) {
    if (!set.FindDataElement(tag))
        return false;
    const gdcm::ByteValue* value = set.GetDataElement(tag).GetByteValue();
    if (!value || value->GetLength() == 0 || value->GetLength() > 12)
        return false;
    const std::string text(value->GetPointer(), value->GetLength());
    char* end = nullptr;
    const long frames = std::strtol(text.c_str(), &end, 10);
    const std::string_view rest(end, std::size_t(text.c_str() + text.size() - end));
    return end != text.c_str() && frames > 0 && frames <= INT32_MAX &&
           rest.find_first_not_of(std::string_view(" \0", 2)) == std::string_view::npos;
}

// Values of a multi-valued text element ("0\\5\\10" holds three); 0 when empty or missing.
std::size_t ValueCount(const gdcm::DataSet& set, gdcm::Tag tag) {
    if (!set.FindDataElement(tag))
        return 0;
    const gdcm::ByteValue* value = set.GetDataElement(tag).GetByteValue();
    if (!value || value->GetLength() == 0)
        return 0;
    const char* text = value->GetPointer();
    return 1 + std::size_t(std::count(text, text + value->GetLength(), '\\'));
}

// GDCM reads some attributes unchecked while it sets up the image, and asserts where they are
// missing: the spacing of RT Dose frames takes Number of Frames and two Grid Frame Offsets.
// Before it looks, a missing or malformed Number of Frames becomes one frame, and offsets
// too few to give a spacing are dropped (spacing is never used here).
class CheckedImageReader final : public gdcm::ImageReader {
protected:
    bool ReadImage(const gdcm::MediaStorage& ms) override {
        Prepare();
        return gdcm::ImageReader::ReadImage(ms);
    }
    bool ReadACRNEMAImage() override {
        Prepare();
        return gdcm::ImageReader::ReadACRNEMAImage();
    }

private:
    void Prepare() {
        gdcm::DataSet& set = GetFile().GetDataSet();
        const gdcm::Tag frames(0x0028, 0x0008), offsets(0x3004, 0x000C);
        if (!StatesFrames(set, frames)) {
            gdcm::DataElement one(frames);
            one.SetVR(gdcm::VR::IS);
            one.SetByteValue("1 ", 2);
            set.Replace(one);
        }
        if (set.FindDataElement(offsets) && ValueCount(set, offsets) < 2)
            set.Remove(offsets);
    }
};

// GDCM reads the data set, its pixels still encoded, and hands its reader to use; false when
// it cannot read it.
template <typename F>
bool WithReader(std::span<const std::uint8_t> data, F use) {
    SilenceOnce();
    SpanStreamBuf buffer(data);
    std::istream stream(&buffer);
    CheckedImageReader reader;
    reader.SetStream(stream);
    if (!reader.Read())
        return false;
    use(static_cast<const gdcm::ImageReader&>(reader));
    return true;
}

bool DecodeImage(const gdcm::ImageReader& reader, std::uint64_t maxPixels, DicomPixels& out,
                 std::string& reason) {
    gdcm::Image image = reader.GetImage();
    const unsigned* dims = image.GetDimensions();
    out.width = dims[0];
    out.height = dims[1];
    out.frames = image.GetNumberOfDimensions() > 2 ? std::max(dims[2], 1u) : 1u;
    // Every frame is decoded at once: all of them must fit the limit.
    const std::uint64_t pixels = std::uint64_t(out.width) * out.height * out.frames;
    if (out.width == 0 || out.height == 0) {
        reason = "the DICOM image has no pixels";
        return false;
    }
    if (pixels > maxPixels || out.width > INT32_MAX || out.height > INT32_MAX) {
        reason = AllocFailure(TAllocStatus::OverLimit, int(std::min(out.width, 0x7FFFFFFFu)),
                              int(std::min(out.height, 0x7FFFFFFFu)));
        return false;
    }
    const gdcm::PhotometricInterpretation::PIType pi = image.GetPhotometricInterpretation();
    if (pi == gdcm::PhotometricInterpretation::PALETTE_COLOR) {
        // The filter holds its input by reference count and frees it when done: it must be
        // the reader's own image, never a copy on the stack.
        gdcm::ImageApplyLookupTable lut;
        lut.SetInput(reader.GetImage());
        if (!lut.Apply()) {
            reason = "the DICOM palette cannot be applied";
            return false;
        }
        image = lut.GetOutput();
    }
    const gdcm::PixelFormat& format = image.GetPixelFormat();
    out.samples = format.GetSamplesPerPixel();
    out.bytes = format.GetBitsAllocated() == 1 ? 0 : (format.GetBitsAllocated() + 7u) / 8u;
    out.bitsStored = format.GetBitsStored();
    out.isSigned = format.GetPixelRepresentation() == 1;
    if ((out.samples != 1 && out.samples != 3) || (out.bytes == 0 && out.samples != 1) ||
        out.bytes > 4 || (out.bytes == 0 && format.GetBitsAllocated() != 1)) {
        reason = "DICOM pixels of " + std::to_string(out.samples) + " samples of " +
                 std::to_string(format.GetBitsAllocated()) + " bits are not supported";
        return false;
    }
    const std::uint64_t length =
        out.bytes == 0 ? (pixels + 7) / 8 : pixels * out.samples * out.bytes;
    if (image.GetBufferLength() < length) {
        reason = "the DICOM pixel data is shorter than its image";
        return false;
    }
    out.planar = out.samples == 3 && image.GetPlanarConfiguration() == 1;
    const gdcm::PhotometricInterpretation::PIType photometric =
        image.GetPhotometricInterpretation();
    out.ycc = photometric == gdcm::PhotometricInterpretation::YBR_FULL ||
              photometric == gdcm::PhotometricInterpretation::YBR_FULL_422;
    out.inverted = photometric == gdcm::PhotometricInterpretation::MONOCHROME1;
    out.slope = image.GetSlope() == 0 ? 1 : image.GetSlope();
    out.intercept = image.GetIntercept();
    const gdcm::DataSet& set = reader.GetFile().GetDataSet();
    out.center = FirstNumber(set, gdcm::Tag(0x0028, 0x1050));
    out.windowWidth = FirstNumber(set, gdcm::Tag(0x0028, 0x1051));
    out.buffer.resize(std::size_t(image.GetBufferLength()));
    if (!image.GetBuffer(out.buffer.data())) {
        reason = "the DICOM pixel data cannot be decoded";
        return false;
    }
    return true;
}

bool Decode(std::span<const std::uint8_t> data, std::uint64_t maxPixels, DicomPixels& out,
            std::string& reason) {
    bool decoded = false;
    if (!WithReader(data, [&](const gdcm::ImageReader& reader) {
            decoded = DecodeImage(reader, maxPixels, out, reason);
        })) {
        reason = "not a readable DICOM image";
        return false;
    }
    return decoded;
}

std::uint8_t Clamp8(double v) {
    return std::uint8_t(std::clamp(v + 0.5, 0.0, 255.0));
}

// Gray values to 0..255 by the file's window, or by the frame's own range.
void StoreGray(const DicomPixels& p, std::size_t first, TImageBitmap& bitmap) {
    const std::size_t count = p.FrameSamples();
    double low = 0, scale = 1;
    if (p.center && p.windowWidth && *p.windowWidth >= 1) {
        // The linear window: centre c, width w.
        low = *p.center - 0.5 - (*p.windowWidth - 1) / 2;
        scale = 255.0 / std::max(*p.windowWidth - 1, 1.0);
    } else {
        double lo = p.Value(first), hi = lo;
        for (std::size_t i = 1; i < count; ++i) {
            const double v = p.Value(first + i);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        low = lo;
        scale = hi > lo ? 255.0 / (hi - lo) : 0;
    }
    std::vector<std::uint8_t> row(p.width);
    for (unsigned y = 0; y < p.height; ++y) {
        for (unsigned x = 0; x < p.width; ++x) {
            std::uint8_t g = Clamp8((p.Value(first + std::size_t(y) * p.width + x) - low) * scale);
            row[x] = p.inverted ? std::uint8_t(255 - g) : g;
        }
        StoreLibraryRow(row.data(), TLibraryLayout::llGray, bitmap, int(y));
    }
}

void StoreColor(const DicomPixels& p, std::size_t first, TImageBitmap& bitmap) {
    const std::size_t plane = std::size_t(p.width) * p.height;
    const double top = double((std::uint64_t{1} << std::min(p.bitsStored, 32u)) - 1);
    const double scale = top > 0 ? 255.0 / top : 1;
    std::vector<std::uint8_t> row(std::size_t(p.width) * 3);
    for (unsigned y = 0; y < p.height; ++y) {
        for (unsigned x = 0; x < p.width; ++x) {
            const std::size_t at = std::size_t(y) * p.width + x;
            double c[3];
            for (int s = 0; s < 3; ++s)
                c[s] = p.Value(first + (p.planar ? s * plane + at : at * 3 + s)) * scale;
            if (p.ycc) {
                const double Y = c[0], cb = c[1] - 128, cr = c[2] - 128;
                c[0] = Y + 1.402 * cr;
                c[1] = Y - 0.344136 * cb - 0.714136 * cr;
                c[2] = Y + 1.772 * cb;
            }
            for (int s = 0; s < 3; ++s)
                row[x * 3 + std::size_t(s)] = Clamp8(c[s]);
        }
        StoreLibraryRow(row.data(), TLibraryLayout::llRgb, bitmap, int(y));
    }
}

// The frames of one file, decoded once.
class DicomSequence final : public TImageSequence {
public:
    explicit DicomSequence(std::span<const std::uint8_t> data) : data_(data) {}

    TReadResult Read(TImageBitmap& bitmap, TImageParams& params) override {
        if (!decoded_ || maxPixels_ != params.MaxPixels) {
            maxPixels_ = params.MaxPixels;
            pixels_ = {};
            decoded_ = true;
            try {
                ok_ = Decode(data_, maxPixels_, pixels_, reason_);
            } catch (const std::bad_alloc&) {
                ok_ = false;
                reason_ = "out of memory";
            } catch (...) {
                ok_ = false;
                reason_ = "not a readable DICOM image";
            }
        }
        if (!ok_)
            return ReadFailed(params, reason_);
        params.ImageCount = int(pixels_.frames);
        const int wanted = params.ImageIndex();
        if (wanted < 0 || unsigned(wanted) >= pixels_.frames)
            return ReadFailed(params, "the file has no image " + std::to_string(wanted + 1));
        TImageBitmap out;
        if (!AllocateForLibrary(out, int(pixels_.width), int(pixels_.height), false,
                                params.MaxPixels, params))
            return false;
        const std::size_t first = std::size_t(wanted) * pixels_.FrameSamples();
        if (pixels_.samples == 1)
            StoreGray(pixels_, first, out);
        else
            StoreColor(pixels_, first, out);
        params.BitsPerSample = int(pixels_.bitsStored);
        params.SamplesPerPixel = int(pixels_.samples);
        bitmap = std::move(out);
        return true;
    }

private:
    std::span<const std::uint8_t> data_;
    bool decoded_ = false;
    bool ok_ = false;
    std::string reason_;
    std::uint64_t maxPixels_ = 0;
    DicomPixels pixels_;
};

std::unique_ptr<TImageSequence> OpenDicomSequence(std::span<const std::uint8_t> data) {
    return std::make_unique<DicomSequence>(data);
}

TReadResult ReadDicom(std::span<const std::uint8_t> data, TImageBitmap& bitmap,
                      TImageParams& params) {
    DicomSequence frames(data);
    return frames.Read(bitmap, params);
}

// The header alone, without decoding pixels.
bool DicomSize(std::span<const std::uint8_t> data, int& width, int& height) {
    try {
        bool ok = false;
        WithReader(data, [&](const gdcm::ImageReader& reader) {
            const unsigned* dims = reader.GetImage().GetDimensions();
            ok = dims[0] > 0 && dims[1] > 0 && dims[0] <= INT32_MAX && dims[1] <= INT32_MAX;
            if (ok)
                width = int(dims[0]), height = int(dims[1]);
        });
        return ok;
    } catch (...) {
        return false;
    }
}

int CountDicomFrames(std::span<const std::uint8_t> data) {
    try {
        int frames = 0;
        WithReader(data, [&](const gdcm::ImageReader& reader) {
            const gdcm::Image& image = reader.GetImage();
            frames =
                image.GetNumberOfDimensions() > 2 ? int(std::max(image.GetDimension(2), 1u)) : 1;
        });
        return frames;
    } catch (...) {
        return 0;
    }
}

const TImageReader kDicom{ImageFileType::iftDICOM, ReadDicom, DicomSize, OpenDicomSequence,
                          CountDicomFrames};

} // namespace
} // namespace zembrask::image

ZEMBRASK_CODEC_MODULE(nullptr, &zembrask::image::kDicom)

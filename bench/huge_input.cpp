// Writes the large inputs of bench/huge.sh row by row, so making a gigapixel file costs one
// row of memory (ImageMagick would hold the whole picture):
//   huge_input drawing W H OUT.tif [--strip-rows N]   1-bit Group 4 line drawing
//   huge_input rgb W H OUT.tif [--tile N]             8-bit RGB photograph-like, LZW
//   huge_input png16 W H OUT.png                      16-bit RGB, non-interlaced
//   huge_input png1 W H OUT.png                       1-bit grey line drawing, non-interlaced
//   huge_input pbm W H OUT.pbm                        1-bit binary PBM line drawing
//   huge_input bmp W H OUT.bmp                        24-bit, rows stored bottom-up
//   huge_input ppm16 W H OUT.ppm                      16-bit binary PPM
//   huge_input psd W H OUT.psd                        8-bit RGB merged picture, RLE
//   huge_input jp2 W H OUT.jp2 [--tile N]             lossy JPEG 2000, 6 levels, N x N tiles
// One strip unless --strip-rows says otherwise; --tile N writes N x N tiles instead.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <openjpeg.h>
#include <png.h>
#include <string>
#include <tiffio.h>
#include <vector>

namespace {

// Parsed command line; Parse rejects a zero width or height, while stripRows and tile keep 0 when
// not given, meaning one strip and no tiles for TIFF (WriteJp2 uses 1024 for a zero tile).
struct Options {
    std::string kind;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::string out;
    std::uint32_t stripRows = 0; // 0: one strip
    std::uint32_t tile = 0;
};

// Exits with status 2, which no writer returns (they give 0 or 1), so a caller can tell bad
// arguments from a failed write.
[[noreturn]] void Usage() {
    std::fprintf(stderr,
                 "usage: huge_input drawing|rgb|png16|png1|pbm|bmp|ppm16|psd|jp2 WIDTH HEIGHT OUT "
                 "[--strip-rows N] [--tile N]\n");
    std::exit(2);
}

// Takes kind, width, height and output path by position, then the flags in name and value pairs; a
// number that strtoul cannot read becomes 0, so a bad width or height ends in Usage.
Options Parse(int argc, char** argv) {
    if (argc < 5)
        Usage();
    // Aggregate initialisation fills the first four members in declaration order; stripRows and
    // tile keep their defaults.
    Options o{argv[1], std::uint32_t(std::strtoul(argv[2], nullptr, 10)),
              std::uint32_t(std::strtoul(argv[3], nullptr, 10)), argv[4]};
    // Stepping by two reads each flag with its value; a last flag without a value fails the i + 1
    // < argc test and is ignored.
    for (int i = 5; i + 1 < argc; i += 2) {
        const std::uint32_t v = std::uint32_t(std::strtoul(argv[i + 1], nullptr, 10));
        if (std::strcmp(argv[i], "--strip-rows") == 0)
            o.stripRows = v;
        else if (std::strcmp(argv[i], "--tile") == 0)
            o.tile = v;
        else
            Usage();
    }
    if (o.width == 0 || o.height == 0)
        Usage();
    return o;
}

// A plan drawing: a frame, a 1 cm grid at 600 dpi, and boxes of "text" lines here and there.
bool DrawingBlack(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h) {
    // Outside the 40-pixel margin only the band from 20 to 40 pixels in from each edge is black: x
    // = 30 is frame, x = 10 is white paper.
    if (x < 40 || y < 40 || x >= w - 40 || y >= h - 40)
        return x >= 20 && y >= 20 && x < w - 20 && y < h - 20;
    // Grid lines two pixels thick every 236 pixels, both across and down.
    if (x % 236 < 2 || y % 236 < 2)
        return true;
    // Cells of 944 pixels hold a text box when (7 cx + 13 cy) mod 5 is 0: cell (0,0) does, (1,0)
    // gives 2 and does not, (5,0) gives 35 and does.
    const std::uint32_t cx = x / 944, cy = y / 944;
    const bool textBox = ((cx * 7 + cy * 13) % 5) == 0;
    return textBox && (y % 944) > 300 && (y % 944) < 640 && (y % 40) < 14 &&
           ((x * 2654435761u) >> 29) != 0 && (x / 12) % 9 != 0;
}

// Smooth colour fields with a fine texture, so LZW works about as hard as on a photograph.
void RgbRow(std::uint32_t y, std::uint32_t w, std::uint32_t h, std::uint8_t* row) {
    // The noise is seeded from y alone, so a row comes out the same whatever order rows are asked
    // for; BMP asks bottom-up and PSD asks for each row several times.
    std::uint32_t noise = y * 2246822519u + 3266489917u;
    for (std::uint32_t x = 0; x < w; ++x) {
        noise = noise * 1664525u + 1013904223u;
        // The top three bits of the generator give n in -4..3, added to every channel before
        // clamping to 0..255.
        const int n = int(noise >> 29) - 4;
        // Red ramps with x, blue with y and green follows a sine of both, giving the smooth fields
        // the texture sits on.
        const double fx = double(x) / w, fy = double(y) / h;
        row[3 * x] = std::uint8_t(std::clamp(int(255 * fx) + n, 0, 255));
        row[3 * x + 1] =
            std::uint8_t(std::clamp(int(128 + 100 * std::sin(fx * 9 + fy * 5)) + n, 0, 255));
        row[3 * x + 2] = std::uint8_t(std::clamp(int(255 * fy) + n, 0, 255));
    }
}

TIFF* OpenTiff(const Options& o, std::uint16_t bits, std::uint16_t samples,
               std::uint16_t compression, std::uint16_t photometric) {
    // libtiff's "w8" mode writes BigTIFF; it is chosen when the raw pixels exceed 3 GiB, since
    // classic TIFF offsets are 32-bit. Example: 40000 x 30000 RGB at 8 bits is 3.6e9 bytes, over
    // the 3221225472-byte threshold.
    const bool big = std::uint64_t(o.width) * o.height * bits * samples / 8 > (3ull << 30);
    TIFF* tif = TIFFOpen(o.out.c_str(), big ? "w8" : "w");
    if (!tif)
        return nullptr;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, o.width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, o.height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, 600.0f);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, 600.0f);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    if (o.tile) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, o.tile);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, o.tile);
    } else {
        // A zero --strip-rows makes the whole height one strip.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, o.stripRows ? o.stripRows : o.height);
    }
    return tif;
}

int WriteDrawing(const Options& o) {
    TIFF* tif = OpenTiff(o, 1, 1, COMPRESSION_CCITTFAX4, PHOTOMETRIC_MINISWHITE);
    if (!tif)
        return 1;
    // Bits packed most significant first, rows rounded up to whole bytes: width 10 needs 2 bytes
    // and pixel 9 is bit 0x40 of byte 1.
    std::vector<std::uint8_t> row((o.width + 7) / 8);
    for (std::uint32_t y = 0; y < o.height; ++y) {
        // The row is cleared each time because pixels are only ever ORed in; with MINISWHITE a set
        // bit is black.
        std::fill(row.begin(), row.end(), 0);
        for (std::uint32_t x = 0; x < o.width; ++x)
            if (DrawingBlack(x, y, o.width, o.height))
                row[x / 8] |= std::uint8_t(0x80 >> (x % 8));
        // Comma expression: close the file, then return 1.
        if (TIFFWriteScanline(tif, row.data(), y, 0) < 0)
            return TIFFClose(tif), 1;
    }
    TIFFClose(tif);
    return 0;
}

// A drawing row packed one bit a pixel, set bits black or white as `blackIsOne` says.
void DrawingRow(const Options& o, std::uint32_t y, bool blackIsOne,
                std::vector<std::uint8_t>& row) {
    // Starts all white, 0x00 when 1 means black (PBM) and 0xFF when 0 means black (PNG grey), then
    // flips the black pixels, so one routine serves both conventions.
    std::fill(row.begin(), row.end(), blackIsOne ? 0x00 : 0xFF);
    for (std::uint32_t x = 0; x < o.width; ++x)
        if (DrawingBlack(x, y, o.width, o.height))
            row[x / 8] ^= std::uint8_t(0x80 >> (x % 8));
}

int WritePbm(const Options& o) {
    FILE* f = std::fopen(o.out.c_str(), "wb");
    if (!f)
        return 1;
    // P4 rows are packed bits padded to a byte, matching the row buffer, so each row is written as
    // it stands.
    std::fprintf(f, "P4\n%u %u\n", o.width, o.height);
    std::vector<std::uint8_t> row((o.width + 7) / 8);
    for (std::uint32_t y = 0; y < o.height; ++y) {
        DrawingRow(o, y, true, row);
        std::fwrite(row.data(), 1, row.size(), f);
    }
    return std::fclose(f) == 0 ? 0 : 1;
}

int WriteRgbStrips(const Options& o, TIFF* tif) {
    std::vector<std::uint8_t> row(std::size_t(o.width) * 3);
    for (std::uint32_t y = 0; y < o.height; ++y) {
        RgbRow(y, o.width, o.height, row.data());
        if (TIFFWriteScanline(tif, row.data(), y, 0) < 0)
            return 1;
    }
    return 0;
}

// One band of tile rows at a time.
int WriteRgbTiles(const Options& o, TIFF* tif) {
    // A band holds tile-height rows of the full width; each tile is cut from it.
    const std::size_t rowBytes = std::size_t(o.width) * 3;
    std::vector<std::uint8_t> band(rowBytes * o.tile), tile(std::size_t(o.tile) * o.tile * 3);
    for (std::uint32_t y0 = 0; y0 < o.height; y0 += o.tile) {
        // The last band may be shorter: height 1000 with tile 256 leaves 232 rows at y0 = 768.
        const std::uint32_t rows = std::min(o.tile, o.height - y0);
        for (std::uint32_t r = 0; r < rows; ++r)
            RgbRow(y0 + r, o.width, o.height, &band[rowBytes * r]);
        for (std::uint32_t x0 = 0; x0 < o.width; x0 += o.tile) {
            // Zeroing before each copy pads the right and bottom edge tiles with black beyond the
            // picture.
            std::fill(tile.begin(), tile.end(), 0);
            const std::uint32_t cols = std::min(o.tile, o.width - x0);
            for (std::uint32_t r = 0; r < rows; ++r)
                std::memcpy(&tile[std::size_t(r) * o.tile * 3], &band[rowBytes * r + x0 * 3],
                            std::size_t(cols) * 3);
            if (TIFFWriteTile(tif, tile.data(), x0, y0, 0, 0) < 0)
                return 1;
        }
    }
    return 0;
}

int WriteRgb(const Options& o) {
    TIFF* tif = OpenTiff(o, 8, 3, COMPRESSION_LZW, PHOTOMETRIC_RGB);
    if (!tif)
        return 1;
    // The predictor is set here rather than in OpenTiff since only the LZW RGB picture uses it.
    TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    const int rc = o.tile ? WriteRgbTiles(o, tif) : WriteRgbStrips(o, tif);
    TIFFClose(tif);
    return rc;
}

// 16-bit RGB, or 1-bit grey (`bilevel`).
int WritePng(const Options& o, bool bilevel) {
    FILE* f = std::fopen(o.out.c_str(), "wb");
    if (!f)
        return 1;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on any later error; the structs are freed and the file closed before
    // returning 1.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return 1;
    }
    png_init_io(png, f);
    // Level 1 favours writing speed over file size.
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, o.width, o.height, bilevel ? 1 : 16,
                 bilevel ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // PNG stores 16-bit samples high byte first, so row16[2i] takes the 8-bit value and the low
    // byte a pattern of i and y: i = 1, y = 0 gives 37.
    std::vector<std::uint8_t> row8(std::size_t(o.width) * 3), row16(row8.size() * 2);
    std::vector<std::uint8_t> bits((o.width + 7) / 8);
    for (std::uint32_t y = 0; y < o.height; ++y) {
        if (bilevel) {
            DrawingRow(o, y, false, bits);
            png_write_row(png, bits.data());
            continue;
        }
        RgbRow(y, o.width, o.height, row8.data());
        for (std::size_t i = 0; i < row8.size(); ++i) {
            row16[2 * i] = row8[i];
            row16[2 * i + 1] = std::uint8_t((i * 37 + y) & 0xff);
        }
        png_write_row(png, row16.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0 ? 0 : 1;
}

// Writes the low `bytes` bytes of v, least significant first; PutBE below writes them most
// significant first.
void PutLE(std::FILE* f, std::uint32_t v, int bytes) {
    for (int k = 0; k < bytes; ++k)
        std::fputc(int((v >> (8 * k)) & 0xff), f);
}

void PutBE(std::FILE* f, std::uint32_t v, int bytes) {
    for (int k = bytes - 1; k >= 0; --k)
        std::fputc(int((v >> (8 * k)) & 0xff), f);
}

int WriteBmp(const Options& o) {
    std::FILE* f = std::fopen(o.out.c_str(), "wb");
    if (!f)
        return 1;
    // BMP rows are padded to a multiple of 4 bytes: width 5 gives 15 bytes, stored as 16.
    const std::size_t stride = (std::size_t(o.width) * 3 + 3) & ~std::size_t(3);
    const std::uint64_t bytes = std::uint64_t(stride) * o.height;
    std::fputs("BM", f);
    // The file size field is 32 bits, so a larger file writes the clamped maximum instead.
    PutLE(f, std::uint32_t(std::min<std::uint64_t>(bytes + 54, 0xFFFFFFFFu)), 4);
    // Reserved word, pixel data offset 54 (14-byte file header plus 40-byte info header), then
    // info header size 40.
    PutLE(f, 0, 4), PutLE(f, 54, 4), PutLE(f, 40, 4);
    // A positive height means rows are stored bottom-up; one plane, 24 bits a pixel.
    PutLE(f, o.width, 4), PutLE(f, o.height, 4), PutLE(f, 1, 2), PutLE(f, 24, 2);
    // No compression and an image size of 0, which uncompressed BMP allows; the resolutions are
    // pixels per metre.
    PutLE(f, 0, 4), PutLE(f, 0, 4), PutLE(f, 23622, 4), PutLE(f, 23622, 4); // 600 dpi
    PutLE(f, 0, 4), PutLE(f, 0, 4);
    std::vector<std::uint8_t> rgb(std::size_t(o.width) * 3), bgr(stride, 0);
    // Stored row 0 is the picture's bottom row, height - 1.
    for (std::uint32_t stored = 0; stored < o.height; ++stored) {
        RgbRow(o.height - 1 - stored, o.width, o.height, rgb.data());
        // BMP keeps blue, green, red order; the padding bytes past 3 x width stay zero from
        // initialisation.
        for (std::size_t x = 0; x < o.width; ++x)
            for (int c = 0; c < 3; ++c)
                bgr[3 * x + std::size_t(c)] = rgb[3 * x + std::size_t(2 - c)];
        std::fwrite(bgr.data(), 1, bgr.size(), f);
    }
    return std::fclose(f) == 0 ? 0 : 1;
}

int WritePpm16(const Options& o) {
    std::FILE* f = std::fopen(o.out.c_str(), "wb");
    if (!f)
        return 1;
    // A maximum of 65535 makes each sample two bytes, most significant first, as row16 is laid
    // out.
    std::fprintf(f, "P6\n%u %u\n65535\n", o.width, o.height);
    std::vector<std::uint8_t> row8(std::size_t(o.width) * 3), row16(row8.size() * 2);
    for (std::uint32_t y = 0; y < o.height; ++y) {
        RgbRow(y, o.width, o.height, row8.data());
        for (std::size_t i = 0; i < row8.size(); ++i)
            row16[2 * i] = row8[i], row16[2 * i + 1] = std::uint8_t((i * 37 + y) & 0xff);
        std::fwrite(row16.data(), 1, row16.size(), f);
    }
    return std::fclose(f) == 0 ? 0 : 1;
}

// PackBits, as PSD stores its rows.
std::vector<std::uint8_t> PackBits(const std::uint8_t* in, std::size_t n) {
    std::vector<std::uint8_t> out;
    std::size_t i = 0;
    while (i < n) {
        std::size_t run = 1;
        while (i + run < n && run < 128 && in[i + run] == in[i])
            ++run;
        if (run > 1) {
            out.push_back(std::uint8_t(257 - run)), out.push_back(in[i]);
            i += run;
            continue;
        }
        std::size_t lit = 1;
        // A literal stops before two equal bytes so they can start a run.
        while (i + lit < n && lit < 128 && !(i + lit + 1 < n && in[i + lit] == in[i + lit + 1]))
            ++lit;
        out.push_back(std::uint8_t(lit - 1));
        out.insert(out.end(), in + i, in + i + lit);
        i += lit;
    }
    return out;
}

// The merged picture only, RLE: the row length table first, so each channel is packed twice
// (once to measure, once to write) rather than held.
int WritePsd(const Options& o) {
    std::FILE* f = std::fopen(o.out.c_str(), "wb");
    if (!f)
        return 1;
    std::fputs("8BPS", f);
    // Signature, version 1, six reserved zero bytes, 3 channels, height, width.
    PutBE(f, 1, 2), PutBE(f, 0, 6), PutBE(f, 3, 2), PutBE(f, o.height, 4), PutBE(f, o.width, 4);
    // 8 bits a channel, colour mode 3 (RGB).
    PutBE(f, 8, 2), PutBE(f, 3, 2);
    // Empty sections are written as zero lengths.
    PutBE(f, 0, 4), PutBE(f, 0, 4), PutBE(f, 0, 4); // colour data, resources, layers
    // Compression 1 selects RLE, which needs the byte count of every row before any pixel data.
    PutBE(f, 1, 2);
    std::vector<std::uint8_t> rgb(std::size_t(o.width) * 3), plane(o.width);
    // Rebuilds row y, takes channel c as a plane and packs it; since RgbRow depends only on y,
    // both passes get identical bytes and the count table matches the data.
    const auto packed = [&](std::uint32_t y, int c) {
        RgbRow(y, o.width, o.height, rgb.data());
        for (std::size_t x = 0; x < o.width; ++x)
            plane[x] = rgb[3 * x + std::size_t(c)];
        return PackBits(plane.data(), plane.size());
    };
    // All counts, two bytes each, channel by channel and row by row, precede all packed rows in
    // the same order.
    for (int c = 0; c < 3; ++c)
        for (std::uint32_t y = 0; y < o.height; ++y)
            PutBE(f, std::uint32_t(packed(y, c).size()), 2);
    for (int c = 0; c < 3; ++c)
        for (std::uint32_t y = 0; y < o.height; ++y) {
            const auto bytes = packed(y, c);
            std::fwrite(bytes.data(), 1, bytes.size(), f);
        }
    return std::fclose(f) == 0 ? 0 : 1;
}

// Written tile by tile through OpenJPEG, so only a band of tile rows is held.
int WriteJp2(const Options& o) {
    const std::uint32_t tile = o.tile ? o.tile : 1024;
    opj_cparameters_t p;
    opj_set_default_encoder_parameters(&p);
    p.tcp_numlayers = 1;
    // With distortion allocation on, the rate is a compression ratio; irreversible picks the lossy
    // wavelet and tcp_mct the colour transform.
    p.tcp_rates[0] = 20;
    p.cp_disto_alloc = 1;
    p.irreversible = 1;
    p.numresolution = 6;
    p.tcp_mct = 1;
    p.tile_size_on = OPJ_TRUE;
    p.cp_tdx = p.cp_tdy = int(tile);
    opj_image_cmptparm_t cp[3] = {};
    for (auto& c : cp)
        c.dx = c.dy = 1, c.w = o.width, c.h = o.height, c.prec = 8, c.sgnd = 0;
    // The image is created without pixel buffers; pixels are handed over tile by tile in
    // opj_write_tile.
    opj_image_t* image = opj_image_tile_create(3, cp, OPJ_CLRSPC_SRGB);
    image->x0 = image->y0 = 0, image->x1 = o.width, image->y1 = o.height;
    opj_codec_t* codec = opj_create_compress(OPJ_CODEC_JP2);
    opj_stream_t* stream = opj_stream_create_default_file_stream(o.out.c_str(), OPJ_FALSE);
    // Each step runs only if the ones before succeeded; a false ok skips the tile loops and
    // opj_end_compress.
    bool ok = codec && stream && opj_setup_encoder(codec, &p, image) &&
              opj_start_compress(codec, image, stream);
    // Tiles are numbered row by row: width 2500 with tile 1024 gives 3 across, so the tile at y0 =
    // 1024, x0 = 2048 is 1 x 3 + 2 = 5.
    const std::uint32_t across = (o.width + tile - 1) / tile;
    const std::size_t rowBytes = std::size_t(o.width) * 3;
    std::vector<std::uint8_t> band(rowBytes * tile), planes;
    for (std::uint32_t y0 = 0; ok && y0 < o.height; y0 += tile) {
        const std::uint32_t rows = std::min(tile, o.height - y0);
        for (std::uint32_t r = 0; r < rows; ++r)
            RgbRow(y0 + r, o.width, o.height, &band[rowBytes * r]);
        for (std::uint32_t x0 = 0; ok && x0 < o.width; x0 += tile) {
            const std::uint32_t cols = std::min(tile, o.width - x0);
            // Components are laid out one after another, each cols x rows with no padding, so edge
            // tiles pass only their real size.
            planes.resize(std::size_t(cols) * rows * 3);
            for (int c = 0; c < 3; ++c)
                for (std::uint32_t r = 0; r < rows; ++r)
                    for (std::uint32_t x = 0; x < cols; ++x)
                        planes[(std::size_t(c) * rows + r) * cols + x] =
                            band[rowBytes * r + (x0 + x) * 3 + std::size_t(c)];
            ok = opj_write_tile(codec, (y0 / tile) * across + x0 / tile, planes.data(),
                                OPJ_UINT32(planes.size()), stream);
        }
    }
    ok = ok && opj_end_compress(codec, stream);
    if (stream)
        opj_stream_destroy(stream);
    if (codec)
        opj_destroy_codec(codec);
    opj_image_destroy(image);
    return ok ? 0 : 1;
}

} // namespace

// Each writer returns 0 on success and 1 on failure; an unknown kind reaches Usage, which exits
// with 2.
int main(int argc, char** argv) {
    const Options o = Parse(argc, argv);
    if (o.kind == "drawing")
        return WriteDrawing(o);
    if (o.kind == "rgb")
        return WriteRgb(o);
    if (o.kind == "png16")
        return WritePng(o, false);
    if (o.kind == "png1")
        return WritePng(o, true);
    if (o.kind == "pbm")
        return WritePbm(o);
    if (o.kind == "bmp")
        return WriteBmp(o);
    if (o.kind == "ppm16")
        return WritePpm16(o);
    if (o.kind == "psd")
        return WritePsd(o);
    if (o.kind == "jp2")
        return WriteJp2(o);
    Usage();
}

#pragma once
// The one libpng read set-up, over a PNG file's bytes. libpng reports errors by longjmp:
// everything it touches lives in the plain struct PngShim, and the functions here that call
// into it (Png*) hold no C++ object with a destructor.

#include <cstddef>
#include <cstdint>
#include <png.h>
#include <span>
#include <string>

namespace zembrask::codecs {

// Widths and heights libpng may accept: what the format allows. Pixel counts are limited by
// each caller, by how it holds the pixels.
inline constexpr png_uint_32 kPngMaxSide = 0x7FFFFFFF;

struct PngShim {
    png_structp png = nullptr;
    png_infop info = nullptr;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t pos = 0;
    // Called with the bytes read since its last call, after each `onwardStep` bytes read.
    void (*readOnward)(std::span<const std::uint8_t>) = nullptr;
    std::size_t onwardStep = 0;
    std::size_t released = 0;
    bool truncated = false;
    char error[256] = "";
    int warnings = 0;
    char warning[256] = "";
};

// 0 on success; 1 when libpng failed (the shim holds why).
int PngReadInfo(PngShim* s);
int PngReadRows(PngShim* s, png_bytepp rows, png_uint_32 count);
// Calls `set` (transforms such as png_set_*, then png_read_update_info) under the shim's
// error exit.
int PngCall(PngShim* s, void (*set)(png_structp, png_infop, void*), void* context);

// Owns libpng's read and info structs for reading `data`.
class PngReadState {
public:
    explicit PngReadState(std::span<const std::uint8_t> data);
    ~PngReadState();
    PngReadState(const PngReadState&) = delete;
    PngReadState& operator=(const PngReadState&) = delete;

    bool created() const { return created_; }
    PngShim& shim() { return shim_; }
    // Why the last libpng call failed, in the user's words.
    std::string Reason() const;

private:
    PngShim shim_;
    bool created_ = false;
};

} // namespace zembrask::codecs

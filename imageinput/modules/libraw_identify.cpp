/*
 * Decides whether LibRaw recognises a file as camera RAW, using only its identification step.
 * SourceDatastream keeps its own read position and answers LibRaw's reads, seeks and character,
 * line and token requests with random-access ReadAt calls on a ByteSource. IdentifyWithLibRaw
 * wraps the source in that stream and opens it with LibRaw. The result is whether the open
 * succeeded, and any exception becomes false.
 */
#include "imageinput/modules/libraw_identify.h"

#include <algorithm>
#include <cstdio>
#include <libraw/libraw.h>
#include <memory>

namespace zembrask::image {

namespace {

// LibRaw reads through this, so a file is read only where LibRaw looks, never whole.
class SourceDatastream final : public LibRaw_abstract_datastream {
public:
    // The size is taken once, here. Every later bound check uses this cached value.
    explicit SourceDatastream(ByteSource& source) : source_(source), size_(source.Size()) {}

    int valid() override { return 1; }
    INT64 size() override { return static_cast<INT64>(size_); }
    INT64 tell() override { return static_cast<INT64>(pos_); }
    int eof() override { return pos_ >= size_ ? 1 : 0; }
    void* make_jas_stream() override { return nullptr; }

    // Works like fread and counts whole items, but pos_ moves by every byte read. E.g. itemSize 4,
    // count 3 and 10 bytes left read 10 bytes and return 2. Comparing count with available /
    // itemSize avoids overflow in itemSize * count.
    int read(void* ptr, size_t itemSize, size_t count) override {
        if (itemSize == 0 || count == 0 || pos_ >= size_) {
            return 0;
        }
        const std::uint64_t available = size_ - pos_;
        const std::uint64_t bytes =
            count <= available / itemSize ? std::uint64_t{itemSize} * count : available;
        auto* out = static_cast<std::uint8_t*>(ptr);
        // If ReadAt fails, pos_ stays where it was and 0 is returned.
        if (!source_.ReadAt(pos_, std::span<std::uint8_t>(out, static_cast<std::size_t>(bytes)))) {
            return 0;
        }
        pos_ += bytes;
        return static_cast<int>(bytes / itemSize);
    }

    // The target is clamped to [0, size], so seeking before the start or past the end lands on
    // that edge and still returns 0. Only an unknown whence gives -1.
    int seek(INT64 offset, int whence) override {
        std::int64_t target = 0;
        switch (whence) {
        case SEEK_SET:
            target = offset;
            break;
        case SEEK_CUR:
            target = static_cast<std::int64_t>(pos_) + offset;
            break;
        case SEEK_END:
            target = static_cast<std::int64_t>(size_) + offset;
            break;
        default:
            return -1;
        }
        pos_ = static_cast<std::uint64_t>(
            std::clamp<std::int64_t>(target, 0, static_cast<std::int64_t>(size_)));
        return 0;
    }

    int get_char() override {
        if (pos_ >= size_) {
            return -1;
        }
        const auto b = ReadU8(source_, pos_);
        if (!b) {
            return -1;
        }
        ++pos_;
        return *b;
    }

    // Like fgets: it reads at most capacity − 1 characters, keeps the newline and always
    // null-terminates. It returns null only when nothing is left to read at the start.
    char* gets(char* text, int capacity) override {
        if (capacity <= 0 || pos_ >= size_) {
            return nullptr;
        }
        int used = 0;
        while (used < capacity - 1) {
            const int c = get_char();
            if (c < 0) {
                break;
            }
            text[used++] = static_cast<char>(c);
            if (c == '\n') {
                break;
            }
        }
        text[used] = '\0';
        return text;
    }

    // Skips leading whitespace and gathers one token of up to 23 characters, then parses it with
    // sscanf. A NUL byte or the end of data also ends the token. The character that ends the token
    // is consumed, not put back.
    int scanf_one(const char* format, void* value) override {
        int c = get_char();
        while (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            c = get_char();
        }
        char token[24] = {};
        std::size_t used = 0;
        while (c > 0 && c != ' ' && c != '\t' && c != '\n' && c != '\r' &&
               used < sizeof(token) - 1) {
            token[used++] = static_cast<char>(c);
            c = get_char();
        }
        return std::sscanf(token, format, value);
    }

private:
    ByteSource& source_;
    std::uint64_t size_;
    std::uint64_t pos_ = 0;
};

} // namespace

// stream is declared before raw, so it is destroyed after it. The stream therefore outlives the
// LibRaw object that points at it.
bool IdentifyWithLibRaw(ByteSource& source) {
    try {
        SourceDatastream stream(source);
        auto raw = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
        return raw->open_datastream(&stream) == LIBRAW_SUCCESS;
    } catch (...) {
        return false;
    }
}

} // namespace zembrask::image

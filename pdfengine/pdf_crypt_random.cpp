/*
 * Supplies random bytes as a callable. SystemRandomSource reads a process-wide atomic flag on
 * every call, so the switch also affects sources made before it was turned on. The fixed fill
 * writes 0, 1, 2 and so on from the start of each request.
 */
#include "pdfengine/pdf_crypt_random.h"

#include "platform/random_bytes.h"

#include <atomic>

namespace zembrask::pdf {
namespace {

std::atomic<bool> gFixedForTesting{false};

void FillFixed(std::span<std::uint8_t> out) {
    // Each byte is its index modulo 256; position 300 holds 44.
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::uint8_t>(i);
}

} // namespace

TRandomSource SystemRandomSource() {
    return [](std::span<std::uint8_t> out) {
        // The flag is read at the time of the call, not when the source is created.
        if (gFixedForTesting.load())
            FillFixed(out);
        else
            platform::FillRandomBytes(out);
    };
}

void SetFixedRandomForTesting(bool on) {
    gFixedForTesting.store(on);
}

TRandomSource FixedRandomSourceForTesting() {
    return FillFixed;
}

std::string RandomBytes(const TRandomSource& source, std::size_t count) {
    // Allocates count bytes and lets the source overwrite all of them.
    std::string out(count, '\0');
    source(std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(out.data()), out.size()));
    return out;
}

} // namespace zembrask::pdf

#include "pdfengine/pdf_crypt_random.h"

#include "platform/random_bytes.h"

namespace zembrask::pdf {

TRandomSource SystemRandomSource() {
    return platform::FillRandomBytes;
}

TRandomSource FixedRandomSourceForTesting() {
    return [](std::span<std::uint8_t> out) {
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = static_cast<std::uint8_t>(i);
    };
}

std::string RandomBytes(const TRandomSource& source, std::size_t count) {
    std::string out(count, '\0');
    source(std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(out.data()), out.size()));
    return out;
}

} // namespace zembrask::pdf

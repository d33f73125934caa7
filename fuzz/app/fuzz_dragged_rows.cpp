// The payload of a drag of image-list rows, which any program can put on a drag.
#include "app/dragged_rows.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view payload(reinterpret_cast<const char*>(data), size);
    for (int rowCount : {0, 1, 1000}) {
        const auto rows = zembrask::app::ParseDraggedRows(payload, 42, rowCount);
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i] < 0 || rows[i] >= rowCount || (i > 0 && rows[i] <= rows[i - 1]))
                std::abort();
    }
    return 0;
}

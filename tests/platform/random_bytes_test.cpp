/*
 * Two 32-byte draws from FillRandomBytes must differ; identical output would mean a repeating
 * source.
 */
#include "platform/random_bytes.h"

#include <array>
#include <gtest/gtest.h>

using zembrask::platform::FillRandomBytes;

TEST(RandomBytes, TwoDrawsDiffer) {
    std::array<std::uint8_t, 32> a{}, b{};
    FillRandomBytes(a);
    FillRandomBytes(b);
    EXPECT_NE(a, b);
}

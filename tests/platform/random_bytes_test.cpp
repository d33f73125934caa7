#include "platform/random_bytes.h"

#include <gtest/gtest.h>

#include <array>

using zembrask::platform::FillRandomBytes;

TEST(RandomBytes, TwoDrawsDiffer) {
    std::array<std::uint8_t, 32> a{}, b{};
    FillRandomBytes(a);
    FillRandomBytes(b);
    EXPECT_NE(a, b);
}

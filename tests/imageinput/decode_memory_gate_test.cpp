// Reads running side by side share a budget for their largest buffers.
#include "codecs/jpeg_decode.h"
#include "imageinput/decode_memory_gate.h"
#include "support/test_support.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace zembrask::image {
namespace {

TEST(DecodeMemoryGate, LargeReadsWaitForEachOtherAndALoneOneAlwaysGoesOn) {
    TDecodeMemoryGate gate(48);
    {
        TDecodeMemoryHold huge(&gate, 100); // over the budget, but alone
        TDecodeMemoryHold none(nullptr, 100);
    }
    std::atomic<bool> second = false;
    std::thread waiting;
    {
        TDecodeMemoryHold first(&gate, 40);
        TDecodeMemoryHold small(&gate, 8); // fits beside it
        waiting = std::thread([&] {
            TDecodeMemoryHold hold(&gate, 16);
            second = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(second);
    }
    waiting.join();
    EXPECT_TRUE(second);
}

// libjpeg's buffer for every coefficient: 4:2:0 at 320 x 240 has 40 x 30 luma blocks and
// 20 x 15 for each chroma component, 128 bytes each.
TEST(DecodeMemoryGate, ProgressiveJpegCoefficientsAreCounted) {
    const auto bytes = test::ReadBytes(test::DataPath("jpeg/image-rs__cat.jpg"));
    codecs::JpegDecoder decoder;
    codecs::JpegInfo info;
    std::string reason;
    ASSERT_TRUE(decoder.ReadHeader(bytes, info, reason)) << reason;
    EXPECT_TRUE(info.progressive);
    EXPECT_EQ(info.coefficientBytes, (40u * 30 + 2 * 20 * 15) * 128);
}

} // namespace
} // namespace zembrask::image

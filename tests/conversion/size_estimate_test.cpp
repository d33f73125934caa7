// The output size estimate follows what the settings do to the images' pixels.
#include "conversion/settings_model.h"
#include "conversion/size_estimate.h"

#include <gtest/gtest.h>

namespace zembrask::conversion {
namespace {

const TEstimateImage kPhotos[] = {
    {4000, 3000, 3'500'000, true},
    {1200, 1800, 400'000, true},
    {0, 0, 1000, false}, // size unknown: not counted
};

std::uint64_t Estimate(void (*change)(TSettingsModel&)) {
    TSettingsModel m;
    change(m);
    return EstimatePdfBytes(kPhotos, m.Settings());
}

TEST(SizeEstimate, FollowsResolutionAndQuality) {
    const std::uint64_t screen = Estimate([](TSettingsModel&) {});
    const std::uint64_t print = Estimate([](TSettingsModel& m) {
        m.SetResolutionForImages(true);
        m.SetResolution(300);
        m.SetJpegQuality(90);
    });
    const std::uint64_t small = Estimate([](TSettingsModel& m) {
        m.SetResolutionForImages(true);
        m.SetResolution(150);
        m.SetJpegQuality(75);
    });
    const std::uint64_t full = Estimate([](TSettingsModel& m) { m.SetFullResolution(true); });
    EXPECT_GT(screen, 0u);
    EXPECT_GT(print, small);
    EXPECT_GT(print, screen);
    // Full resolution places the JPEG files as they are, plus a little for each page.
    EXPECT_GE(full, 3'900'000u);
    EXPECT_LT(full, 3'910'000u);

    std::uint64_t previous = 0;
    for (int q : {10, 50, 75, 90, 95, 100}) {
        TSettingsModel m;
        m.SetJpegQuality(q);
        const std::uint64_t bytes = EstimatePdfBytes(kPhotos, m.Settings());
        EXPECT_GT(bytes, previous) << q;
        previous = bytes;
    }
    EXPECT_EQ(EstimatePdfBytes({}, TSettingsModel().Settings()), 0u);
}

} // namespace
} // namespace zembrask::conversion

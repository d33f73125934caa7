#pragma once
// Independent reference decoding for image tests: ImageMagick reads the same file and we
// compare pixels within a tolerance.

#include "support/test_support.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace zembrask::test {

// ImageMagick's decoding of one frame (or of the file, frameSuffix empty) as 8-bit RGB.
// extraOptions go between the input and the output (for example "-coalesce").
inline RgbImage MagickRgb(const std::filesystem::path& file, const std::string& frameSuffix = "",
                          const std::string& extraOptions = "") {
    TempDir dir;
    auto out = dir / "ref.ppm";
    auto r = Run("/usr/bin/convert " + Quote(file.string() + frameSuffix) + " " + extraOptions +
                 " -depth 8 " + Quote("ppm:" + out.string()));
    if (r.exitCode != 0 || !std::filesystem::exists(out))
        return {};
    return ReadPPM(out);
}

// The largest per-channel difference between two rasters of one size, and how many pixels
// differ by more than tolerance.
struct RasterDiff {
    int maxDifference = 0;
    std::size_t pixelsOver = 0;
};

inline RasterDiff CompareRgb(const RgbImage& a, const RgbImage& b, int tolerance) {
    RasterDiff d;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            int worst = 0;
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(int(a.at(x, y)[c]) - int(b.at(x, y)[c])));
            d.maxDifference = std::max(d.maxDifference, worst);
            if (worst > tolerance)
                ++d.pixelsOver;
        }
    return d;
}

} // namespace zembrask::test

namespace zembrask::test {

// A GoogleTest parameter name from a file name: its letters and digits only.
inline std::string CaseName(const std::string& file) {
    std::string name;
    for (char ch : file)
        if (std::isalnum(static_cast<unsigned char>(ch)))
            name += ch;
    return name;
}

} // namespace zembrask::test

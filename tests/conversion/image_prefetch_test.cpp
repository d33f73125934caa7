// Reading ahead on worker threads: results in row order, failures where they happened, and
// no more reads running or waiting than the workers allow.
#include "conversion/image_prefetch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace zembrask::conversion {
namespace {

namespace fs = std::filesystem;

// Rows are files named by their number; "bad" ones fail. Counts the reads running at once
// and the furthest row started.
class CountingReader : public TImageReaderPort {
public:
    std::atomic<int> running = 0, mostRunning = 0, furthest = -1;
    std::chrono::milliseconds work{2};

    TImageFileInfo Inspect(const fs::path&) override { return {}; }
    TDecodedImage Load(const fs::path& file, int, bool, const TNeededSize&) override {
        const int row = std::stoi(file.stem().string());
        const int now = ++running;
        mostRunning = std::max(mostRunning.load(), now);
        furthest = std::max(furthest.load(), row);
        std::this_thread::sleep_for(work);
        --running;
        if (file.extension() == ".bad")
            throw TConversionError("broken " + std::to_string(row));
        TDecodedImage d;
        d.bitmap.Allocate(row + 1, 1, image::pf24RGB);
        return d;
    }
};

std::vector<fs::path> Rows(int count, std::vector<int> bad = {}) {
    std::vector<fs::path> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(std::to_string(i) +
                       (std::find(bad.begin(), bad.end(), i) != bad.end() ? ".bad" : ".png"));
    return rows;
}

TEST(ImagePrefetcher, RowsComeInOrderWithTheirFailuresAndReadsStayWithinTheWorkers) {
    CountingReader reader;
    const auto rows = Rows(30, {4, 5, 17});
    TImagePrefetcher prefetch(rows, reader, false, false, {}, 3);
    for (int row = 0; row < 30; ++row) {
        if (row == 4 || row == 5 || row == 17) {
            try {
                prefetch.Take(row);
                ADD_FAILURE() << "row " << row << " should fail";
            } catch (const TConversionError& e) {
                EXPECT_EQ(std::string(e.what()), "broken " + std::to_string(row));
            }
            continue;
        }
        EXPECT_EQ(prefetch.Take(row).image->bitmap.Width(), row + 1);
        // The page work on this row is slow: reads run ahead, but only so far.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_LE(reader.furthest.load(), row + 5) << row;
    }
    EXPECT_LE(reader.mostRunning.load(), 3);
    EXPECT_GE(reader.mostRunning.load(), 2); // they did run side by side
}

TEST(ImagePrefetcher, RowsPassedOverAreNotWaitedForGoingBackDoesNotHangNorDoesStopping) {
    CountingReader reader;
    reader.work = std::chrono::milliseconds(20);
    const auto rows = Rows(100);
    const auto start = std::chrono::steady_clock::now();
    {
        TImagePrefetcher prefetch(rows, reader, false, false, {}, 2);
        EXPECT_EQ(prefetch.Take(50).image->bitmap.Width(), 51);
        EXPECT_EQ(prefetch.Take(7).image->bitmap.Width(), 8); // back again: read on the spot
        EXPECT_THROW(prefetch.Take(100), std::out_of_range);
    }
    // Only the reads under way when it was dropped are finished, not the rest of the list.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_LE(reader.furthest.load(), 55);
}

} // namespace
} // namespace zembrask::conversion

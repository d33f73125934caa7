#include "platform/spooled_bytes.h"
#include "support/test_support.h"

#include <csignal>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zembrask::platform {
namespace {

namespace fs = std::filesystem;

std::string Pattern(std::size_t size, unsigned seed) {
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        s[i] = char((i * 131 + seed * 7 + i / 977) & 0xFF);
    return s;
}

std::string Pieces(const TSpooledBytes& bytes, std::size_t& count) {
    std::string all;
    count = 0;
    bytes.ForEachPiece([&](std::string_view piece) {
        all.append(piece);
        ++count;
    });
    return all;
}

TEST(SpooledBytes, StayInMemoryUpToTheLimitThenMoveToANamelessFile) {
    test::TempDir dir;
    const std::string first = Pattern(3000, 1), second = Pattern(5 << 20, 2);
    TSpooledBytes bytes(4096, dir.path());
    bytes.Append(first);
    EXPECT_FALSE(bytes.OnDisk());
    bytes.Append(second);
    EXPECT_TRUE(bytes.OnDisk());
    bytes.Append("end");
    // Unlinked at once: nothing shows in the folder, and nothing is left when it goes.
    EXPECT_TRUE(fs::is_empty(dir.path()));
    const std::string expected = first + second + "end";
    EXPECT_EQ(bytes.Size(), expected.size());
    std::size_t pieces = 0;
    EXPECT_EQ(Pieces(bytes, pieces), expected);
    EXPECT_GT(pieces, 1u); // read back a piece at a time
    TSpooledBytes moved = std::move(bytes);
    EXPECT_EQ(moved.ReadAll(), expected);
    EXPECT_TRUE(bytes.Empty());
}

// Held in memory in pieces of a few megabytes: appends of every size across their borders
// come back in order, in memory and once moved to disk.
TEST(SpooledBytes, AppendsAcrossPiecesKeepTheirOrder) {
    test::TempDir dir;
    TSpooledBytes bytes(std::size_t(12) << 20, dir.path());
    std::string expected;
    for (const std::size_t size : {std::size_t(1), std::size_t(3) << 20, std::size_t(4) << 20,
                                   std::size_t(77), std::size_t(3) << 20}) {
        const std::string part = Pattern(size, unsigned(expected.size()));
        bytes.Append(part);
        expected += part;
        ASSERT_FALSE(bytes.OnDisk());
        EXPECT_EQ(bytes.Size(), expected.size());
    }
    std::size_t pieces = 0;
    EXPECT_EQ(Pieces(bytes, pieces), expected);
    EXPECT_EQ(bytes.ReadAll(), expected);
    const std::string last = Pattern(std::size_t(2) << 20, 9);
    bytes.Append(last);
    expected += last;
    ASSERT_TRUE(bytes.OnDisk());
    EXPECT_EQ(bytes.ReadAll(), expected);
}

TEST(SpooledBytes, HeldStringsStayInMemory) {
    TSpooledBytes bytes(std::string(100, 'x'));
    bytes.Append("y");
    EXPECT_FALSE(bytes.OnDisk());
    EXPECT_EQ(bytes.ReadAll(), std::string(100, 'x') + "y");
}

TEST(SpooledBytes, AFolderThatCannotHoldTheFileIsNamedWithTheReason) {
    const fs::path missing = "/nonexistent-zembrask-folder";
    TSpooledBytes bytes(8, missing);
    bytes.Append("1234");
    try {
        bytes.Append("56789");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("No such file"), std::string::npos) << e.what();
    }
    EXPECT_EQ(bytes.ReadAll(), "1234"); // what was kept before is whole
}

// A file size limit stands in for a full disk: the write fails part way, the error says why,
// and the bytes appended before still read back whole.
TEST(SpooledBytes, AFullDiskFailsTheAppendAndKeepsWhatCameBefore) {
    test::TempDir dir;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{256 << 10, 256 << 10};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::string before = Pattern(200 << 10, 3);
        TSpooledBytes bytes(1024, dir.path());
        bytes.Append(before);
        int code = 1;
        try {
            bytes.Append(Pattern(1 << 20, 4));
        } catch (const std::runtime_error& e) {
            const std::string why = e.what();
            code = why.find(dir.path().string()) != std::string::npos &&
                           why.find("File too large") != std::string::npos
                       ? 0
                       : 2;
        }
        if (code == 0 && (bytes.Size() != before.size() || bytes.ReadAll() != before))
            code = 3;
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no error, 2: error without folder or reason, "
                                         "3: earlier bytes not whole";
}

} // namespace
} // namespace zembrask::platform

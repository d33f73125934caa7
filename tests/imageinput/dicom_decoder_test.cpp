// DICOM and HD Photo read in a decoder process: files on which GDCM or jxrlib asserts, crashes or
// loops end the read with a reason, the test process goes on, and no decoder process is left
// behind.
#include "imageinput/decode_cancel.h"
#include "imageinput/format_detection.h"
#include "imageinput/image_io.h"
#include "imageinput/isolated_reader.h"
#include "imageinput/mapped_file.h"
#include "support/test_support.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace zembrask::image {
namespace {

using test::DataPath;
using Clock = std::chrono::steady_clock;

// Every decoder process started by this test process has been reaped.
void ExpectNoChildLeft() {
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Single-byte and short-run mutations of real files that make GDCM abort on its own
// assertions (named after the assertion), read every way the reader offers.
TEST(DicomDecoder, FilesOnWhichGdcmAbortsFailWithAReason) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(DataPath("dicom/damaged"))) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("abort-"))
            continue;
        SCOPED_TRACE(name);
        ++files;
        TImageIO io;
        io.LoadFromFile(entry.path(), ToInt(ImageFileType::iftDICOM));
        ASSERT_TRUE(io.Aborting);
        EXPECT_TRUE(Contains(io.Params.FailureReason, "DICOM")) << io.Params.FailureReason;
        const TMappedFile mapped(entry.path());
        const TImageReader* reader = FindImageReader(ImageFileType::iftDICOM);
        int width = 0, height = 0;
        EXPECT_FALSE(reader->ReadSize(mapped.bytes(), width, height) && width <= 0);
        EXPECT_GE(reader->CountImages(mapped.bytes()), 0);
        auto sequence = reader->OpenSequence(mapped.bytes());
        TImageBitmap bitmap;
        TImageParams params;
        for (int index : {0, 1}) {
            params.SetImageIndex(index);
            if (!sequence->Read(bitmap, params).ok) {
                EXPECT_FALSE(params.FailureReason.empty());
            }
        }
    }
    EXPECT_GE(files, 8);
    ExpectNoChildLeft();
}

// A decoder that aborts names the signal; a good file read afterwards is not affected.
TEST(DicomDecoder, AbortIsReportedAndTheNextFileReads) {
    TImageIO io;
    io.LoadFromFile(DataPath("dicom/damaged/abort-gdcmFileMetaInformation-436.dcm"),
                    ToInt(ImageFileType::iftDICOM));
    ASSERT_TRUE(io.Aborting);
    EXPECT_EQ(io.Params.FailureReason, "damaged DICOM file: the decoder stopped (Aborted)");
    io.LoadFromFile(DataPath("dicom/pydicom__image_dfl.dcm"));
    ASSERT_FALSE(io.Aborting) << io.Params.FailureReason;
    EXPECT_EQ(io.Bitmap()->Width(), 512);
    ExpectNoChildLeft();
}

// jxrlib crashes in its entropy decoder on these mutations of a real file; the decoder
// process turns the crash into a reason, and a good file reads afterwards.
TEST(HdPhotoDecoder, FilesOnWhichJxrlibCrashesFailWithAReason) {
    for (const char* file : {"jxr/damaged/crash-jxrlib-1.wdp", "jxr/damaged/crash-jxrlib-2.wdp"}) {
        SCOPED_TRACE(file);
        TImageIO io;
        io.LoadFromFile(DataPath(file), ToInt(ImageFileType::iftHDP));
        ASSERT_TRUE(io.Aborting);
        EXPECT_TRUE(Contains(io.Params.FailureReason, "HD Photo")) << io.Params.FailureReason;
    }
    TImageIO io;
    io.LoadFromFile(DataPath("jxr/jxrlib-glencoe__red.wdp"));
    ASSERT_FALSE(io.Aborting) << io.Params.FailureReason;
    EXPECT_EQ(io.Bitmap()->Width(), 10);
    ExpectNoChildLeft();
}

const TIsolatedFormat kDicomSoon{TCodecModuleId::Dicom, ImageFileType::iftDICOM, "DICOM",
                                 std::chrono::seconds(1)};

// A file GDCM keeps decoding for far longer than any image takes: the time limit turns it
// into a reason.
TEST(DicomDecoder, HangBecomesAReasonAtTheTimeLimit) {
    const TMappedFile mapped(DataPath("dicom/damaged/hang-j2k.dcm"));
    TImageBitmap bitmap;
    TImageParams params;
    EXPECT_FALSE(ReadIsolated(kDicomSoon, mapped.bytes(), bitmap, params).ok);
    EXPECT_EQ(params.FailureReason, "damaged DICOM file: the decoder did not finish in 1 s");
    EXPECT_TRUE(bitmap.IsEmpty());
    ExpectNoChildLeft();
}

// Cancelling ends a decoder in progress at once, long before its time limit.
TEST(DicomDecoder, CancelEndsTheDecoderAtOnce) {
    const TIsolatedFormat patient{TCodecModuleId::Dicom, ImageFileType::iftDICOM, "DICOM",
                                  std::chrono::seconds(120)};
    const TMappedFile mapped(DataPath("dicom/damaged/hang-j2k.dcm"));
    const auto start = Clock::now();
    const TDecodeCancelScope scope(
        [start] { return Clock::now() - start > std::chrono::milliseconds(300); });
    TImageBitmap bitmap;
    TImageParams params;
    EXPECT_FALSE(ReadIsolated(patient, mapped.bytes(), bitmap, params).ok);
    EXPECT_EQ(params.FailureReason, "the reading was cancelled");
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(60));
    ExpectNoChildLeft();
}

} // namespace
} // namespace zembrask::image

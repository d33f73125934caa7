// JPEG files kept at full resolution are read from their files only when the PDF is saved.
#include "conversion/conversion_backend.h"
#include "conversion/conversion_driver.h"
#include "conversion/settings_model.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace zembrask::conversion {
namespace {

namespace fs = std::filesystem;

// Changes a file already placed while the next one is read.
struct ChangingHost : TConversionHost {
    // The path overwritten during progress: an unrelated file on the first run, the first input on
    // the second.
    fs::path changed;
    // Each report is stored as "path: message", so the test can count how many were made.
    std::vector<std::string> errors;
    // Always agrees, so an existing output never stops the run.
    bool AskOverwrite(const fs::path&) override { return true; }
    void ImageProgress(std::size_t index, std::size_t, const fs::path&) override {
        // Index 1 is the second image, so the overwrite lands after the first file is placed but
        // before the PDF is saved.
        if (index == 1)
            test::WriteText(changed, "no longer a photograph");
    }
    void Error(const fs::path& file, const std::string& message) override {
        errors.push_back(file.string() + ": " + message);
    }
};

TEST(JpegFilePlacement, FileChangedBeforeSavingIsNamedAndNothingWritten) {
    auto backend = MakeProductionBackend();
    if (!backend)
        GTEST_SKIP() << "no image input or PDF facade in this build";
    test::TempDir dir;
    const fs::path first = dir / "first.jpg", second = dir / "second.jpg", out = dir / "out.pdf";
    fs::copy_file(test::DataPath("jpeg/image-rs__cat.jpg"), first);
    fs::copy_file(test::DataPath("jpeg/pillow__hopper.jpg"), second);
    TSettingsModel model;
    model.SetSavePath(out.string());
    // Full resolution keeps JPEG files to be read from disk at saving time, which is the path
    // under test.
    model.SetFullResolution(true);
    auto pdf = backend->NewPdf();
    TConversionServices services{backend->Reader(), backend->Encoder(), *pdf, 1, {}, {}};

    ChangingHost host;
    // The baseline run touches only an unrelated file and must complete and write the PDF. The
    // output is removed afterwards so the later absence check means something.
    host.changed = dir / "unrelated.txt";
    auto result = RunConversion({model.Settings(), {first, second}}, services, host);
    ASSERT_EQ(result.outcome, TConversionOutcome::coCompleted) << result.error;
    ASSERT_TRUE(fs::exists(out));
    fs::remove(out);

    // Now the first input is overwritten mid-run. The run must fail with the quoted file name in
    // its error, report exactly one error and leave no output file.
    host.changed = first;
    result = RunConversion({model.Settings(), {first, second}}, services, host);
    EXPECT_EQ(result.outcome, TConversionOutcome::coFailed);
    EXPECT_NE(result.error.find("\"" + first.string() + "\" changed while the PDF was made"),
              std::string::npos)
        << result.error;
    EXPECT_EQ(host.errors.size(), 1u);
    EXPECT_FALSE(fs::exists(out));
}

} // namespace
} // namespace zembrask::conversion

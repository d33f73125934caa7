#include "conversion/conversion_driver.h"
#include "conversion/settings_model.h"
#include "conversion_fakes.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace zembrask::conversion {
namespace {

using namespace test_fakes;
using test::TempDir;

struct RecordingHost : TConversionHost {
    bool answer = true;
    int cancelAfterImages = -1;
    std::vector<std::string> warnings, errors;
    std::vector<fs::path> asked;
    int images = 0;
    bool AskOverwrite(const fs::path& p) override {
        asked.push_back(p);
        return answer;
    }
    void ImageProgress(std::size_t, std::size_t, const fs::path&) override { ++images; }
    std::function<bool()> cancelWhen;
    bool CancelRequested() override {
        return (cancelAfterImages >= 0 && images >= cancelAfterImages) ||
               (cancelWhen && cancelWhen());
    }
    void Warning(const fs::path& f, const std::string& m) override {
        warnings.push_back(f.filename().string() + ": " + m);
    }
    void Error(const fs::path& f, const std::string& m) override {
        errors.push_back(f.filename().string() + ": " + m);
    }
};

class Driver : public ::testing::Test {
protected:
    Driver() { model.SetSavePath(dir.path().string()); }

    fs::path AddStill(const std::string& name, int w, int h) {
        fs::path p = dir / name;
        reader.files[p] = {{}, {{w, h}}, "", ""};
        return p;
    }
    fs::path AddFrames(const std::string& name, TMultiImageKind kind, bool looping, int count) {
        fs::path p = dir / name;
        FakeFile f;
        f.info = {kind, looping, count};
        for (int k = 0; k < count; ++k)
            f.frames.push_back({100 + k, 50}); // frame k is 100+k pixels wide
        reader.files[p] = f;
        return p;
    }
    TConversionResult Run(std::vector<fs::path> images, unsigned threads = 1) {
        TConversionJob job{model.Settings(), std::move(images), skipUnreadable};
        TConversionServices services{reader,
                                     encoder,
                                     pdf,
                                     threads,
                                     [] {
                                         std::tm t{};
                                         t.tm_year = 119, t.tm_mon = 2, t.tm_mday = 26;
                                         t.tm_hour = 14, t.tm_min = 30, t.tm_sec = 15;
                                         return t;
                                     },
                                     [this] { return dir / "default"; }};
        return RunConversion(job, services, host);
    }
    bool skipUnreadable = false;
    // Widths of the images on each page of saved document d.
    std::vector<std::vector<int>> Widths(std::size_t d = 0) {
        std::vector<std::vector<int>> pages;
        for (const FakePage& p : pdf.saved.at(d).pages) {
            pages.emplace_back();
            for (const DrawnImage& i : p.images)
                pages.back().push_back(i.pixelWidth);
        }
        return pages;
    }

    TempDir dir;
    TSettingsModel model;
    FakeReader reader;
    FakeEncoder encoder;
    FakePdf pdf;
    RecordingHost host;
};

// The A4 example: 1 x 1, Around Space 10, a 2000 x 1000 photograph, drawn in inches.
TEST_F(Driver, PlacesAPhotoAtTheTopLeftOfItsCell) {
    model.SetAroundSpace(10);
    TConversionResult r = Run({AddStill("photo.jpg", 2000, 1000)});
    ASSERT_EQ(r.outcome, TConversionOutcome::coCompleted) << r.error;
    ASSERT_EQ(r.written, std::vector<fs::path>{dir / "20190326143015.pdf"});
    ASSERT_EQ(pdf.saved.size(), 1u);
    ASSERT_EQ(pdf.saved[0].pages.size(), 1u); // drawn on the document's own first page
    const DrawnImage& img = pdf.saved[0].pages[0].images.at(0);
    EXPECT_EQ(img.pixelWidth, 773);
    EXPECT_EQ(img.pixelHeight, 386);
    EXPECT_EQ(img.quality, 100);
    EXPECT_DOUBLE_EQ(img.x, 10.0 / 96);
    EXPECT_DOUBLE_EQ(img.y, 10.0 / 96);
    EXPECT_NEAR(img.w, 8.052, 5e-4);
    EXPECT_NEAR(img.h, 4.021, 5e-4);
    EXPECT_FALSE(pdf.saved[0].info);
    EXPECT_FALSE(pdf.open);

    // In centimetres the page is set in millimetres and the image placed in millimetres.
    model.SetPageUnit(TUnit::unCentimeters);
    model.SetAutoFit(false);
    r = Run({AddStill("photo.jpg", 2000, 1000)});
    const FakePage& page = pdf.saved.at(1).pages[0];
    EXPECT_TRUE(page.setup.millimetres);
    EXPECT_NEAR(page.setup.width, 210, 1e-9);
    EXPECT_EQ(page.images[0].quality, 90);
    EXPECT_NEAR(page.images[0].x, 10.0 / 96 * 25.39, 1e-9);
    EXPECT_NEAR(page.images[0].w, 2000.0 / 96 * 25.39, 1e-9);
}

// A reader may hand over a reduced decoding; the layout still goes by the image's own size.
TEST_F(Driver, ReducedDecodingsAreLaidOutByTheirFullSize) {
    model.SetAroundSpace(10);
    struct Case {
        bool autoFit;
        double scale;
        int width, height;
    };
    for (const Case& c : {Case{true, 100, 773, 386}, Case{false, 50, 1000, 500},
                          Case{false, 40, 800, 400}, Case{false, 10, 200, 100}}) {
        model.SetAutoFit(c.autoFit);
        model.SetScale(c.scale);
        fs::path photo = AddStill("photo.jpg", 2000, 1000);
        reader.files[photo].reducible = true;
        for (unsigned threads : {1u, 2u}) {
            pdf.saved.clear();
            TConversionResult r = Run({photo, photo}, threads);
            ASSERT_EQ(r.outcome, TConversionOutcome::coCompleted) << r.error;
            for (const FakePage& page : pdf.saved.at(0).pages) {
                const DrawnImage& img = page.images.at(0);
                EXPECT_EQ(img.pixelWidth, c.width) << c.scale << " " << threads;
                EXPECT_EQ(img.pixelHeight, c.height) << c.scale << " " << threads;
            }
        }
    }
}

// Thin images keep a pixel; fax pages (204 x 98 dpi) are made square before the layout, by
// their full size even when the reader handed over a reduced decoding.
TEST_F(Driver, ThinAndFaxImagesKeepTheirShape) {
    model.SetAroundSpace(10);
    fs::path thin = AddStill("thin.png", 2000, 2);
    fs::path fax = AddStill("fax.tif", 1728, 1146);
    reader.files[fax].dpiX = 204, reader.files[fax].dpiY = 98;
    fs::path bigFax = AddStill("bigfax.jpg", 3456, 2292);
    reader.files[bigFax].dpiX = 204, reader.files[bigFax].dpiY = 98;
    reader.files[bigFax].reducible = true;
    struct Case {
        bool autoFit;
        double scale;
        std::vector<std::pair<int, int>> want; // thin, fax, big fax
    };
    const Case cases[] = {
        {true, 100, {{773, 1}, {773, 1067}, {773, 1067}}},
        {false, 10, {{200, 1}, {172, 238}, {345, 477}}},
    };
    for (const Case& c : cases) {
        model.SetAutoFit(c.autoFit);
        model.SetScale(c.scale);
        for (unsigned threads : {1u, 2u}) {
            SCOPED_TRACE(testing::Message() << c.autoFit << " " << threads);
            pdf.saved.clear();
            host.warnings.clear();
            TConversionResult r = Run({thin, fax, bigFax}, threads);
            ASSERT_EQ(r.outcome, TConversionOutcome::coCompleted) << r.error;
            EXPECT_TRUE(host.warnings.empty()) << testing::PrintToString(host.warnings);
            const auto& pages = pdf.saved.at(0).pages;
            ASSERT_EQ(pages.size(), 3u);
            for (std::size_t i = 0; i < 3; ++i) {
                const DrawnImage& img = pages[i].images.at(0);
                EXPECT_EQ(img.pixelWidth, c.want[i].first) << i;
                EXPECT_EQ(img.pixelHeight, c.want[i].second) << i;
            }
        }
    }
}

// 2 x 2 with a looping three-frame GIF and three stills: six images in reading order.
TEST_F(Driver, SplitFramesFillPagesInReadingOrder) {
    model.SetRowCount(2);
    model.SetColumnCount(2);
    auto r = Run({AddFrames("anim.gif", TMultiImageKind::mikGIF, true, 3), AddStill("a.png", 10, 5),
                  AddStill("b.png", 20, 5), AddStill("c.png", 30, 5)});
    ASSERT_EQ(r.outcome, TConversionOutcome::coCompleted) << r.error;
    EXPECT_EQ(Widths(), (std::vector<std::vector<int>>{{100, 101, 102, 10}, {20, 30}}));

    // Five frames in 2 x 2: the split stops collecting; frame 4 opens the next page.
    pdf.saved.clear();
    fs::path next = dir / "later";
    fs::create_directory(next);
    model.SetSavePath(next.string());
    r = Run({AddFrames("five.gif", TMultiImageKind::mikGIF, true, 5), AddStill("d.png", 40, 5)});
    EXPECT_EQ(Widths(), (std::vector<std::vector<int>>{{100, 101, 102, 103}, {104, 40}}));
}

TEST_F(Driver, WhatIsNotSplitGivesItsFirstImage) {
    struct Case {
        TMultiImageKind kind;
        bool looping;
        int frames;
        bool split;
        std::size_t images;
    };
    const Case cases[] = {
        {TMultiImageKind::mikGIF, false, 3, true, 1},   // no looping marker
        {TMultiImageKind::mikGIF, true, 1, true, 1},    // looping, one frame: read as a still
        {TMultiImageKind::mikGIF, true, 3, false, 1},   // splitting off
        {TMultiImageKind::mikTIFF, false, 3, false, 1}, // multi-page TIFF, splitting off
        {TMultiImageKind::mikTIFF, false, 3, true, 3},
        {TMultiImageKind::mikFrames, false, 3, true, 3}, // animated WebP, DICOM frames
        {TMultiImageKind::mikFrames, false, 3, false, 1},
    };
    for (const Case& c : cases) {
        pdf.saved.clear();
        reader.loads.clear();
        model.SetSplitFrames(c.split);
        model.SetRowCount(3);
        model.SetColumnCount(3);
        auto r = Run({AddFrames("multi", c.kind, c.looping, c.frames)});
        ASSERT_EQ(r.outcome, TConversionOutcome::coCompleted);
        EXPECT_EQ(pdf.saved.at(0).pages[0].images.size(), c.images);
        if (c.images == 1) {
            EXPECT_EQ(reader.loads, std::vector<std::string>{"multi#-1"});
        }
    }
}

// One PDF per page; documents written within the same second get _1, _2.
TEST_F(Driver, IndividualOutputNamesEveryDocument) {
    model.SetOutputMode(TOutputMode::omMultiPDF);
    model.SetAddInfo(true);
    model.SetTitle("Tr\xC3\xA8s");
    auto r = Run({AddFrames("anim.gif", TMultiImageKind::mikGIF, true, 3)});
    ASSERT_EQ(r.outcome, TConversionOutcome::coCompleted) << r.error;
    EXPECT_EQ(r.written,
              (std::vector<fs::path>{dir / "20190326143015.pdf", dir / "20190326143015_1.pdf",
                                     dir / "20190326143015_2.pdf"}));
    ASSERT_EQ(pdf.saved.size(), 3u);
    for (const FakeDocument& d : pdf.saved) {
        EXPECT_EQ(d.pages.size(), 1u);
        EXPECT_EQ(d.pages[0].images.size(), 1u);
        EXPECT_EQ(d.title, u"Tr\u00e8s");
    }
}

TEST_F(Driver, ExistingFileByFileExistMode) {
    fs::path target = dir / "album.pdf";
    test::WriteText(target, "old");
    model.SetSavePath(target.string());
    fs::path img = AddStill("a.png", 10, 10);

    // Overwrite in individual output: never twice into one file.
    model.SetOutputMode(TOutputMode::omMultiPDF);
    auto r = Run({img, img});
    EXPECT_EQ(r.written, (std::vector<fs::path>{target, dir / "album_1.pdf"}));

    // Confirmation answered No: nothing written, the old file stays.
    test::WriteText(target, "old");
    model.SetOutputMode(TOutputMode::omSinglePDF);
    model.SetFileExistMode(TFileExistMode::femConfirmation);
    host.answer = false;
    r = Run({img});
    EXPECT_EQ(r.outcome, TConversionOutcome::coCompleted);
    EXPECT_TRUE(r.written.empty());
    EXPECT_EQ(r.declined, 1);
    EXPECT_EQ(host.asked, std::vector<fs::path>{target});
    EXPECT_EQ(test::ReadText(target), "old");

    // Default name: a time-stamped file beside it.
    model.SetFileExistMode(TFileExistMode::femDefaultName);
    r = Run({img});
    EXPECT_EQ(r.written, std::vector<fs::path>{dir / "20190326143015.pdf"});
    EXPECT_EQ(test::ReadText(target), "old");
}

// A file that cannot be read ends the conversion naming it; no PDF is left, an older file
// at the target stays as it was.
TEST_F(Driver, FailuresNameTheFileAndLeaveNoPdf) {
    fs::path target = dir / "out.pdf";
    test::WriteText(target, "old");
    model.SetSavePath(target.string());
    fs::path bad = dir / "bad.jpg";
    reader.files[bad] = {{}, {{10, 10}}, "truncated JPEG header", ""};
    auto r = Run({AddStill("a.png", 10, 10), bad, AddStill("c.png", 10, 10)});
    EXPECT_EQ(r.outcome, TConversionOutcome::coFailed);
    EXPECT_EQ(r.errorFile, bad);
    EXPECT_EQ(host.errors, std::vector<std::string>{"bad.jpg: truncated JPEG header"});
    EXPECT_TRUE(pdf.saved.empty());
    EXPECT_FALSE(pdf.open);
    EXPECT_EQ(test::ReadText(target), "old");

    // A save the engine fails: named by the PDF, nothing left behind.
    host.errors.clear();
    pdf.failSave = true;
    r = Run({AddStill("a.png", 10, 10)});
    EXPECT_EQ(r.outcome, TConversionOutcome::coFailed);
    EXPECT_EQ(r.errorFile, target);
    EXPECT_FALSE(r.writeProtected);
    EXPECT_EQ(host.errors, std::vector<std::string>{"out.pdf: disk full"});

    // A PDF this user may not replace: a failure of its own kind, for the window to ask about.
    host.errors.clear();
    pdf.writeProtected = true;
    r = Run({AddStill("a.png", 10, 10)});
    EXPECT_EQ(r.outcome, TConversionOutcome::coFailed);
    EXPECT_TRUE(r.writeProtected);
    EXPECT_EQ(r.errorFile, target);
    EXPECT_EQ(host.errors, std::vector<std::string>{"out.pdf: the file is write-protected"});
    EXPECT_FALSE(pdf.open);
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(dir.path()))
        files += e.is_regular_file();
    EXPECT_EQ(files, 1u); // only the old out.pdf
}

// Asked to go on without them, unreadable images are named and left out; the next image
// takes their cell. With nothing readable, nothing is written.
TEST_F(Driver, UnreadableImagesLeftOutWhenAsked) {
    skipUnreadable = true;
    fs::path bad = dir / "bad.jpg", worse = dir / "worse.jpg";
    reader.files[bad] = {{}, {{10, 10}}, "truncated JPEG header", ""};
    reader.files[worse] = {{}, {{10, 10}}, "not a JPEG", ""};
    for (unsigned threads : {1u, 3u}) {
        SCOPED_TRACE(threads);
        model.SetOutputMode(TOutputMode::omSinglePDF);
        model.SetRowCount(2);
        host = {};
        pdf.saved.clear();
        auto r = Run({AddStill("a.png", 11, 10), bad, AddStill("c.png", 12, 10), worse,
                      AddStill("e.png", 13, 10)},
                     threads);
        EXPECT_EQ(r.outcome, TConversionOutcome::coCompleted);
        EXPECT_EQ(r.skipped, (std::vector<fs::path>{bad, worse}));
        EXPECT_EQ(host.warnings,
                  (std::vector<std::string>{"bad.jpg: skipped: truncated JPEG header",
                                            "worse.jpg: skipped: not a JPEG"}));
        EXPECT_TRUE(host.errors.empty());
        ASSERT_EQ(pdf.saved.size(), 1u);
        EXPECT_EQ(Widths(), (std::vector<std::vector<int>>{{11, 12}, {13}}));

        // One PDF per image: none for the unreadable ones, also at the end of the list.
        model.SetOutputMode(TOutputMode::omMultiPDF);
        model.SetRowCount(1);
        pdf.saved.clear();
        r = Run({AddStill("a.png", 11, 10), bad, AddStill("c.png", 12, 10), worse}, threads);
        EXPECT_EQ(r.outcome, TConversionOutcome::coCompleted);
        ASSERT_EQ(pdf.saved.size(), 2u);
        EXPECT_EQ(Widths(1), (std::vector<std::vector<int>>{{12}}));
    }

    for (TOutputMode mode : {TOutputMode::omSinglePDF, TOutputMode::omMultiPDF}) {
        model.SetOutputMode(mode);
        host = {};
        pdf.saved.clear();
        auto r = Run({bad, worse});
        EXPECT_EQ(r.outcome, TConversionOutcome::coFailed);
        EXPECT_NE(r.error.find("none of the images could be read"), std::string::npos);
        EXPECT_TRUE(pdf.saved.empty());
        EXPECT_FALSE(pdf.open);
    }
}

TEST_F(Driver, WarningsNameTheFileAndTheConversionGoesOn) {
    fs::path cut = dir / "cut.jpg";
    reader.files[cut] = {{}, {{10, 10}}, "", "JPEG data cut short"};
    model.SetAroundSpace(100);
    model.SetRowCount(10);
    auto r = Run({cut});
    EXPECT_EQ(r.outcome, TConversionOutcome::coCompleted);
    // The space leaves no room in the 10-row grid either: the cell stays empty.
    EXPECT_EQ(host.warnings,
              (std::vector<std::string>{"cut.jpg: JPEG data cut short",
                                        "cut.jpg: no room for the image in its cell; left out"}));
    EXPECT_EQ(r.written.size(), 1u);
}

// A stop asked for after the last image is drawn: nothing is saved, and an existing target
// keeps its content.
TEST_F(Driver, CancelBeforeSaveLeavesTheTargetAsItWas) {
    const fs::path target = dir / "album.pdf";
    test::WriteText(target, "old");
    model.SetSavePath(target.string());
    host.cancelWhen = [this] {
        return std::any_of(pdf.log.begin(), pdf.log.end(),
                           [](const std::string& e) { return e.rfind("draw", 0) == 0; });
    };
    auto r = Run({AddStill("a.png", 10, 10)});
    EXPECT_EQ(r.outcome, TConversionOutcome::coCancelled);
    EXPECT_TRUE(r.written.empty());
    EXPECT_EQ(test::ReadText(target), "old");
    std::vector<fs::path> left;
    for (const auto& e : fs::directory_iterator(dir.path()))
        left.push_back(e.path());
    EXPECT_EQ(left, std::vector<fs::path>{target});
    EXPECT_FALSE(pdf.open);
}

// An output path that is one of the inputs, by any name, is refused before anything is
// written; time-stamped names beside it are not.
TEST_F(Driver, OutputNeverReplacesAnInput) {
    const fs::path photo = AddStill("photo.jpg", 10, 10);
    test::WriteText(photo, "jpeg bytes");
    fs::create_directory(dir / "sub");
    fs::create_symlink(photo, dir / "link.jpg");
    const fs::path other = AddStill("other.jpg", 10, 10);
    test::WriteText(other, "other");
    struct Case {
        std::string output;
        TOutputMode mode;
        TFileExistMode exist;
        bool refused;
    };
    const Case cases[] = {
        {photo.string(), TOutputMode::omSinglePDF, TFileExistMode::femOverwrite, true},
        {(dir / "sub" / ".." / "photo.jpg").string(), TOutputMode::omSinglePDF,
         TFileExistMode::femOverwrite, true},
        {(dir / "link.jpg").string(), TOutputMode::omSinglePDF, TFileExistMode::femOverwrite, true},
        {photo.string(), TOutputMode::omMultiPDF, TFileExistMode::femOverwrite, true},
        {photo.string(), TOutputMode::omSinglePDF, TFileExistMode::femConfirmation, true},
        {photo.string(), TOutputMode::omSinglePDF, TFileExistMode::femDefaultName, false},
        {other.string(), TOutputMode::omSinglePDF, TFileExistMode::femOverwrite, false},
        {dir.path().string(), TOutputMode::omSinglePDF, TFileExistMode::femOverwrite, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        model.SetSavePath(c.output);
        model.SetOutputMode(c.mode);
        model.SetFileExistMode(c.exist);
        host.errors.clear();
        pdf.log.clear();
        auto r = Run({AddStill("a.png", 10, 10), photo});
        EXPECT_EQ(test::ReadText(photo), "jpeg bytes");
        if (c.refused) {
            EXPECT_EQ(r.outcome, TConversionOutcome::coFailed);
            EXPECT_EQ(r.errorFile, photo);
            EXPECT_TRUE(pdf.log.empty());
            EXPECT_EQ(host.errors.size(), 1u);
        } else {
            EXPECT_EQ(r.outcome, TConversionOutcome::coCompleted) << r.error;
        }
    }
}

// Documents finished before the stop stay; the one being built when it came is not written.
TEST_F(Driver, CancelWritesNothingMore) {
    model.SetOutputMode(TOutputMode::omMultiPDF);
    host.cancelAfterImages = 2;
    auto r = Run({AddStill("a.png", 10, 10), AddStill("b.png", 10, 10), AddStill("c.png", 1, 1)});
    EXPECT_EQ(r.outcome, TConversionOutcome::coCancelled);
    EXPECT_EQ(r.written.size(), 1u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    EXPECT_FALSE(pdf.open);
}

// Resampling and encoding side by side gives the same document as one after the other.
TEST_F(Driver, ParallelPagesEqualSequentialOnes) {
    model.SetRowCount(3);
    model.SetColumnCount(3);
    std::vector<fs::path> images;
    for (int i = 0; i < 20; ++i)
        images.push_back(AddStill("i" + std::to_string(i) + ".png", 300 + 97 * i, 200 + 31 * i));
    Run(images, 1);
    std::vector<std::string> sequential = pdf.log;
    pdf = FakePdf();
    Run(images, 4);
    EXPECT_EQ(pdf.log, sequential);
    EXPECT_EQ(pdf.saved.at(0).pages.size(), 3u);

    // Reading ahead does not change which failure ends the conversion.
    reader.files[images[7]].error = "broken";
    reader.files[images[12]].error = "also broken";
    auto r = Run(images, 4);
    EXPECT_EQ(r.outcome, TConversionOutcome::coFailed);
    EXPECT_EQ(r.errorFile, images[7]);
    EXPECT_EQ(pdf.saved.size(), 1u);
}

} // namespace
} // namespace zembrask::conversion

namespace zembrask::conversion {
namespace {

// Two conversions in one process at once, each on its own settings, do not disturb
// each other.
TEST(DriverThreads, ConversionsSideBySideStayApart) {
    using namespace test_fakes;
    struct Side {
        TempDir dir;
        TSettingsModel model;
        FakeReader reader;
        FakeEncoder encoder;
        FakePdf pdf;
        RecordingHost host;
        TConversionResult result;
    };
    Side sides[2];
    for (int k = 0; k < 2; ++k) {
        Side& s = sides[k];
        s.model.SetSavePath((s.dir / "out.pdf").string());
        s.model.SetRowCount(k + 1);
        s.model.SetPageUnit(k ? TUnit::unMillimeters : TUnit::unInches);
        for (int i = 0; i < 30; ++i)
            s.reader.files[s.dir / std::to_string(i)] = {{}, {{50 + k, 40}}, "", ""};
    }
    auto run = [](Side& s) {
        std::vector<fs::path> images;
        for (int i = 0; i < 30; ++i)
            images.push_back(s.dir / std::to_string(i));
        TConversionServices services{s.reader, s.encoder, s.pdf, 2, nullptr, nullptr};
        s.result = RunConversion({s.model.Settings(), images}, services, s.host);
    };
    std::thread other(run, std::ref(sides[1]));
    run(sides[0]);
    other.join();
    for (int k = 0; k < 2; ++k) {
        const Side& s = sides[k];
        ASSERT_EQ(s.result.written, std::vector<fs::path>{s.dir / "out.pdf"});
        const FakeDocument& d = s.pdf.saved.at(0);
        EXPECT_EQ(d.pages.size(), k ? 15u : 30u);
        EXPECT_EQ(d.pages[0].setup.millimetres, k == 1);
        for (const FakePage& p : d.pages)
            for (const DrawnImage& i : p.images)
                EXPECT_EQ(i.pixelWidth, 50 + k);
    }
}

} // namespace
} // namespace zembrask::conversion

namespace zembrask::conversion {
namespace {

// A ticked password pair that is half filled stops the conversion before anything is made:
// no document, no output folder, no file; the message names the pair.
TEST(DriverSecurity, HalfFilledPasswordPairWritesNothing) {
    test::TempDir dir;
    TSettingsModel model;
    const fs::path out = dir / "not yet" / "out.pdf";
    model.SetSavePath(out.string());
    model.SetSecurityEnabled(true);
    model.SetRequirePermissionPassword(true);
    model.SetPermissionPassword("owner");
    test_fakes::FakeReader reader;
    const fs::path image = dir / "a.png";
    reader.files[image] = {{}, {{10, 10}}, "", ""};
    test_fakes::FakeEncoder encoder;
    test_fakes::FakePdf pdf;
    RecordingHost host;
    TConversionServices services{reader, encoder, pdf, 1, {}, [&] { return dir / "default"; }};
    const auto r = RunConversion({model.Settings(), {image}}, services, host);
    EXPECT_EQ(r.outcome, TConversionOutcome::coFailed);
    EXPECT_NE(r.error.find("Need password to edit document"), std::string::npos) << r.error;
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_TRUE(pdf.log.empty());
    EXPECT_FALSE(fs::exists(dir / "not yet"));
    EXPECT_FALSE(fs::exists(dir / "default"));

    model.SetPermissionPasswordRepeat("OWNER");
    const auto ok = RunConversion({model.Settings(), {image}}, services, host);
    EXPECT_EQ(ok.outcome, TConversionOutcome::coCompleted) << ok.error;
    EXPECT_TRUE(fs::exists(out));
}

} // namespace
} // namespace zembrask::conversion

/*
 * Serves decoded frames and records PDF calls from in-memory state so tests can check the order
 * and results of a conversion. FakeReader looks files up by path in `files`, logs each Load as
 * "name#index" under a mutex, and returns a 24-bit bitmap with every byte set to 200. FakeEncoder
 * writes a bitmap's width, height and quality as text. FakePdf keeps those texts as its images and
 * parses them back when an image is drawn. It also holds one document at a time: SetupPage picks
 * the page that DrawImage adds to, and a successful SaveToFile appends a copy of that document to
 * `saved`.
 */
#pragma once
// Stand-ins for the image input and the PDF facade that record what the conversion asks of
// them, so the order of work can be checked without real codecs.

#include "conversion/conversion_driver.h"
#include "support/test_support.h"

#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace zembrask::conversion::test_fakes {

namespace fs = std::filesystem;

// Each file is a list of frame sizes; frame k of "x.gif" is a bitmap of that size.
struct FakeFile {
    TImageFileInfo info;
    std::vector<std::pair<int, int>> frames;
    std::string error;      // Load throws this
    std::string warning;    // Load warns with this
    bool reducible = false; // decoded at 1/2, 1/4 or 1/8 when that is still as large as needed
    int dpiX = 300, dpiY = 300;
};

class FakeReader : public TImageReaderPort {
public:
    std::map<fs::path, FakeFile> files;
    std::vector<std::string> loads; // "name#index"

    TImageFileInfo Inspect(const fs::path& file) override { return Get(file).info; }
    TDecodedImage Load(const fs::path& file, int index, bool, const TNeededSize& needed) override {
        const FakeFile& f = Get(file);
        {
            // Load can run on several threads at once, so the shared `loads` list is only appended
            // to under the lock.
            std::lock_guard<std::mutex> lock(mutex_);
            loads.push_back(file.filename().string() + "#" + std::to_string(index));
        }
        if (!f.error.empty())
            throw TConversionError(f.error);
        // A negative index, as used for a still image, takes frame 0; an index past the last frame
        // makes `at` throw std::out_of_range.
        auto [w, h] = f.frames.at(std::size_t(index < 0 ? 0 : index));
        TDecodedImage d;
        // Halving happens only for reducible files with a `needed` callback, and only then are
        // fullWidth and fullHeight set. For example, a 1000x800 frame needing 300x200 halves once
        // to 500x400, then stops because 250 is below 300.
        if (f.reducible && needed) {
            TPlacedSize least = needed(w, h);
            d.fullWidth = w;
            d.fullHeight = h;
            // The bound of 3 caps the reduction at 1/8.
            for (int k = 0; k < 3 && w / 2 >= least.width && h / 2 >= least.height; ++k)
                w /= 2, h /= 2;
        }
        d.bitmap.Allocate(w, h, image::pf24RGB);
        d.bitmap.DpiX = f.dpiX;
        d.bitmap.DpiY = f.dpiY;
        d.bitmap.DpiFromFile = true;
        for (auto& b : d.bitmap.Pixels())
            b = 200;
        if (!f.warning.empty())
            d.warnings.push_back(f.warning);
        return d;
    }

private:
    std::mutex mutex_;
    // A path missing from `files` fails with TConversionError, so Inspect and Load behave as they
    // would for an unreadable file.
    const FakeFile& Get(const fs::path& file) {
        auto it = files.find(file);
        if (it == files.end())
            throw TConversionError("no such fake file");
        return it->second;
    }
};

// "JPEG" bytes that carry the bitmap's size and the quality.
class FakeEncoder : public TJpegEncoderPort {
public:
    std::vector<std::uint8_t> Encode(image::TImageBitmap& b, int quality) override {
        // The text has the form "width height quality", the three fields that FakePdf::Field reads
        // back.
        std::string text = std::to_string(b.Width()) + " " + std::to_string(b.Height()) + " " +
                           std::to_string(quality);
        return {text.begin(), text.end()};
    }
};

struct DrawnImage {
    int pixelWidth, pixelHeight, quality;
    double x, y, w, h;
};

struct FakePage {
    TPageSetup setup;
    std::vector<DrawnImage> images;
};

struct FakeDocument {
    std::vector<FakePage> pages{1}; // a new document holds one blank page
    std::u16string title, author;
    bool info = false;
    int current = -1;
};

class FakePdf : public TPdfWriterPort {
public:
    std::vector<FakeDocument> saved; // in the order written
    std::vector<std::string> log;    // every call, for comparing runs
    bool failSave = false;
    bool writeProtected = false;
    bool open = false;

    bool NewDocument() override {
        log.push_back("new");
        doc_ = FakeDocument{};
        open = true;
        return true;
    }
    // A new document counts its initial blank page, so this returns 1 before any SetupPage.
    int PageCount() override { return int(doc_.pages.size()); }
    bool SetupPage(bool reuse, const TPageSetup& setup, TOrientation) override {
        log.push_back(reuse ? "page1" : "page+");
        if (!reuse)
            doc_.pages.emplace_back();
        // Reusing targets page 0, the blank first page; otherwise the new last page is targeted.
        doc_.current = reuse ? 0 : int(doc_.pages.size()) - 1;
        doc_.pages[std::size_t(doc_.current)].setup = setup;
        return true;
    }
    void SetInformation(const std::u16string& title, const std::u16string&,
                        const std::u16string& author, const std::u16string&) override {
        doc_.info = true;
        doc_.title = title;
        doc_.author = author;
    }
    int AddJpegImage(std::span<const std::uint8_t> jpeg) override {
        images_.push_back(std::string(jpeg.begin(), jpeg.end()));
        log.push_back("image " + images_.back());
        // Ids are 1-based, equal to the count after the push, and Field subtracts 1 to find the
        // text.
        return int(images_.size());
    }
    int ImageWidth(int id) override { return Field(id, 0); }
    int ImageHeight(int id) override { return Field(id, 1); }
    void DrawImage(int id, double x, double y, double w, double h) override {
        log.push_back("draw " + std::to_string(id));
        // Records the pixel size and quality parsed from the image's text, together with where it
        // was placed.
        doc_.pages[std::size_t(doc_.current)].images.push_back(
            {Field(id, 0), Field(id, 1), Field(id, 2), x, y, w, h});
    }
    platform::TReplaceResult SaveToFile(const fs::path& file) override {
        log.push_back("save");
        // Write protection is checked before failSave. With either flag set, no file is written
        // and nothing is added to `saved`.
        if (writeProtected)
            return {platform::TReplaceOutcome::roWriteProtected, "the file is write-protected"};
        if (failSave)
            return {platform::TReplaceOutcome::roFailed, "disk full"};
        // The file content numbers saves from 0 by how many documents were saved before.
        test::WriteText(file, "%PDF-fake " + std::to_string(saved.size()));
        saved.push_back(doc_);
        return {};
    }
    // Only the flag changes; `doc_` is kept until the next NewDocument.
    void RemoveDocument() override { open = false; }

private:
    int Field(int id, int k) {
        // Field(id, 2) on "640 480 85" gives 85; an id of 0 or past the count makes `at` throw.
        std::istringstream in(images_.at(std::size_t(id - 1)));
        int v[3];
        in >> v[0] >> v[1] >> v[2];
        return v[k];
    }
    FakeDocument doc_;
    std::vector<std::string> images_;
};

} // namespace zembrask::conversion::test_fakes

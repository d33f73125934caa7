/*
 * Runs one conversion job: RunConversion checks settings and paths, then a TConversionRun writes
 * either one document for all images (Single) or a new document per page of images (Individual).
 * Each page is added by SetupPage, filled by CollectPageImages into queue_, laid out by Layout and
 * watermarked; Finish then draws page numbers, bookmarks and security and saves. work_ is the
 * state the page helpers share, pointing back into the run for skipped files, recognised text,
 * labels and the prefetcher. Failures and cancellation leave the run as exceptions that
 * RunConversion catches, removing the open document and filling the result.
 */
#include "conversion/conversion_driver.h"

#include "conversion/archival.h"
#include "conversion/document_info.h"
#include "conversion/output_naming.h"
#include "conversion/output_overlap.h"
#include "conversion/page_images.h"
#include "conversion/page_per_image.h"
#include "conversion/security_settings.h"
#include "conversion/text_recognition.h"
#include "conversion/watermark.h"
#include "platform/unicode_text.h"

#include <algorithm>
#include <memory>
#include <set>

namespace zembrask::conversion {

using platform::Utf8ToUtf16;

namespace fs = std::filesystem;

namespace {

// Thrown in either mode when skipping unreadable images leaves nothing to write.
constexpr const char* kNoImageReadable = "none of the images could be read; nothing was written";

// Reads waiting on a decoder process, and large images being compressed, end as soon as the
// host cancels, for as long as the run (and its reading ahead) lasts.
class TReaderCancel {
public:
    // Both ports get a query that calls the host; the destructor replaces them with empty
    // functions so neither port keeps a lambda holding host after the run.
    TReaderCancel(TImageReaderPort& reader, TPdfWriterPort& pdf, TConversionHost& host)
        : reader_(reader), pdf_(pdf) {
        reader_.SetCancelQuery([&host] { return host.CancelRequested(); });
        pdf_.SetCancelQuery([&host] { return host.CancelRequested(); });
    }
    ~TReaderCancel() {
        reader_.SetCancelQuery({});
        pdf_.SetCancelQuery({});
    }
    TReaderCancel(const TReaderCancel&) = delete;
    TReaderCancel& operator=(const TReaderCancel&) = delete;

private:
    TImageReaderPort& reader_;
    TPdfWriterPort& pdf_;
};

class TConversionRun {
public:
    // Members initialise in declaration order: recognising_ exists before work_ takes Reader(),
    // and work_.reader before readerCancel_ hooks it. The prefetcher reads through work_.reader,
    // the recognising reader when recognition is on.
    TConversionRun(const TConversionJob& job, TConversionServices& services, TConversionHost& host)
        : job_(job), s_(job.settings), services_(services), host_(host),
          recognising_(s_.recognition.enabled ? std::make_unique<TRecognisingReader>(
                                                    services.reader, s_, job.skipUnreadable)
                                              : nullptr),
          work_{s_,   job.images,       Reader(), services.encoder, services.pdf,
                host, services.threads, nullptr,  NeededSizeFor(s_)},
          readerCancel_(work_.reader, services.pdf, host) {
        // The next images are decoded while the current page is resampled and encoded.
        if (services.threads > 1) {
            prefetch_ = std::make_unique<TImagePrefetcher>(
                job.images, work_.reader, s_.layout.splitFrames, s_.layout.autoRotate, work_.needed,
                int(services.threads), s_.layout.fullResolution);
            work_.prefetch = prefetch_.get();
        }
        // work_.skipped is non-null only when unreadable images are skipped; NothingPlaced and
        // Individual's final check take it as that flag.
        if (job.skipUnreadable)
            work_.skipped = &result_.skipped;
        if (recognising_)
            work_.pageText = &pageText_;
    }

    void Single();
    void Individual();
    TConversionResult& Result() { return result_; }

private:
    // Images per page: 3 rows of 2 columns hold 6.
    int Capacity() const { return s_.layout.rows * s_.layout.columns; }
    TImageReaderPort& Reader() const { return recognising_ ? *recognising_ : services_.reader; }
    fs::path NextOutputName();
    void NewDocument();
    void SetupPage(bool reuseFirstPage, int pageNumber);
    void Finish(const fs::path& path);
    // Lays out the page from the queue; counts the images of the document.
    void Layout();
    // What a watermark cannot show is reported once, before the first page.
    void PrepareWatermark();
    void DrawWatermark();
    // Captions and page numbers in a font that shows all their text, or none.
    void PrepareLabels();
    void DrawPageNumbers();
    // The files whose first image goes on the page being laid out.
    void RecordBookmarks();
    // With unreadable images left out, a document may end up with none.
    bool NothingPlaced() const { return work_.skipped && placed_ == 0; }

    const TConversionJob& job_;
    const TConversionSettings& s_;
    TConversionServices& services_;
    TConversionHost& host_;
    std::unique_ptr<TRecognisingReader> recognising_; // before work_, which reads through it
    TPageWork work_;
    TReaderCancel readerCancel_; // before the reading ahead, so that it outlasts it
    std::unique_ptr<TImagePrefetcher> prefetch_;
    TPendingQueue queue_;
    std::set<fs::path> written_;
    TWatermarkPlan watermark_;
    bool watermarkFailed_ = false;
    TLabelPlan labels_;
    std::vector<TPageSettings> pages_; // of the current document, as laid out
    // The outline of the current document: each file's name and its first page.
    std::vector<std::pair<std::u16string, int>> bookmarks_;
    fs::path lastBookmarked_;
    int document_ = 0;
    std::size_t placed_ = 0; // images of the current document
    std::string pageText_;   // recognised on the page being laid out
    TConversionResult result_;
};

// An empty result means no file is to be written, which Single and Finish count as declined. A
// clock service, when given, replaces the local time, and written_ passes on the paths saved so
// far in this run.
fs::path TConversionRun::NextOutputName() {
    TOutputNameRequest r;
    r.savePath = s_.general.savePath;
    r.fileExistMode = s_.general.fileExistMode;
    r.outputMode = s_.general.outputMode;
    r.now = services_.clock ? services_.clock() : LocalTimeNow();
    r.askOverwrite = [this](const fs::path& p) { return host_.AskOverwrite(p); };
    r.written = &written_;
    r.defaultFolder = services_.defaultFolder;
    return GetOutputFileName(r);
}

void TConversionRun::Layout() {
    // Bookmarks are taken before layout, since they read the front of the queue that layout
    // consumes. placed_ grows by the images layout took: a queue of 7 that ends with 3 adds 4.
    const std::size_t before = queue_.size();
    work_.placedBefore = placed_;
    if (s_.general.bookmarks)
        RecordBookmarks();
    pageText_.clear();
    pages_.push_back(LayoutPageImages(work_, queue_));
    placed_ += before - queue_.size();
    // One text per page, empty ones included, so pageTexts stays in step with the pages.
    if (recognising_)
        result_.pageTexts.push_back(pageText_);
}

void TConversionRun::RecordBookmarks() {
    // SetupPage has already added the page being laid out, so the count is its 1-based number.
    const int page = services_.pdf.PageCount();
    // Only the entries that can fit this page are looked at; consecutive images of one file give
    // one bookmark, and lastBookmarked_ is reset per document.
    const std::size_t count = std::min(queue_.size(), std::size_t(Capacity()));
    for (std::size_t i = 0; i < count; ++i)
        if (queue_[i].file != lastBookmarked_) {
            lastBookmarked_ = queue_[i].file;
            bookmarks_.emplace_back(Utf8ToUtf16(lastBookmarked_.filename().string()), page);
        }
}

void TConversionRun::PrepareLabels() {
    labels_ = PlanLabels(s_, job_.images);
    if (!labels_.Any())
        return;
    std::string family =
        services_.pdf.FontShowing(labels_.font, labels_.characters, labels_.subsetFont);
    // An empty family means no font was found; clearing labels_ turns pageNumbers off, and
    // work_.labels stays unset.
    if (family.empty()) {
        host_.Warning({}, "no installed font can show the captions and page numbers; pages are "
                          "written without them");
        labels_ = {};
        return;
    }
    labels_.font.name = std::move(family);
    work_.labels = &labels_;
}

// Run from Finish, once every page exists, since each number's text takes the total page count;
// the first failure warns once and leaves the remaining pages unnumbered.
void TConversionRun::DrawPageNumbers() {
    if (!labels_.pageNumbers)
        return;
    const int pages = int(pages_.size());
    for (int k = 1; k <= pages; ++k) {
        const TLabel label = PageNumberLabel(pages_[std::size_t(k - 1)], s_.layout,
                                             PageNumberText(s_.layout.pageNumbers, k, pages));
        if (!services_.pdf.SelectPage(k) || !services_.pdf.DrawLabel(labels_, label)) {
            host_.Warning({}, "the page numbers could not be drawn");
            return;
        }
    }
}

void TConversionRun::PrepareWatermark() {
    const TWatermarkSettings& w = s_.watermark;
    watermark_ = PlanWatermark(s_, job_.watermarkPicture);
    // Warns when picture mode got no picture bytes though a path was set.
    if (w.enabled && w.mode == TWatermarkMode::wmImage && job_.watermarkPicture.empty() &&
        !w.imagePath.empty())
        host_.Warning(w.imagePath, "the watermark picture was not read; pages are written "
                                   "without a watermark");
    // Only a text watermark needs a font; a failed search turns the watermark off for the run, so
    // DrawWatermark then returns at once.
    if (watermark_.kind != TWatermarkKind::wkText)
        return;
    std::string family =
        services_.pdf.FontShowing(watermark_.font, watermark_.text, watermark_.subsetFont);
    if (family.empty()) {
        host_.Warning({}, "no installed font can show the watermark text \"" + w.text +
                              "\"; pages are written without a watermark");
        watermark_.kind = TWatermarkKind::wkNone;
        return;
    }
    watermark_.font.name = std::move(family);
}

void TConversionRun::DrawWatermark() {
    // Every page still tries the drawing after a failure; watermarkFailed_ only keeps the warning
    // to the first one.
    if (watermark_.kind == TWatermarkKind::wkNone || services_.pdf.DrawWatermark(watermark_) ||
        watermarkFailed_)
        return;
    watermarkFailed_ = true;
    const fs::path file = watermark_.kind == TWatermarkKind::wkPicture
                              ? fs::path(s_.watermark.imagePath)
                              : fs::path();
    host_.Warning(file, "the watermark could not be drawn; pages are written without it");
}

void TConversionRun::NewDocument() {
    if (!services_.pdf.NewDocument())
        throw TFileError({}, "the PDF engine could not create a document");
    // Documents are numbered from 1 for the progress report; the rest resets per-document state.
    ++document_;
    placed_ = 0;
    pages_.clear();
    bookmarks_.clear();
    lastBookmarked_.clear();
    ApplyDocumentInfo(services_.pdf, s_.general);
    // MakeArchival returns why it failed, empty on success; a failure ends the conversion.
    if (s_.general.pdfa)
        if (std::string why = services_.pdf.MakeArchival(); !why.empty())
            throw TConversionError(why);
}

void TConversionRun::SetupPage(bool reuseFirstPage, int pageNumber) {
    // Cancellation is checked before each page is added.
    if (host_.CancelRequested())
        throw TConversionCancelled{};
    if (!services_.pdf.SetupPage(reuseFirstPage, PageSetupFor(s_.page), s_.page.orientation))
        throw TFileError({}, "the PDF engine could not add a page");
    host_.PageProgress(document_, pageNumber);
}

// Secures and saves the selected document (when there is a name), then removes it.
void TConversionRun::Finish(const fs::path& path) {
    // Page numbers, bookmarks and security go in before the name is looked at, so a declined
    // document is built whole and then dropped.
    DrawPageNumbers();
    if (!bookmarks_.empty() && !services_.pdf.SetBookmarks(bookmarks_))
        host_.Warning({}, "the bookmarks could not be made");
    services_.pdf.ApplySecurity(s_);
    if (path.empty()) {
        ++result_.declined;
        services_.pdf.RemoveDocument();
        return;
    }
    // The last chance to stop: once saving starts, the document is written whole.
    if (host_.CancelRequested())
        throw TConversionCancelled{};
    platform::TReplaceResult saved = services_.pdf.SaveToFile(path);
    if (saved.outcome == platform::TReplaceOutcome::roWriteProtected)
        throw TWriteProtectedError(path, saved.reason);
    // A failed save leaves the document open; RunConversion's handlers remove it.
    if (!saved.Written())
        throw TFileError(path,
                         saved.reason.empty() ? "the PDF could not be written" : saved.reason);
    services_.pdf.RemoveDocument();
    // written_ and the result list change only after a successful save.
    written_.insert(path);
    result_.written.push_back(path);
    host_.DocumentWritten(path);
}

void TConversionRun::Single() {
    PrepareWatermark();
    PrepareLabels();
    // The name comes before any document is built, so declining builds and writes nothing.
    fs::path path = NextOutputName();
    if (path.empty()) {
        ++result_.declined;
        return;
    }
    NewDocument();
    const int rows = int(job_.images.size());
    int row = 0, lastRow = -1, page = 0;
    for (;;) {
        // Guards the first pass; later passes end at the test after the watermark.
        if (row >= rows && queue_.empty())
            break;
        // A new document holds one blank page: the first page of images goes there.
        SetupPage(services_.pdf.PageCount() == 1 && row == 0, ++page);
        // Takes images from row onward, up to Capacity(), and sets lastRow to the last row taken;
        // images can stay in the queue after layout and carry to the next page, so the loop runs
        // until rows and queue are both used up.
        CollectPageImages(work_, queue_, row, Capacity(), lastRow);
        Layout();
        DrawWatermark();
        if (rows <= lastRow + 1 && queue_.empty())
            break;
        row = lastRow + 1;
    }
    // Thrown before Finish, so no document without images is saved.
    if (NothingPlaced())
        throw TConversionError(kNoImageReadable);
    Finish(path);
}

void TConversionRun::Individual() {
    PrepareWatermark();
    PrepareLabels();
    const int rows = int(job_.images.size());
    int row = 0, lastRow = -1;
    do {
        // A name is asked for each document; an empty one still builds the page, which Finish then
        // counts as declined and drops.
        fs::path path = NextOutputName();
        NewDocument();
        SetupPage(services_.pdf.PageCount() == 1, 1);
        CollectPageImages(work_, queue_, row, Capacity(), lastRow);
        Layout();
        DrawWatermark();
        row = lastRow + 1;
        // Only the images left out after the last one read can leave a document empty.
        if (NothingPlaced()) {
            // continue goes to the loop condition, so the loop still ends once rows and queue are
            // used up.
            services_.pdf.RemoveDocument();
            continue;
        }
        Finish(path);
    } while (row < rows || !queue_.empty());
    // Reported only when skipping was on, nothing was written and no document was declined:
    // declining alone is not a failure.
    if (work_.skipped && result_.written.empty() && result_.declined == 0)
        throw TConversionError(kNoImageReadable);
}

} // namespace

TConversionResult RunConversion(const TConversionJob& job, TConversionServices& services,
                                TConversionHost& host) {
    // The run is built before the checks, so its cancel queries and any prefetcher exist even when
    // a check fails.
    TConversionRun run(job, services, host);
    // A reference into the run, so what the run records (written files, skipped images, page
    // texts) is in the copy returned.
    TConversionResult& result = run.Result();
    // Each failure marks the outcome, keeps file and message, and reports them to the host.
    auto fail = [&](const fs::path& file, const std::string& message) {
        result.outcome = TConversionOutcome::coFailed;
        result.errorFile = file;
        result.error = message;
        host.Error(file, message);
    };
    // The checks run in this order, and the first failure returns before either mode runs.
    if (job.images.empty()) {
        fail({}, "no images to convert");
        return result;
    }
    // A password pair asked for but not usable stops everything before any file is touched.
    if (std::string why = CheckSecuritySettings(job.settings.security); !why.empty()) {
        fail({}, why);
        return result;
    }
    if (const char* why = PageSettingsConflict(job.settings)) {
        fail({}, why);
        return result;
    }
    if (const char* why = ArchivalConflict(job.settings)) {
        fail({}, why);
        return result;
    }
    if (job.settings.recognition.enabled) {
        if (std::string why = CheckRecognitionLanguages(job.settings.recognition.languages);
            !why.empty()) {
            fail({}, why);
            return result;
        }
    }
    if (auto input = InputReplacedByOutput(job.settings.general, job.images)) {
        fail(*input, OutputIsInputMessage());
        return result;
    }
    if (std::string why =
            PrepareOutputPath(job.settings.general.savePath, job.settings.general.outputMode);
        !why.empty()) {
        fail({}, why);
        return result;
    }
    try {
        // omMultiPDF makes a document per page; every other output mode puts all pages in one.
        if (job.settings.general.outputMode == TOutputMode::omMultiPDF)
            run.Individual();
        else
            run.Single();
    } catch (const TWriteProtectedError& e) {
        // Each handler removes the document left open; documents already written stay in
        // result.written. Cancelling sets the outcome with no error report, and any other
        // exception type passes to the caller.
        services.pdf.RemoveDocument();
        result.writeProtected = true;
        fail(e.File(), e.what());
    } catch (const TFileError& e) {
        services.pdf.RemoveDocument();
        fail(e.File(), e.what());
    } catch (const TConversionError& e) {
        services.pdf.RemoveDocument();
        fail({}, e.what());
    } catch (const TConversionCancelled&) {
        services.pdf.RemoveDocument();
        result.outcome = TConversionOutcome::coCancelled;
    } catch (const std::bad_alloc&) {
        services.pdf.RemoveDocument();
        fail({}, "not enough memory");
    }
    return result;
}

} // namespace zembrask::conversion

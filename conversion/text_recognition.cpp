/*
 * Wraps an inner image reader so that every image it decodes also gets a recognised text layer,
 * and holds the checks and names for recognition languages. Load, LoadAsIs and LoadCcittAsIs
 * delegate to the inner reader, then Recognise makes an 8-bit grey copy sized for 300 ppi. It runs
 * turning, straightening and recognition on a detached thread with a recogniser taken from a pool
 * shared through a shared_ptr, so a job left running by a cancelled conversion still owns what it
 * uses. Afterwards the same turns are applied to the placed image, and the words are stored as
 * fractions of the recognised image.
 */
#include "conversion/text_recognition.h"

#include "conversion/detached_work.h"
#include "conversion/page_images.h"
#include "imageinput/image_orientation.h"
#include "imageinput/image_proc.h"
#include "imageinput/text_recognition_module.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <new>
#include <utility>

namespace zembrask::conversion {

namespace fs = std::filesystem;

namespace {

constexpr double kRecognitionPpi = 300;

// Empty pieces are kept, and the loop runs while start <= size so the piece after the last '+' is
// included. For "eng+deu": '+' at 3 gives "eng" and start 4; then find returns npos, clamped to 7,
// giving "deu" and start 8, which ends the loop. An empty string or "eng++deu" yields an empty
// code, which CheckRecognitionLanguages rejects.
std::vector<std::string> SplitLanguages(const std::string& languages) {
    std::vector<std::string> codes;
    std::size_t start = 0;
    while (start <= languages.size()) {
        const std::size_t end = std::min(languages.find('+', start), languages.size());
        codes.push_back(languages.substr(start, end - start));
        start = end + 1;
    }
    return codes;
}

struct TLanguageName {
    const char* code;
    const char* name;
};

// Searched linearly by LanguageName; a code not listed here is shown as the code itself.
constexpr std::array<TLanguageName, 30> kLanguageNames{{
    {"ara", "Arabic"},
    {"ces", "Czech"},
    {"chi_sim", "Chinese (simplified)"},
    {"chi_tra", "Chinese (traditional)"},
    {"dan", "Danish"},
    {"deu", "German"},
    {"ell", "Greek"},
    {"eng", "English"},
    {"est", "Estonian"},
    {"fin", "Finnish"},
    {"fra", "French"},
    {"heb", "Hebrew"},
    {"hin", "Hindi"},
    {"hrv", "Croatian"},
    {"hun", "Hungarian"},
    {"ita", "Italian"},
    {"jpn", "Japanese"},
    {"kor", "Korean"},
    {"lav", "Latvian"},
    {"lit", "Lithuanian"},
    {"nld", "Dutch"},
    {"nor", "Norwegian"},
    {"pol", "Polish"},
    {"por", "Portuguese"},
    {"ron", "Romanian"},
    {"rus", "Russian"},
    {"slk", "Slovak"},
    {"spa", "Spanish"},
    {"swe", "Swedish"},
    {"tur", "Turkish"},
}};

// Debian names its language data packages after the code, with '_' as '-' in lower case.
std::string PackageOf(std::string code) {
    // For example, "chi_sim" becomes "tesseract-ocr-chi-sim".
    std::replace(code.begin(), code.end(), '_', '-');
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return "tesseract-ocr-" + code;
}

// Clockwise quarter turns as the orientation values that make them.
constexpr std::array<int, 4> kTurnOrientation{1, 6, 3, 8};

// An image at most this much larger than the size recognition wants keeps its own pixels:
// resampling it by a few pixels blurs every stroke (a 300 dpi A4 scan made 2 pixels smaller
// has Tesseract read "summer" as "Summer"), and saves little time.
constexpr double kLargestKeptScale = 1.2;

// True only when a target exists and either side is more than 1.2 times the target. With a target
// 2480 wide, an image 2900 wide is kept (2900 < 2976), while one 3000 wide is resampled.
bool WorthResampling(int width, int height, const TPlacedSize& target) {
    return !target.Empty() &&
           (width > kLargestKeptScale * target.width || height > kLargestKeptScale * target.height);
}

// The size to read an image at for recognition, from the size recognition wants.
TNeededSize ReadingSize(const TNeededSize& wanted) {
    // No wanted size gives an empty function, so callers ask for no reading size at all.
    if (!wanted)
        return {};
    // When resampling is not worth it, this asks for the image's own size, so the inner reader
    // decodes it without shrinking.
    return [wanted](int width, int height) {
        TPlacedSize size = wanted(width, height);
        if (!WorthResampling(width, height, size)) {
            size.width = width;
            size.height = height;
        }
        return size;
    };
}

// The pixel format is converted first, so the resample works on one 8-bit channel instead of full
// colour.
image::TImageBitmap GreyCopy(const image::TImageBitmap& source, const TPlacedSize& target) {
    image::TImageBitmap grey = image::ConvertPixelFormat(source, image::pf8g);
    if (WorthResampling(grey.Width(), grey.Height(), target)) {
        image::TImageProc proc(&grey);
        proc.Resample(target.width, target.height, image::rfFastLinear, false);
    }
    return grey;
}

// Without a target, the image's own horizontal DPI is used, or 300 when that is unknown. With one,
// 300 is scaled by how much wider the kept image is than the target: 2900 pixels against 2480
// gives 350.8, rounded to 351. The result is clamped to 70..1200.
int RecognitionPpi(const image::TImageBitmap& grey, const TPlacedSize& target) {
    double ppi = target.Empty() ? (grey.DpiX > 0 ? grey.DpiX : kRecognitionPpi)
                                : kRecognitionPpi * grey.Width() / target.width;
    return int(std::clamp(std::round(ppi), 70.0, 1200.0));
}

// The height of each line's tallest letters above its baseline, by line.
std::map<int, int> LineAscents(const std::vector<image::TRecognisedWord>& words) {
    // operator[] inserts 0 for a new line, so an ascent is never negative.
    std::map<int, int> ascents;
    for (const image::TRecognisedWord& word : words) {
        int& ascent = ascents[word.line];
        ascent = std::max(ascent, word.baseline - word.top);
    }
    return ascents;
}

// Every word of a line reaches as high as the line's tallest letters, so the text layer sets
// the line in one size: a reader takes words of different sizes for separate lines, and
// reads part of a line out of order.
TImageText InImageFractions(const image::TRecognisedText& found, int width, int height) {
    // Boxes with no width or height are dropped. Coordinates are divided by the size of the image
    // that was recognised, so they match that image after its turns.
    TImageText text;
    text.text = found.text;
    const std::map<int, int> ascents = LineAscents(found.words);
    const double w = width, h = height;
    for (const image::TRecognisedWord& word : found.words) {
        if (word.right <= word.left || word.bottom <= word.top)
            continue;
        // Raises the word's top to the line's tallest letters if that is higher than its own box.
        const int top = std::min(word.top, word.baseline - ascents.at(word.line));
        text.words.push_back({word.text, word.left / w, top / h, word.right / w, word.bottom / h,
                              word.baseline / h});
    }
    return text;
}

} // namespace

// Returns an empty string when every code is usable; otherwise it returns the message for the
// first problem. Checks run in this order: module present, code not empty, only letters, digits or
// '_', installed.
std::string CheckRecognitionLanguages(const std::string& languages) {
    std::string why;
    const image::TTextRecognitionModule* module = image::TextRecognitionModule(why);
    if (!module)
        return "text recognition is not available: " + why;
    const std::vector<std::string> installed = module->languages();
    for (const std::string& code : SplitLanguages(languages)) {
        if (code.empty())
            return "the recognition languages \"" + languages + "\" name an empty language";
        // A package name made of anything else would send the user to install nonsense.
        if (!std::all_of(code.begin(), code.end(),
                         [](unsigned char c) { return std::isalnum(c) || c == '_'; }))
            return "\"" + code + "\" is not a text recognition language code (such as eng, deu " +
                   "or chi_sim)";
        // The installed list comes from the module's own report, so a code passes only if the
        // module can load it.
        if (std::find(installed.begin(), installed.end(), code) == installed.end()) {
            const std::string name = LanguageName(code);
            return "the text recognition language \"" + code + "\"" +
                   (name == code ? "" : " (" + name + ")") +
                   " is not installed; install the package " + PackageOf(code);
        }
    }
    return {};
}

std::string LanguageName(const std::string& code) {
    for (const TLanguageName& n : kLanguageNames)
        if (code == n.code)
            return n.name;
    return code;
}

std::vector<std::string> InstalledLanguages() {
    return image::InstalledRecognitionLanguages();
}

// Each line reads like "eng (English)"; an unlisted code repeats itself, as in "xyz (xyz)".
std::vector<std::string> InstalledLanguageDescriptions() {
    std::vector<std::string> lines;
    for (const std::string& code : image::InstalledRecognitionLanguages())
        lines.push_back(code + " (" + LanguageName(code) + ")");
    return lines;
}

// Forcing image resolution to 300 and turning off full resolution makes NeededSizeFor give the
// pixel size a page would need at 300 ppi, whatever resolution the user chose.
TNeededSize RecognitionSizeFor(const TConversionSettings& settings) {
    TConversionSettings at300 = settings;
    at300.layout.fullResolution = false;
    at300.page.resolutionForImages = true;
    at300.page.resolution = kRecognitionPpi;
    return NeededSizeFor(at300);
}

// Recognisers are reused across pages. The lock guards only the idle list; module and languages
// are set once in the constructor before any job runs.
struct TRecognisingReader::TPool {
    const image::TTextRecognitionModule* module = nullptr;
    std::string why; // when there is no module
    std::string languages;
    std::mutex lock;
    std::vector<image::TRecogniserPtr> idle;

    // A missing module throws with the reason recorded at construction. A new recogniser is opened
    // outside the lock, so pages that run at the same time may each open one.
    image::TRecogniserPtr Take() {
        if (!module)
            throw TConversionError("text recognition is not available: " + why);
        {
            std::lock_guard hold(lock);
            if (!idle.empty()) {
                image::TRecogniserPtr r = std::move(idle.back());
                idle.pop_back();
                return r;
            }
        }
        std::string reason;
        image::TRecogniserPtr r(module->open(languages, reason), {module});
        if (!r)
            throw TConversionError(reason);
        return r;
    }
    void Give(image::TRecogniserPtr r) {
        std::lock_guard hold(lock);
        idle.push_back(std::move(r));
    }
};

// The module is looked up once per reader; its failure reason is kept for Take to report.
TRecognisingReader::TRecognisingReader(TImageReaderPort& inner, const TConversionSettings& settings,
                                       bool keepUnrecognised)
    : inner_(inner), settings_(settings.recognition), size_(RecognitionSizeFor(settings)),
      reading_(ReadingSize(size_)), keepUnrecognised_(keepUnrecognised),
      pool_(std::make_shared<TPool>()) {
    pool_->module = image::TextRecognitionModule(pool_->why);
    pool_->languages = settings_.languages;
}

TRecognisingReader::~TRecognisingReader() = default;

TImageFileInfo TRecognisingReader::Inspect(const fs::path& file) {
    return inner_.Inspect(file);
}

// The query is kept for this reader's own checks and also given to the inner reader.
void TRecognisingReader::SetCancelQuery(std::function<bool()> cancelled) {
    cancelled_ = cancelled;
    inner_.SetCancelQuery(std::move(cancelled));
}

TDecodedImage TRecognisingReader::Load(const fs::path& file, int index, bool autoRotate,
                                       const TNeededSize& needed) {
    // Only when both sizes exist, each side is the larger of what placement needs and what
    // recognition wants, so one decode serves both.
    TNeededSize larger;
    if (needed && reading_)
        larger = [&](int w, int h) {
            const TPlacedSize a = needed(w, h), b = reading_(w, h);
            TPlacedSize out = a;
            out.width = std::max(a.width, b.width);
            out.height = std::max(a.height, b.height);
            return out;
        };
    TDecodedImage d = inner_.Load(file, index, autoRotate, larger);
    // Load always decodes pixels, so no fallback source is passed.
    Recognise(d, {});
    return d;
}

std::optional<TDecodedImage> TRecognisingReader::LoadAsIs(const fs::path& file, bool autoRotate) {
    auto d = inner_.LoadAsIs(file, autoRotate);
    // An image placed as it is may carry no bitmap; this callback decodes pixels at the reading
    // size only in that case.
    if (d)
        Recognise(*d, [&] { return inner_.Load(file, -1, autoRotate, reading_); });
    return d;
}

std::optional<TDecodedImage> TRecognisingReader::LoadCcittAsIs(const fs::path& file,
                                                               bool autoRotate) {
    auto d = inner_.LoadCcittAsIs(file, autoRotate);
    if (d)
        Recognise(*d, [&] { return inner_.Load(file, -1, autoRotate, reading_); });
    return d;
}

namespace {

// A view over the grey rows without copying them: row bytes times height.
image::TGreyPage PageOf(image::TImageBitmap& grey, int dpi) {
    return {{grey.Scanline(0), grey.RowBytes() * std::size_t(grey.Height())},
            grey.Width(),
            grey.Height(),
            grey.RowBytes(),
            dpi};
}

// The image is placed from its pixels: a file's own bytes no longer show it as it is.
void UsePixels(TDecodedImage& d, std::optional<TDecodedImage>& decoded) {
    if (decoded) {
        d = std::move(*decoded);
        decoded.reset();
    }
    d.pngAsIs.clear();
}

// Any format other than 1- or 8-bit grey counts as 24 bits.
int BitsOf(const image::TImageBitmap& b) {
    switch (b.PixelFormat()) {
    case image::pf1g:
        return 1;
    case image::pf8g:
        return 8;
    default:
        return 24;
    }
}

// Such formats are converted to pf24RGB first, so the module sees only the three layouts BitsOf
// reports.
bool Turn(const image::TTextRecognitionModule& module, image::TImageBitmap& b, double degrees) {
    if (BitsOf(b) == 24 && b.PixelFormat() != image::pf24RGB)
        b = image::ConvertPixelFormat(b, image::pf24RGB);
    return module.turnPixels({b.Scanline(0), b.RowBytes() * std::size_t(b.Height())}, b.Width(),
                             b.Height(), b.RowBytes(), BitsOf(b), degrees);
}

// One page's recognition, owned by the thread that runs it: a cancelled conversion may
// leave it running (detached_work.h).
struct TPageJob {
    // Defaults to rsFailed, so a job that stops before recognise, as after a failed straightening,
    // does not report success.
    std::shared_ptr<TRecognisingReader::TPool> pool;
    TRecognitionSettings settings;
    image::TRecogniserPtr recogniser;
    std::string failure;      // why there is no recogniser
    image::TImageBitmap grey; // turned as it was recognised
    int ppi = 0;
    // Indexes kTurnOrientation; 1 turn maps to orientation 6.
    int turns = 0;      // clockwise quarter turns that brought it upright
    double degrees = 0; // then the turn that straightened it
    bool unstraightened = false;
    image::TRecognitionStatus status = image::TRecognitionStatus::rsFailed;
    image::TRecognisedText found;
    std::string why;
};

// Turning comes first so the skew is measured on the upright page, and each step is skipped once
// stop reports true. A failed straightening returns before recognise, with unstraightened set.
void TurnAndRecognise(TPageJob& job, const std::function<bool()>& stop) {
    const image::TTextRecognitionModule& module = *job.pool->module;
    if (job.settings.turnUpright && !stop()) {
        job.turns = module.uprightTurns(job.recogniser.get(), PageOf(job.grey, job.ppi));
        if (job.turns > 0)
            image::ApplyOrientation(job.grey, kTurnOrientation[std::size_t(job.turns)]);
    }
    if (job.settings.straighten && !stop()) {
        job.degrees = module.skewDegrees(PageOf(job.grey, job.ppi));
        if (job.degrees != 0 && !Turn(module, job.grey, job.degrees)) {
            job.unstraightened = true;
            return;
        }
    }
    if (stop()) {
        job.status = image::TRecognitionStatus::rsCancelled;
        return;
    }
    job.status =
        module.recognise(job.recogniser.get(), PageOf(job.grey, job.ppi), stop, job.found, job.why);
}

// The recogniser goes back to the pool only when recognition ends normally. An error from Take,
// such as no module or a failed open, is kept in failure; running out of memory becomes a
// recognition failure with its own message.
void RunPageJob(TPageJob& job, const std::function<bool()>& stop) {
    try {
        job.recogniser = job.pool->Take();
        TurnAndRecognise(job, stop);
        job.pool->Give(std::move(job.recogniser));
    } catch (const TConversionError& e) {
        job.failure = e.what();
    } catch (const std::bad_alloc&) {
        job.status = image::TRecognitionStatus::rsFailed;
        job.why = "not enough memory to recognise the text";
    }
}

} // namespace

void TRecognisingReader::ThrowIfCancelled() const {
    if (cancelled_ && cancelled_())
        throw TConversionCancelled{};
}

// The grey copy is made on the calling thread. The job is captured by value in a shared_ptr, so a
// detached thread still owns it after this returns.
void TRecognisingReader::Recognise(TDecodedImage& d, const std::function<TDecodedImage()>& pixels) {
    ThrowIfCancelled();
    std::optional<TDecodedImage> decoded;
    // Decoding is done only when the image has no bitmap and a source of pixels was given.
    if (d.bitmap.IsEmpty() && pixels)
        decoded = pixels();
    const image::TImageBitmap& source = decoded ? decoded->bitmap : d.bitmap;
    if (source.IsEmpty())
        return;
    // The target comes from the full image size, not the possibly reduced bitmap.
    const TPlacedSize target = size_ ? size_(d.FullWidth(), d.FullHeight()) : TPlacedSize{};
    auto job = std::make_shared<TPageJob>();
    job->pool = pool_;
    job->settings = settings_;
    job->grey = GreyCopy(source, target);
    job->ppi = RecognitionPpi(job->grey, target);
    // A false result from RunDetached means the conversion was cancelled while waiting.
    if (!RunDetached([job](const std::function<bool()>& stop) { RunPageJob(*job, stop); },
                     cancelled_))
        throw TConversionCancelled{};
    if (!job->failure.empty())
        throw TConversionError(job->failure);
    if (job->status == image::TRecognitionStatus::rsCancelled)
        throw TConversionCancelled{};
    // The grey copy was turned inside the job, so the same quarter turns are applied to the placed
    // bitmap. An odd count swaps the full width and height.
    if (job->turns > 0) {
        UsePixels(d, decoded);
        image::ApplyOrientation(d.bitmap, kTurnOrientation[std::size_t(job->turns)]);
        if (job->turns % 2 != 0)
            std::swap(d.fullWidth, d.fullHeight);
    }
    // The same skew turn is applied to the placed bitmap; if either turn failed, the page is
    // rejected.
    if (job->degrees != 0) {
        UsePixels(d, decoded);
        if (job->unstraightened || !Turn(*pool_->module, d.bitmap, job->degrees))
            throw TConversionError("the page could not be straightened");
    }
    // Any turns have already been applied. The page then either fails, or is kept without text and
    // a warning.
    if (job->status == image::TRecognitionStatus::rsFailed) {
        if (!keepUnrecognised_)
            throw TConversionError("its text could not be recognised: " + job->why);
        d.warnings.push_back("its text could not be recognised (" + job->why +
                             "); the image is placed without text");
        return;
    }
    // Fractions of the grey copy's final size, which has the same orientation as the placed bitmap
    // after the turns above.
    d.text = InImageFractions(job->found, job->grey.Width(), job->grey.Height());
}

} // namespace zembrask::conversion

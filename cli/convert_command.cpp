/*
 * Runs the convert command from its argument list and streams and returns a process exit status.
 * RunConvertCommand parses the options, answers help, version and language listing at once, then
 * builds the settings from the built-in profile, an optional profile file and the command-line
 * changes, in that order, rejecting conflicting combinations with status 2. Convert then expands
 * the inputs through the backend, refuses an output that would replace an input, prepares any
 * watermark picture and runs the conversion with a terminal host that reports progress and asks
 * the stop signal whether to cancel. The conversion outcome, declined documents and signals are
 * mapped to 0, 1, 2 or 128 plus the signal number.
 */
#include "cli/convert_command.h"

#include "cli/options.h"
#include "cli/terminal_host.h"
#include "conversion/archival.h"
#include "conversion/conversion_driver.h"
#include "conversion/input_files.h"
#include "conversion/output_overlap.h"
#include "conversion/page_per_image.h"
#include "conversion/profile_file.h"
#include "conversion/text_recognition.h"
#include "conversion/watermark_picture.h"
#include "platform/replacing_file.h"

#include <algorithm>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <thread>

namespace zembrask::cli {

using namespace conversion;
namespace fs = std::filesystem;

namespace {

constexpr int kOk = 0, kFailed = 1, kUsage = 2;

int UsageError(std::ostream& err, const std::string& message) {
    err << "zembrask-convert: " << message << "\nTry 'zembrask-convert --help'.\n";
    return kUsage;
}

// An empty string for psLoaded, which callers never pass, since they only ask after a failed load.
std::string LoadError(const TProfileLoadResult& r) {
    switch (r.status) {
    case TProfileStatus::psMissing:
        return "no such file";
    case TProfileStatus::psEmpty:
        return "not a profile (" + r.message + ")";
    case TProfileStatus::psUnreadable:
        return "not a readable profile (" + r.message + ")";
    case TProfileStatus::psLoaded:
        break;
    }
    return {};
}

// "eng" only probes whether recognition works at all: a reason that starts with "text recognition
// is" means it does not, while any other reason still lets the installed languages be listed.
int ListRecognitionLanguages(TCommandIo io) {
    if (std::string why = CheckRecognitionLanguages("eng");
        why.rfind("text recognition is", 0) == 0) {
        io.err << "zembrask-convert: error: " << why << "\n";
        return kFailed;
    }
    for (const std::string& line : InstalledLanguageDescriptions())
        io.out << line << "\n";
    return kOk;
}

// The recognised text of every page, a form feed between pages.
int WriteRecognisedText(const fs::path& file, const std::vector<std::string>& pages,
                        std::ostream& err) {
    // Pages "a", "b", "c" give "a\fb\fc", with no form feed at the end; no pages give an empty
    // file.
    std::string text;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            text += '\f';
        text += pages[i];
    }
    const platform::TReplaceResult written = platform::WriteFileReplacing(file, text);
    if (written.Written())
        return kOk;
    err << "zembrask-convert: error: " << file.string() << ": "
        << (written.reason.empty() ? "the text could not be written" : written.reason) << "\n";
    return kFailed;
}

// The status of a run stopped by `signal` (0: stopped without one), as shells report it.
int Cancelled(std::ostream& err, int signal) {
    err << "zembrask-convert: cancelled\n";
    // SIGINT (2) gives 130; a stop without a signal gives 1.
    return signal != 0 ? 128 + signal : kFailed;
}

int Convert(const TCliOptions& o, const TSettingsModel& model, TCommandIo io,
            const TBackendFactory& makeBackend) {
    // An empty factory and a factory that returns null both end here with status 1.
    std::unique_ptr<TConversionBackend> backend = makeBackend ? makeBackend() : nullptr;
    if (!backend) {
        io.err << "zembrask-convert: error: this build cannot read images or write PDFs\n";
        return kFailed;
    }
    // Progress shows unless quiet, when asked for or when standard error is a terminal.
    bool progress = !o.quiet && (o.progress || io.terminal);
    TTerminalHost host(io.out, io.err, io.in, progress, o.quiet, io.terminal);
    // With no stopSignal function there is never a signal, so the cancel query always answers no.
    auto stopSignal = [&io] { return io.stopSignal ? io.stopSignal() : 0; };
    host.SetCancelQuery([&stopSignal] { return stopSignal() != 0; });
    std::vector<std::pair<fs::path, std::string>> skipped;
    // Inputs the backend rejects are warned about and recorded, and skipped is read only when
    // nothing is left.
    std::vector<fs::path> images = ExpandInputs(
        o.inputs, [&](const fs::path& f) { return backend->WhyNotImageFile(f); },
        [&](const fs::path& f, const std::string& why) {
            host.Warning(f, why);
            skipped.emplace_back(f, why);
        });
    if (images.empty()) {
        // Quiet or not, the user learns why nothing was left to convert.
        if (o.quiet)
            for (const auto& [file, why] : skipped)
                host.Reason(file, why);
        return UsageError(io.err, "no input image");
    }
    // Checked before anything is written, so a conversion can never overwrite one of its own
    // images.
    if (auto input = InputReplacedByOutput(model.Settings().general, images))
        return UsageError(io.err, input->string() + ": " + OutputIsInputMessage());

    if (int signal = stopSignal(); signal != 0)
        return Cancelled(io.err, signal); // before any folder is made

    // The picture a profile or --watermark-image names is the one drawn; one that cannot be
    // read stops everything before any file is written.
    std::vector<std::uint8_t> picture;
    const TWatermarkSettings& watermark = model.Settings().watermark;
    if (DrawsWatermarkPicture(watermark)) {
        TWatermarkPictureStore pictures([&](const std::filesystem::path& file) {
            return MakeWatermarkPicture(file, backend->Reader(), backend->Encoder());
        });
        const TWatermarkPicture& made = pictures.Of(watermark.imagePath);
        if (!made.Ok()) {
            io.err << "zembrask-convert: error: " << made.error << "\n";
            return kFailed;
        }
        picture = made.jpeg;
    }

    std::unique_ptr<TPdfWriterPort> pdf = backend->NewPdf();
    // Worker count is the hardware thread count held to 1..4; a count of 0, which std::thread
    // reports when unknown, becomes 1.
    TConversionServices services{backend->Reader(),
                                 backend->Encoder(),
                                 *pdf,
                                 std::clamp(std::thread::hardware_concurrency(), 1u, 4u),
                                 nullptr,
                                 nullptr};
    TConversionResult r = RunConversion(
        {model.Settings(), images, o.skipUnreadable, std::move(picture)}, services, host);
    // A signal that arrives after every document was written does not turn that success into a
    // cancellation.
    const bool allWritten = r.outcome == TConversionOutcome::coCompleted && r.declined == 0;
    if (int signal = stopSignal(); signal != 0 && !allWritten)
        return Cancelled(io.err, signal);
    // Cancelled with no signal, from the host, gives status 1.
    if (r.outcome == TConversionOutcome::coCancelled)
        return Cancelled(io.err, 0);
    if (r.outcome == TConversionOutcome::coFailed)
        return kFailed;
    // Declined documents are ones whose existing file was kept; the run counts as failed even
    // though the others were written.
    if (r.declined > 0) {
        io.err << "zembrask-convert: " << r.declined
               << (r.declined == 1 ? " document was" : " documents were")
               << " not written: the existing file was kept\n";
        return kFailed;
    }
    // The recognised text is written only after a fully successful conversion.
    if (o.recognisedTextFile)
        return WriteRecognisedText(*o.recognisedTextFile, r.pageTexts, io.err);
    return kOk;
}

} // namespace

int RunConvertCommand(const std::vector<std::string>& args, TCommandIo io,
                      const TBackendFactory& makeBackend) {
    TParseResult parsed = ParseCommandLine(args);
    if (!parsed.error.empty())
        return UsageError(io.err, parsed.error);
    const TCliOptions& o = parsed.options;
    if (o.help) {
        io.out << UsageText();
        return kOk;
    }
    if (o.version) {
        io.out << "zembrask-convert 0.1.0\n";
        return kOk;
    }

    // Listing languages ignores every other option, the profile included.
    if (o.listRecognitionLanguages)
        return ListRecognitionLanguages(io);

    TSettingsModel model; // the built-in default profile
    if (o.profile) {
        TProfileLoadResult r = LoadProfile(*o.profile, model);
        if (r.status != TProfileStatus::psLoaded)
            return UsageError(io.err, "profile " + *o.profile + ": " + LoadError(r));
    }
    // Changes run in command-line order after the profile is loaded, so a later option overrides
    // an earlier one and the profile.
    for (const auto& change : o.changes)
        change(model);
    ApplyWatermarkOptions(o.watermark, model);
    if (const char* why = PageSettingsConflict(model.Settings()))
        return UsageError(io.err, why);
    // Security options may read the input stream and environment variables, reached through the
    // lambda passed here.
    if (std::string why = ApplySecurityOptions(o.security, model, io.in,
                                               [](const char* name) { return std::getenv(name); });
        !why.empty())
        return UsageError(io.err, why);
    if (const char* why = ArchivalConflict(model.Settings()))
        return UsageError(io.err, why);
    // With recognition on, the languages are checked before any conversion starts; --ocr-text
    // without recognition is a usage error.
    if (const TRecognitionSettings& ocr = model.Settings().recognition; ocr.enabled) {
        if (std::string why = CheckRecognitionLanguages(ocr.languages); !why.empty())
            return UsageError(io.err, why);
    } else if (o.recognisedTextFile) {
        return UsageError(io.err, "--ocr-text needs text recognition (--ocr LANG)");
    }
    // The profile is saved before inputs are checked, so --save-profile alone ends with status 0.
    if (o.saveProfile) {
        if (std::string why = SaveProfile(*o.saveProfile, model.Settings()); !why.empty()) {
            io.err << "zembrask-convert: error: " << why << "\n";
            return kFailed;
        }
    }
    if (o.inputs.empty()) {
        if (o.saveProfile)
            return kOk;
        return UsageError(io.err, "no input given");
    }
    return Convert(o, model, io, makeBackend);
}

} // namespace zembrask::cli

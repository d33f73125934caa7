#pragma once
// The conversion host of the command line: messages on standard error, a progress line
// on a terminal, the overwrite question answered from standard input.

#include "conversion/conversion_host.h"

#include <functional>
#include <iosfwd>
#include <string>

namespace zembrask::cli {

class TTerminalHost : public conversion::TConversionHost {
public:
    TTerminalHost(std::ostream& out, std::ostream& err, std::istream& in, bool progress, bool quiet,
                  bool terminal);

    // What CancelRequested asks (a stop signal); never cancelled without one.
    void SetCancelQuery(std::function<bool()> query) { cancel_ = std::move(query); }

    bool AskOverwrite(const std::filesystem::path& file) override;
    bool CancelRequested() override { return cancel_ && cancel_(); }
    void ImageProgress(std::size_t index, std::size_t count,
                       const std::filesystem::path& file) override;
    void RecognitionProgress(std::size_t index, std::size_t count) override;
    void Warning(const std::filesystem::path& file, const std::string& message) override;
    // Quiet or not: a file left out of the PDF is always named.
    void Skipped(const std::filesystem::path& file, const std::string& reason) override;
    void Error(const std::filesystem::path& file, const std::string& message) override;
    // A warning that explains a failure: printed even when quiet.
    void Reason(const std::filesystem::path& file, const std::string& message);
    void DocumentWritten(const std::filesystem::path& pdf) override;

private:
    void EndProgressLine();

    std::ostream& out_;
    std::ostream& err_;
    std::istream& in_;
    bool progress_;
    bool quiet_;
    bool terminal_; // progress rewrites one line
    bool lineOpen_ = false;
    std::function<bool()> cancel_;
};

} // namespace zembrask::cli

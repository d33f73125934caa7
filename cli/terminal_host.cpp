/*
 * Writes the conversion's messages to the given streams. Paths of written PDFs go to out, and
 * progress, warnings, errors and the overwrite question go to err, with the answer read from in.
 * On a terminal the progress line is redrawn in place and left open. Every other message first
 * closes it through EndProgressLine, so the two never share a line.
 */
#include "cli/terminal_host.h"

#include <istream>
#include <ostream>

namespace zembrask::cli {

TTerminalHost::TTerminalHost(std::ostream& out, std::ostream& err, std::istream& in, bool progress,
                             bool quiet, bool terminal)
    : out_(out), err_(err), in_(in), progress_(progress), quiet_(quiet), terminal_(terminal) {}

void TTerminalHost::EndProgressLine() {
    if (lineOpen_) {
        err_ << "\n";
        lineOpen_ = false;
    }
}

bool TTerminalHost::AskOverwrite(const std::filesystem::path& file) {
    EndProgressLine();
    err_ << "File \"" << file.string()
         << "\" already exists. Do you want to overwrite this file? [y/N] " << std::flush;
    std::string answer;
    if (!std::getline(in_, answer))
        return false;
    // Only y, Y, yes and Yes agree; an empty line or the end of input means no.
    return answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes";
}

void TTerminalHost::ImageProgress(std::size_t index, std::size_t count,
                                  const std::filesystem::path& file) {
    if (!progress_)
        return;
    // On a terminal, \r and the erase-line sequence redraw one line. index is zero-based, so index
    // 0 of 5 shows [1/5].
    err_ << (terminal_ ? "\r\033[K" : "") << "[" << index + 1 << "/" << count << "] "
         << file.filename().string();
    if (terminal_) {
        err_ << std::flush;
        lineOpen_ = true;
    } else {
        err_ << "\n";
    }
}

void TTerminalHost::RecognitionProgress(std::size_t index, std::size_t count) {
    if (!progress_)
        return;
    if (terminal_) {
        // On a terminal the note is appended to the open image line instead of starting a new one.
        err_ << ": recognising text" << std::flush;
        return;
    }
    err_ << "[" << index + 1 << "/" << count << "] recognising text on image " << index + 1
         << " of " << count << "\n";
}

void TTerminalHost::Warning(const std::filesystem::path& file, const std::string& message) {
    // quiet hides warnings only; Skipped always reports.
    if (!quiet_)
        Reason(file, message);
}

void TTerminalHost::Skipped(const std::filesystem::path& file, const std::string& reason) {
    Reason(file, "skipped: " + reason);
}

void TTerminalHost::Reason(const std::filesystem::path& file, const std::string& message) {
    EndProgressLine();
    err_ << "zembrask-convert: warning: ";
    if (!file.empty())
        err_ << file.string() << ": ";
    err_ << message << "\n";
}

void TTerminalHost::Error(const std::filesystem::path& file, const std::string& message) {
    EndProgressLine();
    err_ << "zembrask-convert: error: ";
    if (!file.empty())
        err_ << file.string() << ": ";
    err_ << message << "\n";
}

void TTerminalHost::DocumentWritten(const std::filesystem::path& pdf) {
    EndProgressLine();
    out_ << pdf.string() << "\n" << std::flush;
}

} // namespace zembrask::cli

#pragma once
// zembrask-convert as a function of its arguments and streams, so tests can run it.

#include "conversion/conversion_backend.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace zembrask::cli {

struct TCommandIo {
    std::ostream& out;
    std::ostream& err;
    std::istream& in;
    bool terminal = false; // standard error is a terminal
    // The stop signal received so far (SIGINT, SIGTERM), 0 when none; none when empty.
    std::function<int()> stopSignal = nullptr;
};

using TBackendFactory = std::function<std::unique_ptr<conversion::TConversionBackend>()>;

// Returns the exit status: 0 every document written, 1 conversion failed, 2 usage error, no
// input image or an output that would replace an input; 128 + the signal when stopped by one.
int RunConvertCommand(const std::vector<std::string>& args, TCommandIo io,
                      const TBackendFactory& makeBackend);

} // namespace zembrask::cli

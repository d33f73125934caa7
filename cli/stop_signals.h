#pragma once
// SIGINT and SIGTERM as a request to stop the conversion cleanly. The handler only records
// the signal; the conversion asks for it between images and before a finished PDF replaces
// its target. A second signal ends the process the default way.

#include <csignal>

namespace zembrask::cli {

class TStopSignals {
public:
    // Installs the handlers; the earlier ones come back on destruction. One at a time.
    TStopSignals();
    ~TStopSignals();
    TStopSignals(const TStopSignals&) = delete;
    TStopSignals& operator=(const TStopSignals&) = delete;

    // The signal received (SIGINT or SIGTERM), or 0.
    static int Received();

private:
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
};

} // namespace zembrask::cli

// zembrask-convert: image files into PDF documents, from the command line.
#include "cli/convert_command.h"
#include "cli/stop_signals.h"
#include "conversion/detached_work.h"
#include "platform/allocator_tuning.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    zembrask::platform::TuneAllocatorForImageBuffers();
    std::vector<std::string> args(argv + 1, argv + argc);
    zembrask::cli::TStopSignals stopSignals;
    zembrask::cli::TCommandIo io{std::cout, std::cerr, std::cin, isatty(STDERR_FILENO) == 1,
                                 &zembrask::cli::TStopSignals::Received};
    const int status =
        zembrask::cli::RunConvertCommand(args, io, zembrask::conversion::MakeProductionBackend);
    // Recognition left by a stopped conversion may still be in Tesseract's layout analysis,
    // which nothing stops; the output is settled, so the process ends without waiting.
    if (zembrask::conversion::DetachedWorkRunning()) {
        std::cout.flush();
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

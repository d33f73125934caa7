// zembrask-convert: image files into PDF documents, from the command line.
#include "cli/convert_command.h"
#include "cli/stop_signals.h"
#include "platform/allocator_tuning.h"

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
    return zembrask::cli::RunConvertCommand(args, io, zembrask::conversion::MakeProductionBackend);
}

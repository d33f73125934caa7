#pragma once
// Files made once and shared by every test process that needs them: ctest runs each test in
// a process of its own, so a suite's set-up would otherwise make them again for each test.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zembrask::test {

// A folder beside the test program, named after `name` and the programs it depends on
// (`inputs`, with the test program itself: their size and time), that `make` filled in one
// of the processes; made again when any of them changes. `make` fills the empty folder it is
// given and says whether it succeeded. Empty when it did not.
std::filesystem::path SharedFixture(const std::string& name,
                                    const std::vector<std::filesystem::path>& inputs,
                                    const std::function<bool(const std::filesystem::path&)>& make);

} // namespace zembrask::test

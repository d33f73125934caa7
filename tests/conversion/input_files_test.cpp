#include "conversion/image_inspect.h"
#include "conversion/input_files.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace zembrask::conversion {
namespace {

namespace fs = std::filesystem;
using test::DataPath;
using test::TempDir;

struct Expanded {
    std::vector<std::string> names; // file names of the images, in order
    std::vector<std::string> skipped;
};

Expanded Expand(const std::vector<std::string>& inputs) {
    Expanded out;
    for (const fs::path& f :
         ExpandInputs(inputs, WhyNotConvertible, [&](const fs::path&f, const std::string&) {
             out.skipped.push_back(f.filename().string());
         }))
        out.names.push_back(f.filename().string());
    return out;
}

// A folder adds the files whose extension is an image format's, in natural order, and passes
// over the rest without a word; one whose content does not match its image extension is still
// named, and so is every file named one by one.
TEST(ExpandInputs, FolderAddsItsImageFilesInNaturalOrder) {
    TempDir dir;
    const fs::path folder = dir / "photos";
    fs::create_directories(folder / "more.jpg");
    for (const char* name : {"scan10.jpg", "scan2.jpg", "Scan1.JPG", "scan120.jpg", "scan11.jpg"})
        fs::copy_file(DataPath("jpeg/pillow__hopper.jpg"), folder / name);
    fs::copy_file(DataPath("pnm/commons-imaging__5x5-rgb-alpha.pam"), folder / "scan3.pam");
    fs::copy_file(DataPath("jpeg/pillow__hopper.jpg"), folder / "more.jpg" / "deeper.jpg");
    for (const char* name : {"README.md", "MANIFEST.txt", "notes", "album.pdf", "broken.png"})
        test::WriteText(folder / name, "not an image");

    const Expanded all = Expand({folder.string()});
    EXPECT_EQ(all.names, (std::vector<std::string>{"Scan1.JPG", "scan2.jpg", "scan3.pam",
                                                   "scan10.jpg", "scan11.jpg", "scan120.jpg"}));
    EXPECT_EQ(all.skipped, std::vector<std::string>{"broken.png"});

    const Expanded named = Expand({(folder / "README.md").string(), (folder / "scan2.jpg").string(),
                                   (dir / "gone.jpg").string()});
    EXPECT_EQ(named.names, std::vector<std::string>{"scan2.jpg"});
    EXPECT_EQ(named.skipped, (std::vector<std::string>{"README.md", "gone.jpg"}));
}

} // namespace
} // namespace zembrask::conversion

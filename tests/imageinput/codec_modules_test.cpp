// Codec modules: found beside the program, checked to be ours, and named when they fail.
#include "imageinput/codec_modules.h"
#include "support/test_support.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <zlib.h>

namespace zembrask::image {
namespace {

// The Heif module answers for AVIF and HEIF but gives null for JPEG and leaves the reason in why;
// the program's own AVIF reader must then read the sample's 128 by 128 size through that module.
TEST(CodecModules, AModuleGivesTheReadersOfItsFormatsOnly) {
    std::string why;
    ASSERT_NE(CodecModule(TCodecModuleId::Heif, why), nullptr) << why;
    EXPECT_NE(ModuleReader(TCodecModuleId::Heif, ImageFileType::iftAVIF, why), nullptr);
    const TImageReader* heif = ModuleReader(TCodecModuleId::Heif, ImageFileType::iftHEIF, why);
    ASSERT_NE(heif, nullptr);
    EXPECT_NE(heif->OpenSequence, nullptr);
    EXPECT_EQ(ModuleReader(TCodecModuleId::Heif, ImageFileType::iftJPEG, why), nullptr);
    EXPECT_EQ(why, "the codec module has no reader for this format");
    // The program's reader of the format goes through the module.
    int width = 0, height = 0;
    const auto bytes =
        test::ReadBytes(test::DataPath("avif/python-pillow__Tests_images_avif_hopper.avif"));
    ASSERT_TRUE(FindImageReader(ImageFileType::iftAVIF)->ReadSize(bytes, width, height));
    EXPECT_EQ(width, 128);
    EXPECT_EQ(height, 128);
}

// Three refusals are checked in turn: a path with no file, a file that is not a loadable library,
// and a loadable library that is not one of the codec modules.
TEST(CodecModules, WhatIsNotAModuleOfOursIsRefusedWithTheReason) {
    test::TempDir dir;
    std::string why;
    EXPECT_EQ(OpenCodecModule(dir / "codec-none.so", why), nullptr);
    EXPECT_EQ(why, "the codec module " + (dir / "codec-none.so").string() + " is missing");

    test::WriteText(dir / "codec-text.so", "not a library");
    EXPECT_EQ(OpenCodecModule(dir / "codec-text.so", why), nullptr);
    // The loader's own message follows this prefix, so only the start of why is compared.
    EXPECT_EQ(
        why.rfind("the codec module " + (dir / "codec-text.so").string() + " cannot be loaded: ",
                  0),
        0u)
        << why;

    // A real library, but not one of ours.
    Dl_info zlib{};
    // dladdr on zlibVersion gives the path of the zlib library already loaded into the test, a
    // real shared object to offer as a module.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&zlibVersion), &zlib), 0);
    EXPECT_EQ(OpenCodecModule(zlib.dli_fname, why), nullptr);
    EXPECT_EQ(why, "the codec module " + std::string(zlib.dli_fname) +
                       " does not belong to this program");
}

} // namespace
} // namespace zembrask::image

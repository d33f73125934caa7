/*
 * Makes one CMYK to sRGB transform per process, on the first conversion, under call_once. When the
 * profile file is not found or a profile cannot be opened, the handle stays null for the whole run
 * and every row uses the arithmetic fallback.
 */
#include "imageinput/cmyk_transform.h"

#include "platform/resource_files.h"

#include <filesystem>
#include <lcms2.h>
#include <mutex>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace zembrask::image {
namespace {

cmsHTRANSFORM g_transform = nullptr;
std::once_flag g_once;

void CreateTransform() {
    const std::filesystem::path profile = platform::FindResourceFile("Fogra27L.icm");
    if (profile.empty())
        return;
    cmsHPROFILE cmyk = cmsOpenProfileFromFile(profile.c_str(), "r");
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    if (cmyk && srgb) {
        // The _REV layout inverts the stored samples (255 - s) on the way in.
        g_transform =
            cmsCreateTransform(cmyk, TYPE_CMYK_8_REV, srgb, TYPE_BGR_8, INTENT_PERCEPTUAL, 0);
    }
    // Profiles are closed whether or not the transform was made; the transform does not need them
    // afterwards.
    if (cmyk)
        cmsCloseProfile(cmyk);
    if (srgb)
        cmsCloseProfile(srgb);
}

cmsHTRANSFORM Transform() {
    std::call_once(g_once, CreateTransform);
    return g_transform;
}

} // namespace

void CmykRowToBgrFallback(const std::uint8_t* cmyk, std::uint8_t* bgr, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i, cmyk += 4, bgr += 3) {
        // Integer arithmetic stays within range: stored samples 255, 0, 0, 255 give red 255, green
        // 0, blue 0.
        bgr[2] = std::uint8_t(cmyk[0] * cmyk[3] / 255);
        bgr[1] = std::uint8_t(cmyk[1] * cmyk[3] / 255);
        bgr[0] = std::uint8_t(cmyk[2] * cmyk[3] / 255);
    }
}

void CmykRowToBgr(const std::uint8_t* cmyk, std::uint8_t* bgr, std::size_t count) {
    // The same transform handle serves every caller after the first.
    if (cmsHTRANSFORM t = Transform())
        cmsDoTransform(t, cmyk, bgr, cmsUInt32Number(count));
    else
        CmykRowToBgrFallback(cmyk, bgr, count);
}

} // namespace zembrask::image

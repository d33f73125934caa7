#pragma once
// The layers of a PSD or PSB file composed into one picture, for files whose merged picture
// is missing or is Photoshop's placeholder (saved with "Maximize compatibility" off). Layers
// are drawn bottom to top with normal blending, their opacity, transparency, user mask and
// clipping; hidden layers, the contents of hidden groups and group markers are left out.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zembrask::image {

struct PsdCanvas {
    int width = 0;
    int height = 0;
    int colours = 0;    // colour channels of the file's mode
    int depth = 8;      // bits per sample of the layer data
    bool large = false; // PSB
};

struct PsdComposite {
    // Per pixel the colour samples as the file stores them (CMYK inverted), then the alpha.
    std::vector<std::uint8_t> pixels;
    int layersDrawn = 0;
    bool otherBlendModes = false; // some were drawn with normal blending instead
    bool damaged = false;         // layer data cut short or unreadable
};

// The layer info (after its length) in the layer and mask section (after the section's
// length); empty when the file has none. 16- and 32-bit files keep theirs in a tagged block further
// on.
std::span<const std::uint8_t> PsdLayerInfo(std::span<const std::uint8_t> layerSection, bool large);

// Whether the image resources leave the merged picture as real: the version info resource
// (0x0421) says when Photoshop wrote a placeholder instead.
bool PsdMergedPictureIsReal(std::span<const std::uint8_t> resources);

// Composes the layers of the layer info onto a transparent canvas; false with a reason when
// it holds no layer records that can be read.
bool ComposePsdLayers(std::span<const std::uint8_t> layerInfo, const PsdCanvas& canvas,
                      PsdComposite& out, std::string& reason);

} // namespace zembrask::image

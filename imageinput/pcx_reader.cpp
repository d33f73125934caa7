/*
 * Registers PCX files with the shared PCX picture decoder and header size reader.
 */
#include "imageinput/image_reader.h"
#include "imageinput/pcx_decode.h"

namespace zembrask::image {

const TImageReader kPcxReader{ImageFileType::iftPCX, DecodePcxPicture, PcxPictureSize};

} // namespace zembrask::image

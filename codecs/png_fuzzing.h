#pragma once
// Fuzzing builds (and only they: ZEMBRASK_FUZZING) let libpng read chunks whose checksums do
// not match, since nearly every mutation breaks one and would never reach the decoder.

#include <png.h>

namespace zembrask::codecs {

// Call on every libpng read struct right after creating it.
inline void LetMutatedPngChunksThrough([[maybe_unused]] png_structp png) {
#ifdef ZEMBRASK_FUZZING
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
#endif
}

} // namespace zembrask::codecs

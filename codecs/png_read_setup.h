#pragma once
// What every libpng read struct of ours is given right after it is made.

#include <png.h>

namespace zembrask::codecs {

inline void SetUpPngRead(png_structp png) {
    // libpng allocates and clears the whole declared length of these chunks before reading
    // them, so a forged length costs up to 2 GB per file. We use none of them: skipped, they
    // are read past in small pieces.
    static const png_byte unused[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0sCAL\0pCAL";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, unused, int(sizeof unused / 5));
#ifdef ZEMBRASK_FUZZING
    // Nearly every mutation breaks a checksum; fuzzing builds read on, so that mutations
    // reach the decoder. Products never define ZEMBRASK_FUZZING.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
#endif
}

} // namespace zembrask::codecs

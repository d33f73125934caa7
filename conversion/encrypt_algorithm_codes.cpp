#include "conversion/encrypt_algorithm_codes.h"

namespace zembrask::conversion {

std::optional<TEncryptAlgorithm> EncryptAlgorithmOfProfileCode(int code) {
    switch (code) {
    case 0:
        return TEncryptAlgorithm::ea40Bit;
    case 1:
        return TEncryptAlgorithm::ea128AES;
    case 2:
        return TEncryptAlgorithm::ea128RC4;
    case 3:
        return TEncryptAlgorithm::ea256AES;
    default:
        return std::nullopt;
    }
}

int ProfileCodeOf(TEncryptAlgorithm algorithm) {
    switch (algorithm) {
    case TEncryptAlgorithm::ea40Bit:
        return 0;
    case TEncryptAlgorithm::ea128AES:
        return 1;
    case TEncryptAlgorithm::ea128RC4:
        return 2;
    case TEncryptAlgorithm::ea256AES:
        return 3;
    case TEncryptAlgorithm::eaNone:
        break;
    }
    return -1;
}

} // namespace zembrask::conversion

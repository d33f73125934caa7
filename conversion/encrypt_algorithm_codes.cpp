#include "conversion/encrypt_algorithm_codes.h"

namespace zembrask::conversion {

namespace {

// The one table of profile codes; both directions read it, so they cannot disagree.
struct TCodePair {
    int code;
    TEncryptAlgorithm algorithm;
};
constexpr TCodePair kCodes[] = {
    {0, TEncryptAlgorithm::ea40Bit},
    {1, TEncryptAlgorithm::ea128AES},
    {2, TEncryptAlgorithm::ea128RC4},
    {3, TEncryptAlgorithm::ea256AES},
};

} // namespace

std::optional<TEncryptAlgorithm> EncryptAlgorithmOfProfileCode(int code) {
    for (const TCodePair& p : kCodes)
        if (p.code == code)
            return p.algorithm;
    return std::nullopt;
}

int ProfileCodeOf(TEncryptAlgorithm algorithm) {
    for (const TCodePair& p : kCodes)
        if (p.algorithm == algorithm)
            return p.code;
    return -1; // eaNone
}

} // namespace zembrask::conversion

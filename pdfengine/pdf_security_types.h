#pragma once
// Types of the standard security handler: permission sets, strengths, algorithms and what a
// file's encryption dictionary says.

#include <cstdint>
#include <string>

namespace zembrask::pdf {

enum class TPDFPermission : std::uint8_t { ppCanPrint, ppCanCopy, ppCanChange, ppCanAddNotes };
enum class TPDFExtraPermission : std::uint8_t {
    ppCanFillFields,
    ppCanCopyAccess,
    ppCanAssemble,
    ppCanPrintFull
};

// A set of four flags; bit i is the i-th member of the enumeration.
template <class Member>
class TFourFlagSet {
public:
    constexpr TFourFlagSet() = default;
    static constexpr TFourFlagSet FromBits(unsigned bits) {
        TFourFlagSet set;
        set.bits_ = static_cast<std::uint8_t>(bits & 0x0F);
        return set;
    }
    constexpr bool Contains(Member m) const { return (bits_ >> static_cast<unsigned>(m)) & 1; }
    constexpr TFourFlagSet& Include(Member m) {
        bits_ = static_cast<std::uint8_t>(bits_ | (1u << static_cast<unsigned>(m)));
        return *this;
    }
    constexpr unsigned Bits() const { return bits_; }
    friend constexpr bool operator==(TFourFlagSet, TFourFlagSet) = default;

private:
    std::uint8_t bits_ = 0;
};

using TPDFPermissions = TFourFlagSet<TPDFPermission>;
using TPDFExtraPermissions = TFourFlagSet<TPDFExtraPermission>;

// es48Bit and esVariable only describe documents read from files.
enum class TPDFEncryptionStrength {
    esStd,
    es128Bit,
    esAES128Bit,
    esAES256Bit,
    es48Bit,
    esVariable,
    esAES256BitAcroX
};

enum class TPDFEncryptionAlgorithm { eaRC4, eaAES128, eaAES256 };

// What the trailer's Encrypt entry says, read lazily (the document's FEncryption holds the
// writer's part: the dictionary's object number and the handler).
struct TPDFEncryptionRecord {
    bool DictionaryPresent = false;
    bool Extracted = false;
    int Length = 0; // key length in bits
    int R = 0;
    int V = 0;
    std::string O, U, OE, UE, Perms;
    std::uint32_t P = 0;
    TPDFEncryptionAlgorithm Algorithm = TPDFEncryptionAlgorithm::eaRC4;
    int DictionaryObjNum = 0;
    bool EncryptMetadata = true;
};

constexpr bool IsAes256(TPDFEncryptionStrength s) {
    return s == TPDFEncryptionStrength::esAES256Bit ||
           s == TPDFEncryptionStrength::esAES256BitAcroX;
}

} // namespace zembrask::pdf

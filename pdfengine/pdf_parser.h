#pragma once
// A reader of PDF object syntax over a byte span, building objects into a store. Used by
// TPDFStructure::Decode and by the file loader. Never trusts a length it reads and never
// throws on bad input: a failed parse gives nullptr and leaves nothing in the store.

#include "pdfengine/pdf_structure.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace zembrask::pdf {

class TPDFParser {
public:
    // Deepest nesting of arrays and dictionaries accepted (guards the stack).
    static constexpr int kMaxDepth = 200;

    TPDFParser(TPDFStructure& store, std::span<const std::uint8_t> data);

    // The value of a stream's Length when it is an indirect reference (the loader resolves it).
    std::function<std::optional<std::int64_t>(std::int32_t, std::int32_t)> ResolveLength;
    // Where the "endstream" that ends a stream whose data starts at the given position lies,
    // for streams whose Length is missing or wrong. Unset: the next "endstream" in the data.
    std::function<std::optional<std::size_t>(std::size_t)> FindStreamEnd;
    // Bytes gone through so far, counted again each time they are read again (look-ahead,
    // retries): the loader holds its work to the size of the input with it.
    std::uint64_t BytesRead = 0;
    // The most objects one parse may make: a parse that needs more fails and sets
    // LimitReached, so a small input cannot fill memory with objects.
    std::size_t MaxObjects = SIZE_MAX;
    bool LimitReached = false;

    // Parses one object at the current position (a dictionary followed by "stream" becomes
    // a TPDFStream). nullptr on failure; the position is then unspecified.
    TPDFObject* ParseObject();

    // Parses "N G obj <object> endobj" at the current position ("endobj" may be missing).
    struct IndirectObject {
        std::int32_t ObjNum = 0;
        std::int32_t GenNum = 0;
        TPDFObject* Obj = nullptr;
    };
    std::optional<IndirectObject> ParseIndirectObject();

    // Lexical helpers for the loader.
    void SkipWhite();                           // white space and comments
    std::string_view ReadRegularToken();        // a run of regular characters (may be empty)
    bool ReadKeyword(std::string_view keyword); // consumes it only when it is there
    bool ReadInteger(std::int64_t& value);      // optional sign and digits
    std::size_t Pos() const { return pos_; }
    void Seek(std::size_t pos) { pos_ = pos < data_.size() ? pos : data_.size(); }
    std::size_t Size() const { return data_.size(); }
    // Objects end at the given position (stream data may still run past it, by its Length).
    void LimitTo(std::size_t end) { data_ = full_.first(end < full_.size() ? end : full_.size()); }

private:
    TPDFObject* Parse(int depth);
    TPDFObject* ParseNumberOrRef(std::string_view token);
    TPDFObject* ParseName();
    TPDFObject* ParseLiteralString();
    TPDFObject* ParseHexString();
    TPDFObject* ParseArray(int depth);
    TPDFObject* ParseDictionary(int depth);
    TPDFObject* ReadLiteralString();
    TPDFObject* ReadName();
    void SkipWhiteAndComments();
    TPDFObject* ParseStreamBody(TPDFDictionary* dict);
    TPDFObject* ReadStreamBody(TPDFDictionary* dict);
    std::optional<std::size_t> EndMarker(std::size_t start) const;
    std::optional<std::size_t> StreamLength(const TPDFDictionary& dict);

    template <class T, class... Args>
    T* Make(Args&&... args);
    void Commit();
    void Discard();

    TPDFStructure& store_;
    std::span<const std::uint8_t> full_;
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    std::vector<std::unique_ptr<TPDFObject>> pending_;
};

} // namespace zembrask::pdf

#pragma once
// The object store of one document: creates and owns every PDF object of it.

#include "pdfengine/pdf_objects.h"

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zembrask::pdf {

struct TPDFObjNumber {
    std::int32_t ObjNum = 0;
    std::int32_t GenNum = 0;
};

// Given an object number and generation: the object the document's list holds, or nullptr.
using TIndObjLookupEvent = std::function<TPDFObject*(std::int32_t, std::int32_t)>;
// Makes the object a new indirect object of the document and returns its numbers.
using TNewIndObjEvent = std::function<TPDFObjNumber(TPDFObject*)>;

class TPDFStructure {
public:
    TPDFStructure();
    ~TPDFStructure();
    TPDFStructure(const TPDFStructure&) = delete;
    TPDFStructure& operator=(const TPDFStructure&) = delete;

    TPDFBoolean* NewBoolean(bool value);
    TPDFNumeric* NewNumeric(double value);
    TPDFName* NewName(std::string value);
    // The shared object for a name of the common list, a fresh one otherwise; FCommon is set.
    TPDFName* NewCommonName(std::string_view value);
    TPDFString* NewString(std::string value, TPDFStringMode mode = TPDFStringMode::smLiteral);
    // A literal string holding EncodeTextString(value).
    TPDFString* NewTextString(std::u16string_view value);
    TPDFNull* NewNull();
    TPDFDictionary* NewDictionary();
    TPDFIndRef* NewIndirectRef(std::int32_t objNum, std::int32_t genNum);
    TPDFArray* NewArray();
    TPDFArray* NewArray(std::initializer_list<TPDFObject*> items);
    TPDFArray* NewArray(std::span<TPDFObject* const> items);
    TPDFArray* NewIntArray(std::span<const std::int64_t> values);
    TPDFArray* NewIntArray(std::initializer_list<std::int64_t> values);
    TPDFArray* NewDoubleArray(std::span<const double> values);
    TPDFArray* NewDoubleArray(std::initializer_list<double> values);
    TPDFStream* NewStream(std::string_view data, bool compress);
    TPDFStream* NewTextStream(std::u16string_view value, bool compress);

    // Parses one object in PDF syntax into new objects of this store. Never throws: empty or
    // unparsable text (or nesting deeper than the parser's limit) gives a TPDFNull.
    TPDFObject* Decode(std::span<const std::uint8_t> text);
    TPDFObject* Decode(std::string_view text);

    // Frees every object; PDFPrecNum goes back to 4.
    void Clear();
    // Frees obj unless another object of the store holds it, it is an indirect object's
    // top-level object, or it is a shared common name.
    void RemoveObject(TPDFObject* obj);
    // True when RemoveObject would free obj.
    bool CanFree(const TPDFObject* obj) const;
    // Live objects in the store.
    std::size_t ObjectCount() const { return Objects.size() - FFreeSlots.size(); }

    int PDFPrecNum = 4;
    std::string PDFPrecision() const; // "0.0000" for 4 digits

    TIndObjLookupEvent OnIndObjLookup;
    TNewIndObjEvent OnNewIndObj;

    // Adds an object made elsewhere (the parser) to the store; returns it.
    template <class T>
    T* Adopt(std::unique_ptr<T> obj) {
        T* raw = obj.get();
        Register(std::move(obj));
        return raw;
    }

private:
    void Register(std::unique_ptr<TPDFObject> obj);
    void Free(TPDFObject* obj);

    std::vector<std::unique_ptr<TPDFObject>> Objects;
    std::vector<std::size_t> FFreeSlots;
    std::vector<TPDFName*> FCommonNames; // one slot per entry of the common-name list
};

} // namespace zembrask::pdf

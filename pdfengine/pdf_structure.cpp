/*
 * Owns every object of one document in a vector of slots. Each New* factory builds an object and
 * hands it to Adopt, and Register stamps it with this store and a slot index, reusing slots that
 * Free has emptied. Common names are shared through FCommonNames, which caches one pointer per
 * entry of the common-name list and creates it on first request. RemoveObject frees an object only
 * after CanFree has scanned the whole store for holders, while Clear drops everything at once, the
 * cached names included.
 */
#include "pdfengine/pdf_structure.h"

#include "pdfengine/pdf_common_names.h"
#include "pdfengine/pdf_parser.h"
#include "pdfengine/pdf_text.h"

#include <algorithm>

namespace zembrask::pdf {

TPDFStructure::TPDFStructure() : FCommonNames(kCommonNames.size(), nullptr) {}

TPDFStructure::~TPDFStructure() = default;

void TPDFStructure::Register(std::unique_ptr<TPDFObject> obj) {
    // CanFree checks this owner pointer, so a store never frees an object it does not own.
    obj->FOwner = this;
    // Freed slots are reused last-in first-out before the vector grows, which keeps ObjectCount
    // equal to Objects.size() minus the free list.
    if (!FFreeSlots.empty()) {
        std::size_t slot = FFreeSlots.back();
        FFreeSlots.pop_back();
        // Free uses FStoreSlot to find the object again without a search.
        obj->FStoreSlot = slot;
        Objects[slot] = std::move(obj);
        return;
    }
    // Grow by doubling: steps of a fixed size would copy the whole list again every few
    // objects and make building a large document quadratic.
    if (Objects.size() == Objects.capacity())
        Objects.reserve(std::max<std::size_t>(1000, Objects.size() * 2));
    obj->FStoreSlot = Objects.size();
    Objects.push_back(std::move(obj));
}

TPDFBoolean* TPDFStructure::NewBoolean(bool value) {
    return Adopt(std::make_unique<TPDFBoolean>(this, value));
}

TPDFNumeric* TPDFStructure::NewNumeric(double value) {
    return Adopt(std::make_unique<TPDFNumeric>(this, value));
}

TPDFName* TPDFStructure::NewName(std::string value) {
    return Adopt(std::make_unique<TPDFName>(this, std::move(value)));
}

TPDFName* TPDFStructure::NewCommonName(std::string_view value) {
    auto index = CommonNameIndex(value);
    if (index) {
        // This is a reference into the cache, so the assignment below fills the slot for later
        // calls.
        TPDFName*& shared = FCommonNames[*index];
        if (!shared)
            shared = NewName(std::string(value));
        // The flag is set here because NewName leaves it as the constructor made it.
        shared->FCommon = true;
        return shared;
    }
    // A value outside the common list gets a fresh, unshared name on every call, still flagged as
    // common.
    TPDFName* name = NewName(std::string(value));
    name->FCommon = true;
    return name;
}

TPDFString* TPDFStructure::NewString(std::string value, TPDFStringMode mode) {
    return Adopt(std::make_unique<TPDFString>(this, std::move(value), mode));
}

TPDFString* TPDFStructure::NewTextString(std::u16string_view value) {
    return NewString(EncodeTextString(value), TPDFStringMode::smLiteral);
}

TPDFNull* TPDFStructure::NewNull() {
    return Adopt(std::make_unique<TPDFNull>(this));
}

TPDFDictionary* TPDFStructure::NewDictionary() {
    return Adopt(std::make_unique<TPDFDictionary>(this));
}

TPDFIndRef* TPDFStructure::NewIndirectRef(std::int32_t objNum, std::int32_t genNum) {
    return Adopt(std::make_unique<TPDFIndRef>(this, objNum, genNum));
}

TPDFArray* TPDFStructure::NewArray() {
    return Adopt(std::make_unique<TPDFArray>(this));
}

TPDFArray* TPDFStructure::NewArray(std::span<TPDFObject* const> items) {
    TPDFArray* array = NewArray();
    array->Items.reserve(items.size());
    for (auto* item : items)
        array->Add(item);
    return array;
}

TPDFArray* TPDFStructure::NewArray(std::initializer_list<TPDFObject*> items) {
    return NewArray(std::span<TPDFObject* const>(items.begin(), items.size()));
}

TPDFArray* TPDFStructure::NewIntArray(std::span<const std::int64_t> values) {
    TPDFArray* array = NewArray();
    // Each integer becomes its own numeric object held as a double, so magnitudes beyond 2^53 lose
    // precision.
    for (auto v : values)
        array->Add(NewNumeric(static_cast<double>(v)));
    return array;
}

TPDFArray* TPDFStructure::NewIntArray(std::initializer_list<std::int64_t> values) {
    return NewIntArray(std::span<const std::int64_t>(values.begin(), values.size()));
}

TPDFArray* TPDFStructure::NewDoubleArray(std::span<const double> values) {
    TPDFArray* array = NewArray();
    for (auto v : values)
        array->Add(NewNumeric(v));
    return array;
}

TPDFArray* TPDFStructure::NewDoubleArray(std::initializer_list<double> values) {
    return NewDoubleArray(std::span<const double>(values.begin(), values.size()));
}

TPDFStream* TPDFStructure::NewStream(std::string_view data, bool compress) {
    // The stream's dictionary is a separate object of the store and is created first, so each
    // stream takes two slots.
    TPDFStream* stream = Adopt(std::make_unique<TPDFStream>(this, NewDictionary()));
    stream->SetTo(data, compress);
    return stream;
}

TPDFStream* TPDFStructure::NewTextStream(std::u16string_view value, bool compress) {
    return NewStream(EncodeTextString(value), compress);
}

TPDFObject* TPDFStructure::Decode(std::span<const std::uint8_t> text) {
    TPDFObject* obj = nullptr;
    try {
        TPDFParser parser(*this, text);
        obj = parser.ParseObject();
    } catch (const std::exception&) {
        obj = nullptr; // out of memory on absurd input: treated as unparsable
    }
    // Any exception from the parser is swallowed, and a null result is replaced by a fresh
    // TPDFNull, so callers never receive nullptr.
    return obj ? obj : NewNull();
}

TPDFObject* TPDFStructure::Decode(std::string_view text) {
    // The characters are reinterpreted as bytes without a copy.
    return Decode(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                                text.size()));
}

void TPDFStructure::Clear() {
    Objects.clear();
    FFreeSlots.clear();
    // The cached common names pointed into objects that were just destroyed, so clearing them
    // makes NewCommonName create new ones.
    std::fill(FCommonNames.begin(), FCommonNames.end(), nullptr);
    PDFPrecNum = 4;
}

std::string TPDFStructure::PDFPrecision() const {
    // Example: PDFPrecNum 3 gives "0.000", and zero or a negative value gives "0".
    return PDFPrecNum > 0 ? "0." + std::string(static_cast<std::size_t>(PDFPrecNum), '0') : "0";
}

bool TPDFStructure::CanFree(const TPDFObject* obj) const {
    // Foreign objects and the top-level objects of indirect objects are refused before the costly
    // scan.
    if (!obj || obj->FOwner != this || obj->FIsIndirect)
        return false;
    if (auto* name = dynamic_cast<const TPDFName*>(obj)) {
        auto index = CommonNameIndex(name->FValue);
        // Only the cached instance is protected; a name made outside the common list still has
        // FCommon set but can be freed.
        if (index && FCommonNames[*index] == name)
            return false;
    }
    // This is a linear scan that asks every live object about HasChild, so each call costs time in
    // proportion to the size of the store.
    for (auto& other : Objects)
        if (other && other.get() != obj && other->HasChild(obj))
            return false;
    return true;
}

void TPDFStructure::RemoveObject(TPDFObject* obj) {
    if (CanFree(obj))
        Free(obj);
}

void TPDFStructure::Free(TPDFObject* obj) {
    std::size_t slot = obj->FStoreSlot;
    // Nothing is freed unless the slot still holds this exact object.
    if (slot < Objects.size() && Objects[slot].get() == obj) {
        Objects[slot].reset();
        FFreeSlots.push_back(slot);
    }
}

} // namespace zembrask::pdf

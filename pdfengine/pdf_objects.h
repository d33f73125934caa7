#pragma once
// The PDF object kinds a document is built from. Every object is created and owned by a
// TPDFStructure; containers hold raw, non-owning pointers to their members, so one object
// may sit in several containers at once.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zembrask::pdf {

class TPDFStructure;
class TPDFName;
class TPDFDictionary;
struct TPDFFileData;

enum class TPDFStringMode { smLiteral, smHex };

class TPDFObject {
public:
    explicit TPDFObject(TPDFStructure* owner, char spyType);
    virtual ~TPDFObject() = default;
    TPDFObject(const TPDFObject&) = delete;
    TPDFObject& operator=(const TPDFObject&) = delete;

    // True when the object or, for containers, any member has changed.
    virtual bool GetHasChanged() const { return FChanged; }
    bool HasChanged() const { return GetHasChanged(); }
    // The object's PDF text.
    virtual std::string Output() const = 0;
    // Removes the object (and a container's members that nothing else holds) from the store.
    virtual void Purge();
    // Adds Offset to every indirect reference inside the object.
    virtual void ShiftIndRef(std::int32_t /*offset*/) {}
    // True when obj is a direct member (dictionary key or value, array item, stream dictionary).
    virtual bool HasChild(const TPDFObject* /*obj*/) const { return false; }

    void Own(std::int32_t objNum, std::int32_t genNum);
    void SetChanged() { FChanged = true; }
    char SpyType() const { return FSpyType; }
    TPDFStructure* Owner() const { return FOwner; }

    TPDFStructure* FOwner;
    bool FIsIndirect = false;
    std::int32_t FIndObjNum = 0;
    std::int32_t FIndGenNum = 0;
    bool FChanged = false;

private:
    friend class TPDFStructure;
    char FSpyType;
    std::size_t FStoreSlot = 0; // position in the store, for O(1) removal
};

class TPDFBoolean final : public TPDFObject {
public:
    TPDFBoolean(TPDFStructure* owner, bool value) : TPDFObject(owner, 'B'), FValue(value) {}
    std::string Output() const override;
    bool Value() const { return FValue; }
    void SetValue(bool v);

    bool FValue;
};

class TPDFNumeric final : public TPDFObject {
public:
    TPDFNumeric(TPDFStructure* owner, double value) : TPDFObject(owner, 'n'), FValue(value) {}
    std::string Output() const override;
    double Value() const { return FValue; }
    void SetValue(double v);

    double FValue;
};

class TPDFString final : public TPDFObject {
public:
    TPDFString(TPDFStructure* owner, std::string value, TPDFStringMode mode)
        : TPDFObject(owner, 's'), FValue(std::move(value)), StringMode(mode) {}
    std::string Output() const override;
    const std::string& Value() const { return FValue; }
    void SetValue(std::string v);

    std::string FValue; // bytes, not characters
    TPDFStringMode StringMode;
};

class TPDFName final : public TPDFObject {
public:
    TPDFName(TPDFStructure* owner, std::string value)
        : TPDFObject(owner, 'N'), FValue(std::move(value)) {}
    std::string Output() const override;
    const std::string& Value() const { return FValue; }

    std::string FValue; // without the slash
    bool FCommon = false;
};

class TPDFNull final : public TPDFObject {
public:
    explicit TPDFNull(TPDFStructure* owner) : TPDFObject(owner, '0') {}
    std::string Output() const override { return "null"; }
};

class TPDFIndRef final : public TPDFObject {
public:
    TPDFIndRef(TPDFStructure* owner, std::int32_t objNum, std::int32_t genNum)
        : TPDFObject(owner, 'I'), ObjNum(objNum), GenNum(genNum) {}
    std::string Output() const override;
    void ShiftIndRef(std::int32_t offset) override;
    // The object the document's object list holds under ObjNum, or nullptr.
    TPDFObject* Obj() const;

    std::int32_t ObjNum;
    std::int32_t GenNum;
};

class TPDFArray final : public TPDFObject {
public:
    explicit TPDFArray(TPDFStructure* owner) : TPDFObject(owner, 'A') {}
    bool GetHasChanged() const override;
    std::string Output() const override;
    void Purge() override;
    void ShiftIndRef(std::int32_t offset) override;
    bool HasChild(const TPDFObject* obj) const override;

    void Add(TPDFObject* obj);
    void Insert(std::size_t index, TPDFObject* obj);
    void Delete(std::size_t index);
    void DeleteObj(const TPDFObject* obj);
    void Replace(std::size_t index, TPDFObject* obj);
    std::size_t GetCount() const { return Items.size(); }
    void ReserveItems(std::size_t count) { Items.reserve(Items.size() + count); }
    // Item at index, or nullptr when out of range.
    TPDFObject* Item(std::size_t index) const {
        return index < Items.size() ? Items[index] : nullptr;
    }
    // Item at index with an indirect reference resolved.
    TPDFObject* ItemFollowed(std::size_t index) const;

    std::vector<TPDFObject*> Items;

private:
    mutable bool FBusy = false; // guards against an array that contains itself
};

struct TPDFEntry {
    TPDFName* Key;
    TPDFObject* Value;
};

class TPDFDictionary final : public TPDFObject {
public:
    explicit TPDFDictionary(TPDFStructure* owner) : TPDFObject(owner, 'D') {}
    bool GetHasChanged() const override;
    std::string Output() const override;
    void Purge() override;
    void ShiftIndRef(std::int32_t offset) override;
    bool HasChild(const TPDFObject* obj) const override;

    // Replaces the value of an existing key in place, else appends (key from NewCommonName).
    void Add(std::string_view key, TPDFObject* value);
    TPDFObject* FindValueByKeyName(std::string_view key, bool followRef = false) const;
    // Typed lookup: nullptr when missing or of another kind; references are followed.
    template <class T>
    T* Find(std::string_view key) const {
        return dynamic_cast<T*>(FindValueByKeyName(key, true));
    }
    void DeleteEntryByKeyName(std::string_view key);
    void PurgeKey(std::string_view key);
    std::int64_t IntValue(std::string_view key, std::int64_t defaultValue) const;
    std::string StringValue(std::string_view key) const;
    std::string DictType() const; // the name under Type, empty when there is none
    std::size_t GetCount() const { return Entries.size(); }
    // Makes this dictionary's entries the same (shared) as source's.
    void Assign(const TPDFDictionary& source);
    // Adds the entries of source whose keys are missing here.
    void AddDict(const TPDFDictionary& source);
    void RenameKey(std::string_view oldKey, std::string_view newKey);
    void Clear();

    std::vector<TPDFEntry> Entries;

private:
    std::ptrdiff_t IndexOf(std::string_view key) const;
    mutable bool FBusy = false;
};

class TPDFStream final : public TPDFObject {
public:
    // dictionary must be an object of the same store.
    TPDFStream(TPDFStructure* owner, TPDFDictionary* dictionary)
        : TPDFObject(owner, 'S'), FDictionary(dictionary) {}
    bool GetHasChanged() const override;
    std::string Output() const override;
    void Purge() override;
    void ShiftIndRef(std::int32_t offset) override;
    bool HasChild(const TPDFObject* obj) const override;

    // Stores the bytes as they are and sets Length to their count.
    void SetStream(std::string data);
    // Leaves the bytes in their file, to be read only while the document is written; Length
    // is the file's size. Setting data in any other way forgets the file.
    void SetFromFile(std::shared_ptr<const TPDFFileData> file);
    // The file holding the data; nullptr when the data is held in FStream.
    const TPDFFileData* FileData() const { return FFileData.get(); }
    // Stores Data, zlib-compressed with /FlateDecode when compress is set.
    void SetTo(std::string_view data, bool compress);
    void SetToTextString(std::u16string_view value, bool compress);
    // The data with its filters undone; what could be undone when a filter is unknown or broken.
    std::string GetDecodedStream() const;
    // As above but reports whether every filter was undone.
    bool TryGetDecodedStream(std::string& out, std::size_t maxSize) const;
    const std::string& Data() const { return FStream; }
    TPDFDictionary* Dictionary() const { return FDictionary; }

    TPDFDictionary* FDictionary;
    std::string FStream; // the data exactly as written
    TPDFObject* FLinkedObject = nullptr;

private:
    void SetLength(double length);

    std::shared_ptr<const TPDFFileData> FFileData;
};

} // namespace zembrask::pdf

/*
 * Implements the PDF value objects: scalars, names, references, arrays, dictionaries and streams,
 * each writing its own PDF syntax through Output and reporting edits through SetChanged and
 * GetHasChanged. Objects belong to a TPDFStructure owner, which makes names and numbers, resolves
 * references through its OnIndObjLookup hook, and releases objects in Purge once CanFree agrees.
 * Arrays and dictionaries recurse into their members, and a busy flag held by BusyGuard stops
 * cycles: Output throws on re-entry, dictionary output turns that into a comment line, and
 * GetHasChanged, ShiftIndRef and Purge return early.
 */
#include "pdfengine/pdf_objects.h"

#include "pdfengine/pdf_file_data.h"
#include "pdfengine/pdf_filters.h"
#include "pdfengine/pdf_lexical.h"
#include "pdfengine/pdf_structure.h"
#include "pdfengine/pdf_text.h"

#include <stdexcept>

namespace zembrask::pdf {

namespace {

// Containers that contain themselves (through the API, never through Decode) would recurse
// forever; the flag turns that into an error the dictionary output reports as "% bug".
class BusyGuard {
public:
    // A guard that throws never set the flag, so the outer guard's destructor, run while
    // unwinding, is the one that clears it.
    explicit BusyGuard(bool& flag) : flag_(flag) {
        if (flag_)
            throw std::runtime_error("object contains itself");
        flag_ = true;
    }
    ~BusyGuard() { flag_ = false; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    bool& flag_;
};

// Space, control bytes, bytes from 127 up, '#' and delimiters are written as #XX, so the name "A
// B" comes out as /A#20B.
bool NameByteNeedsEscape(unsigned char c) {
    return c <= 32 || c >= 127 || c == '#' || IsPdfDelimiter(c);
}

const char kHexDigits[] = "0123456789ABCDEF";

// A member whose output already ends in a line feed, as dictionary output does, gets no further
// separator.
bool EndsWithLineFeed(const std::string& s) {
    return !s.empty() && s.back() == '\n';
}

} // namespace

// ---- TPDFObject ----

TPDFObject::TPDFObject(TPDFStructure* owner, char spyType) : FOwner(owner), FSpyType(spyType) {}

// An object without an owner is left alone.
void TPDFObject::Purge() {
    if (FOwner)
        FOwner->RemoveObject(this);
}

void TPDFObject::Own(std::int32_t objNum, std::int32_t genNum) {
    FIsIndirect = true;
    FIndObjNum = objNum;
    FIndGenNum = genNum;
}

// ---- scalars ----

std::string TPDFBoolean::Output() const {
    return FValue ? "true" : "false";
}

void TPDFBoolean::SetValue(bool v) {
    FValue = v;
    SetChanged();
}

std::string TPDFNumeric::Output() const {
    // Precision comes from the owner's PDFPrecNum, or 4 without an owner.
    return FormatPDFNumber(FValue, FOwner ? FOwner->PDFPrecNum : 4);
}

void TPDFNumeric::SetValue(double v) {
    FValue = v;
    SetChanged();
}

std::string TPDFString::Output() const {
    std::string out;
    out.reserve(FValue.size() * (StringMode == TPDFStringMode::smHex ? 2 : 1) + 2);
    // Hex mode writes two uppercase digits per byte, so byte 0x0A becomes <0A>; otherwise the
    // literal form goes through EscapeLiteralString.
    if (StringMode == TPDFStringMode::smHex) {
        out.push_back('<');
        for (unsigned char c : FValue) {
            out.push_back(kHexDigits[c >> 4]);
            out.push_back(kHexDigits[c & 15]);
        }
        out.push_back('>');
        return out;
    }
    out.push_back('(');
    out += EscapeLiteralString(FValue);
    out.push_back(')');
    return out;
}

void TPDFString::SetValue(std::string v) {
    FValue = std::move(v);
    SetChanged();
}

std::string TPDFName::Output() const {
    std::string out = "/";
    for (unsigned char c : FValue) {
        if (NameByteNeedsEscape(c)) {
            out.push_back('#');
            out.push_back(kHexDigits[c >> 4]);
            out.push_back(kHexDigits[c & 15]);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

std::string TPDFIndRef::Output() const {
    return std::to_string(ObjNum) + " " + std::to_string(GenNum) + " R";
}

void TPDFIndRef::ShiftIndRef(std::int32_t offset) {
    // Only the object number moves: 12 0 R shifted by 100 becomes 112 0 R.
    ObjNum += offset;
    SetChanged();
}

TPDFObject* TPDFIndRef::Obj() const {
    // Without an owner or a lookup hook the reference resolves to nullptr.
    if (!FOwner || !FOwner->OnIndObjLookup)
        return nullptr;
    return FOwner->OnIndObjLookup(ObjNum, GenNum);
}

namespace {
// Resolves a reference once; other objects, and null, pass through.
TPDFObject* Follow(TPDFObject* obj) {
    if (auto* ref = dynamic_cast<TPDFIndRef*>(obj))
        return ref->Obj();
    return obj;
}
} // namespace

// ---- TPDFArray ----

bool TPDFArray::GetHasChanged() const {
    // Inside a cycle the busy flag makes the nested call report false, so the walk ends; the first
    // changed member returns true.
    if (FChanged)
        return true;
    if (FBusy)
        return false;
    BusyGuard guard(FBusy);
    for (auto* item : Items)
        if (item->GetHasChanged())
            return true;
    return false;
}

std::string TPDFArray::Output() const {
    // Throws if this array is already being written; arrays do not catch, so the error reaches the
    // nearest dictionary entry. Each member is followed by a space and, once more than 80
    // characters follow the last line feed, by a line break.
    BusyGuard guard(FBusy);
    std::string out = "[ ";
    for (auto* item : Items) {
        out += item->Output();
        if (!EndsWithLineFeed(out))
            out.push_back(' ');
        std::size_t lastBreak = out.rfind('\n');
        std::size_t sinceBreak =
            lastBreak == std::string::npos ? out.size() : out.size() - lastBreak - 1;
        if (sinceBreak > 80)
            out.push_back('\n');
    }
    out.push_back(']');
    return out;
}

void TPDFArray::Purge() {
    // A busy array, reached again through a cycle, or one the owner will not free is kept. Members
    // are swapped out first so the array is empty while they go; nested containers are purged,
    // which checks CanFree for each, while anything else, streams included, is handed to
    // RemoveObject.
    if (FBusy || (FOwner && !FOwner->CanFree(this)))
        return;
    {
        BusyGuard guard(FBusy);
        std::vector<TPDFObject*> members;
        members.swap(Items);
        for (auto* m : members)
            if (dynamic_cast<TPDFArray*>(m) || dynamic_cast<TPDFDictionary*>(m))
                m->Purge();
            else if (FOwner)
                FOwner->RemoveObject(m);
    }
    if (FOwner)
        FOwner->RemoveObject(this);
}

void TPDFArray::ShiftIndRef(std::int32_t offset) {
    if (FBusy)
        return;
    BusyGuard guard(FBusy);
    for (auto* item : Items)
        item->ShiftIndRef(offset);
}

bool TPDFArray::HasChild(const TPDFObject* obj) const {
    for (auto* item : Items)
        if (item == obj)
            return true;
    return false;
}

void TPDFArray::Add(TPDFObject* obj) {
    // Null and the array itself are refused here and in Insert and Replace.
    if (!obj || obj == this)
        return;
    Items.push_back(obj);
    SetChanged();
}

void TPDFArray::Insert(std::size_t index, TPDFObject* obj) {
    if (!obj || obj == this)
        return;
    // An index past the end turns the insert into an append.
    if (index > Items.size())
        index = Items.size();
    Items.insert(Items.begin() + static_cast<std::ptrdiff_t>(index), obj);
    SetChanged();
}

void TPDFArray::Delete(std::size_t index) {
    // Out-of-range indexes are ignored.
    if (index >= Items.size())
        return;
    Items.erase(Items.begin() + static_cast<std::ptrdiff_t>(index));
    SetChanged();
}

void TPDFArray::DeleteObj(const TPDFObject* obj) {
    // Only the first occurrence is removed.
    for (std::size_t i = 0; i < Items.size(); ++i)
        if (Items[i] == obj) {
            Delete(i);
            return;
        }
}

void TPDFArray::Replace(std::size_t index, TPDFObject* obj) {
    if (index >= Items.size() || !obj || obj == this)
        return;
    Items[index] = obj;
    SetChanged();
}

TPDFObject* TPDFArray::ItemFollowed(std::size_t index) const {
    return Follow(Item(index));
}

// ---- TPDFDictionary ----

bool TPDFDictionary::GetHasChanged() const {
    if (FChanged)
        return true;
    if (FBusy)
        return false;
    BusyGuard guard(FBusy);
    // Keys are checked as well as values.
    for (auto& e : Entries)
        if (e.Key->GetHasChanged() || e.Value->GetHasChanged())
            return true;
    return false;
}

std::string TPDFDictionary::Output() const {
    // Each entry is written as key, space, value and a line feed; an entry whose output throws,
    // such as one holding a container already being written, becomes a "% bug" comment line so the
    // rest still comes out.
    BusyGuard guard(FBusy);
    std::string out = "<<\n";
    for (auto& e : Entries) {
        try {
            std::string line = e.Key->Output();
            line.push_back(' ');
            line += e.Value->Output();
            if (!EndsWithLineFeed(line))
                line.push_back('\n');
            out += line;
        } catch (const std::exception&) {
            out += "% bug \n";
        }
    }
    out += ">>\n";
    return out;
}

void TPDFDictionary::Purge() {
    // Works like the array's Purge, but each key name is removed from the owner as well.
    if (FBusy || (FOwner && !FOwner->CanFree(this)))
        return;
    {
        BusyGuard guard(FBusy);
        std::vector<TPDFEntry> entries;
        entries.swap(Entries);
        for (auto& e : entries) {
            if (FOwner)
                FOwner->RemoveObject(e.Key);
            if (dynamic_cast<TPDFArray*>(e.Value) || dynamic_cast<TPDFDictionary*>(e.Value))
                e.Value->Purge();
            else if (FOwner)
                FOwner->RemoveObject(e.Value);
        }
    }
    if (FOwner)
        FOwner->RemoveObject(this);
}

void TPDFDictionary::ShiftIndRef(std::int32_t offset) {
    if (FBusy)
        return;
    BusyGuard guard(FBusy);
    for (auto& e : Entries)
        e.Value->ShiftIndRef(offset);
}

bool TPDFDictionary::HasChild(const TPDFObject* obj) const {
    for (auto& e : Entries)
        if (e.Key == obj || e.Value == obj)
            return true;
    return false;
}

// Linear search by key text; the first match wins and -1 means absent.
std::ptrdiff_t TPDFDictionary::IndexOf(std::string_view key) const {
    for (std::size_t i = 0; i < Entries.size(); ++i)
        if (Entries[i].Key->FValue == key)
            return static_cast<std::ptrdiff_t>(i);
    return -1;
}

void TPDFDictionary::Add(std::string_view key, TPDFObject* value) {
    if (!value || value == this)
        return;
    // An existing key keeps its position and takes the new value; a new key needs an owner to make
    // its name, and without one nothing is added or marked changed.
    auto i = IndexOf(key);
    if (i >= 0) {
        Entries[static_cast<std::size_t>(i)].Value = value;
    } else {
        TPDFName* name = FOwner ? FOwner->NewCommonName(key) : nullptr;
        if (!name)
            return;
        Entries.push_back({name, value});
    }
    SetChanged();
}

TPDFObject* TPDFDictionary::FindValueByKeyName(std::string_view key, bool followRef) const {
    auto i = IndexOf(key);
    if (i < 0)
        return nullptr;
    TPDFObject* v = Entries[static_cast<std::size_t>(i)].Value;
    return followRef ? Follow(v) : v;
}

void TPDFDictionary::DeleteEntryByKeyName(std::string_view key) {
    auto i = IndexOf(key);
    if (i < 0)
        return;
    Entries.erase(Entries.begin() + i);
    SetChanged();
}

void TPDFDictionary::PurgeKey(std::string_view key) {
    auto i = IndexOf(key);
    if (i < 0)
        return;
    // The entry is copied before erasing so its value and key can still be released; a scalar
    // value leaves the dictionary but stays in the store.
    TPDFEntry e = Entries[static_cast<std::size_t>(i)];
    Entries.erase(Entries.begin() + i);
    SetChanged();
    if (dynamic_cast<TPDFArray*>(e.Value) || dynamic_cast<TPDFDictionary*>(e.Value))
        e.Value->Purge();
    if (FOwner)
        FOwner->RemoveObject(e.Key);
}

std::int64_t TPDFDictionary::IntValue(std::string_view key, std::int64_t defaultValue) const {
    auto* n = Find<TPDFNumeric>(key);
    if (!n)
        return defaultValue;
    double v = n->FValue;
    // NaN and values beyond about ±9.2e18 give the default; others are truncated toward zero.
    if (!(v >= -9.2e18 && v <= 9.2e18))
        return defaultValue;
    return static_cast<std::int64_t>(v);
}

std::string TPDFDictionary::StringValue(std::string_view key) const {
    // References are followed; a string or name gives its bytes, anything else an empty string.
    TPDFObject* v = FindValueByKeyName(key, true);
    if (auto* s = dynamic_cast<TPDFString*>(v))
        return s->FValue;
    if (auto* n = dynamic_cast<TPDFName*>(v))
        return n->FValue;
    return {};
}

std::string TPDFDictionary::DictType() const {
    auto* n = Find<TPDFName>("Type");
    return n ? n->FValue : std::string();
}

void TPDFDictionary::Assign(const TPDFDictionary& source) {
    if (&source == this)
        return;
    Entries.clear();
    // Entries are shared, not copied: the same key and value objects end up in both dictionaries,
    // except a value that is this dictionary.
    for (auto& e : source.Entries)
        if (e.Value != this)
            Entries.push_back(e);
    SetChanged();
}

void TPDFDictionary::AddDict(const TPDFDictionary& source) {
    if (&source == this)
        return;
    // Keys already present keep their values.
    for (auto& e : source.Entries)
        if (IndexOf(e.Key->FValue) < 0)
            Add(e.Key->FValue, e.Value);
}

void TPDFDictionary::RenameKey(std::string_view oldKey, std::string_view newKey) {
    auto i = IndexOf(oldKey);
    // Nothing happens when the old key is missing, the keys are equal, the new key exists or there
    // is no owner.
    if (i < 0 || oldKey == newKey || IndexOf(newKey) >= 0 || !FOwner)
        return;
    Entries[static_cast<std::size_t>(i)].Key = FOwner->NewCommonName(newKey);
    SetChanged();
}

void TPDFDictionary::Clear() {
    // Entries are dropped, not purged, so their objects remain in the store.
    Entries.clear();
    SetChanged();
}

// ---- TPDFStream ----

bool TPDFStream::GetHasChanged() const {
    return FChanged || FDictionary->GetHasChanged();
}

std::string TPDFStream::Output() const {
    // The data written is FStream as held, with a line feed before endstream.
    std::string out = FDictionary->Output();
    out.reserve(out.size() + FStream.size() + 20);
    out += "stream\n";
    out += FStream;
    out += "\nendstream";
    return out;
}

void TPDFStream::Purge() {
    if (!FOwner || !FOwner->CanFree(this))
        return;
    TPDFDictionary* dict = FDictionary;
    FOwner->RemoveObject(this); // the dictionary goes only once the stream is gone
    dict->Purge();
}

void TPDFStream::ShiftIndRef(std::int32_t offset) {
    FDictionary->ShiftIndRef(offset);
}

bool TPDFStream::HasChild(const TPDFObject* obj) const {
    return obj == FDictionary || FDictionary->HasChild(obj);
}

void TPDFStream::SetStream(std::string data) {
    // New data drops any file-backed source and sets Length to the new byte count.
    FFileData.reset();
    FStream = std::move(data);
    SetLength(static_cast<double>(FStream.size()));
}

void TPDFStream::SetFromFile(std::shared_ptr<const TPDFFileData> file) {
    // The in-memory copy is released; Length becomes the file data's size, or 0 when it is null.
    FStream.clear();
    FStream.shrink_to_fit();
    FFileData = std::move(file);
    SetLength(FFileData ? static_cast<double>(FFileData->size) : 0.0);
}

void TPDFStream::SetLength(double length) {
    // A numeric Length is updated in place; anything else under that key, such as a reference, is
    // replaced by a new number through Add.
    if (auto* n = dynamic_cast<TPDFNumeric*>(FDictionary->FindValueByKeyName("Length")))
        n->SetValue(length);
    else if (FOwner)
        FDictionary->Add("Length", FOwner->NewNumeric(length));
    SetChanged();
}

void TPDFStream::SetTo(std::string_view data, bool compress) {
    // Compressing replaces any Filter with FlateDecode; storing plain data removes Filter.
    if (compress) {
        SetStream(FlateCompress(data));
        FDictionary->DeleteEntryByKeyName("Filter");
        if (FOwner)
            FDictionary->Add("Filter", FOwner->NewCommonName("FlateDecode"));
    } else {
        SetStream(std::string(data));
        FDictionary->DeleteEntryByKeyName("Filter");
    }
}

void TPDFStream::SetToTextString(std::u16string_view value, bool compress) {
    SetTo(EncodeTextString(value), compress);
}

bool TPDFStream::TryGetDecodedStream(std::string& out, std::size_t maxSize) const {
    // Undoes the filters named by the dictionary into out, with maxSize passed as the limit; the
    // return value reports success.
    return UndoStreamFilters(*FDictionary, FStream, maxSize, out);
}

std::string TPDFStream::GetDecodedStream() const {
    std::string out;
    // Passes a 2 GiB limit and ignores the success flag, returning whatever out holds.
    TryGetDecodedStream(out, std::size_t(1) << 31);
    return out;
}

} // namespace zembrask::pdf

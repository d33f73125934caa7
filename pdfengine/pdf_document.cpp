/*
 * Keeps a document's indirect objects in FIndObjList, with a parallel index that FindObj
 * binary-searches: FIndObjIndex holds the object numbers in ascending order and FIndObjKey their
 * list positions. AddIndirectObject numbers each new object and keeps the trailer's Size one above
 * the highest number. CreateBlank builds a minimal catalog, page tree root, page and information
 * dictionary through these calls, then hands the root to the page tree. Information entries go
 * both into the Info dictionary and into an XMP model, which is made lazily from the catalog's
 * Metadata stream. The constructor points the structure's lookup and new-object callbacks back at
 * this document.
 */
#include "pdfengine/pdf_document.h"

#include "pdfengine/pdf_ids.h"
#include "pdfengine/pdf_page_tree.h"
#include "pdfengine/pdf_text.h"
#include "pdfengine/pdf_xmp.h"

#include <algorithm>
#include <cmath>

namespace zembrask::pdf {

TPDFDocument::TPDFDocument() : FStructure(std::make_unique<TPDFStructure>()) {
    FStructure->OnIndObjLookup = [this](std::int32_t num, std::int32_t gen) {
        return LookupObject(num, gen);
    };
    FStructure->OnNewIndObj = [this](TPDFObject* obj) { return AddIndirectObject(obj); };
    // The trailer is a direct dictionary in the structure; it is never numbered as an indirect
    // object.
    FTrailer = FStructure->NewDictionary();
}

// Parts made by other areas are freed before the store their objects live in.
TPDFDocument::~TPDFDocument() {
    FImages.clear();
    FFonts.clear();
    FPageTree.reset();
}

void TPDFDocument::CreateBlank() {
    TPDFStructure& s = *FStructure;
    TPDFDictionary* root = s.NewDictionary();
    root->Add("Type", s.NewCommonName("Pages"));
    root->Add("Count", s.NewNumeric(1));
    TPDFArray* kids = s.NewArray();
    root->Add("Kids", kids);
    // On an empty document the root is numbered first, as object 1, so the page can hold a
    // reference to it as Parent before the page becomes object 2; the catalog and the info
    // dictionary then become 3 and 4.
    TPDFIndRef* rootRef = NewObjRef(root);

    TPDFDictionary* page = s.NewDictionary();
    page->Add("Type", s.NewCommonName("Page"));
    page->Add("Parent", rootRef);
    page->Add("MediaBox", s.NewIntArray({0, 0, 612, 792}));
    page->Add("CropBox", s.NewIntArray({0, 0, 612, 792}));
    TPDFDictionary* resources = s.NewDictionary();
    resources->Add("ProcSet", s.NewArray({s.NewCommonName("PDF"), s.NewCommonName("Text"),
                                          s.NewCommonName("ImageB"), s.NewCommonName("ImageC"),
                                          s.NewCommonName("ImageI")}));
    page->Add("Resources", resources);
    kids->Add(NewObjRef(page));

    TPDFDictionary* catalog = s.NewDictionary();
    catalog->Add("Type", s.NewName("Catalog"));
    catalog->Add("Pages", rootRef);
    TPDFIndRef* catalogRef = NewObjRef(catalog);
    TPDFIndRef* infoRef = NewObjRef(s.NewDictionary());

    FTrailer->Add("Root", catalogRef);
    FTrailer->Add("Info", infoRef);
    DocumentID();

    FPageTree = std::make_unique<TPDFPageTree>(*this, root);
    FPageTree->SelectPage(1); // makes the content stream, object 5

    // One timestamp serves both dates, so a new document's CreationDate and ModDate are equal;
    // each SetInfo call also feeds the XMP model.
    std::u16string now = Utf8ToUtf16(PDFDateStringNow());
    SetInfo("Producer", kEngineIdentification);
    SetInfo("Creator", kEngineIdentification);
    SetInfo("CreationDate", now);
    SetInfo("ModDate", now);
}

// ---- indirect objects ----

TPDFObjNumber TPDFDocument::AddIndirectObject(TPDFObject* obj) {
    // Size is made on the first added object; later calls find it and only update its value.
    if (!dynamic_cast<TPDFNumeric*>(FTrailer->FindValueByKeyName("Size")))
        FTrailer->Add("Size", FStructure->NewNumeric(1));
    // With the index current, the new number is one above its last and goes on its end:
    // adding stays constant time however many objects there are.
    const bool indexed = FIndObjIndex.size() == FIndObjList.size();
    std::int32_t num =
        (indexed ? (FIndObjIndex.empty() ? 0 : FIndObjIndex.back()) : MaxObjNum()) + 1;
    auto entry = std::make_unique<TPDFIndObj>();
    entry->FParent = this;
    entry->FObjNum = num;
    entry->FGenNum = 0;
    entry->FObj = obj;
    // A new object starts decoded and decrypted, so the writer treats it as plain data held in
    // memory.
    entry->FDecoded = true;
    entry->FDecrypted = true;
    obj->Own(num, 0);
    FIndObjList.push_back(std::move(entry));
    if (indexed) {
        FIndObjIndex.push_back(num);
        FIndObjKey.push_back(FIndObjList.size() - 1);
    } else {
        RebuildIndex();
    }
    FMaxObjNum = num + 1;
    static_cast<TPDFNumeric*>(FTrailer->FindValueByKeyName("Size"))->SetValue(FMaxObjNum);
    return {num, 0};
}

TPDFIndRef* TPDFDocument::NewObjRef(TPDFObject* obj) {
    TPDFObjNumber n = AddIndirectObject(obj);
    return FStructure->NewIndirectRef(n.ObjNum, n.GenNum);
}

TPDFIndObj* TPDFDocument::AppendIndirectObject(TPDFObject* obj, std::int32_t objNum,
                                               std::int32_t genNum) {
    auto entry = std::make_unique<TPDFIndObj>();
    entry->FParent = this;
    entry->FObjNum = objNum;
    entry->FGenNum = genNum;
    entry->FObj = obj;
    // With a null object the entry counts as not decoded, and only a present object is told its
    // number through Own. Neither case touches the index: FindObj finds the entry only after
    // RebuildIndex, which AddIndirectObject triggers when the list and index sizes differ.
    entry->FDecoded = obj != nullptr;
    entry->FDecrypted = true;
    if (obj)
        obj->Own(objNum, genNum);
    FIndObjList.push_back(std::move(entry));
    return FIndObjList.back().get();
}

std::int32_t TPDFDocument::MaxObjNum() const {
    // An empty list gives 0, so the first number assigned is 1.
    std::int32_t max = 0;
    for (auto& e : FIndObjList)
        max = std::max(max, e->FObjNum);
    return max;
}

// Shell sort with gaps n/2, then each gap divided by 2.2 and rounded: fast on the nearly
// sorted lists that appending produces.
void TPDFDocument::RebuildIndex() {
    std::size_t n = FIndObjList.size();
    FIndObjKey.resize(n);
    FIndObjIndex.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        FIndObjKey[i] = i;
        FIndObjIndex[i] = FIndObjList[i]->FObjNum;
    }
    // For 10 entries the gaps are 5, then lround(5/2.2) = 2, then lround(2/2.2) = 1, then 0. The
    // final pass with gap 1 is a plain insertion sort, which guarantees the order.
    std::size_t gap = n / 2;
    while (gap > 0) {
        for (std::size_t i = gap; i < n; ++i) {
            // Number and position move as a pair, so each key keeps pointing at its own object.
            std::int32_t num = FIndObjIndex[i];
            std::size_t key = FIndObjKey[i];
            std::size_t j = i;
            while (j >= gap && FIndObjIndex[j - gap] > num) {
                FIndObjIndex[j] = FIndObjIndex[j - gap];
                FIndObjKey[j] = FIndObjKey[j - gap];
                j -= gap;
            }
            FIndObjIndex[j] = num;
            FIndObjKey[j] = key;
        }
        gap = gap == 1 ? 0
                       : std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(gap / 2.2)));
    }
}

TPDFIndObj* TPDFDocument::FindObj(std::int32_t objNum, std::int32_t /*genNum*/) const {
    // Needs the index sorted and current. The generation is ignored, so for a repeated number the
    // first match in index order is returned.
    auto it = std::lower_bound(FIndObjIndex.begin(), FIndObjIndex.end(), objNum);
    if (it == FIndObjIndex.end() || *it != objNum)
        return nullptr;
    std::size_t key = FIndObjKey[static_cast<std::size_t>(it - FIndObjIndex.begin())];
    // The bounds check keeps a stale key from reading past the list.
    return key < FIndObjList.size() ? FIndObjList[key].get() : nullptr;
}

TPDFObject* TPDFDocument::LookupObject(std::int32_t objNum, std::int32_t genNum) const {
    TPDFIndObj* ind = FindObj(objNum, genNum);
    // Gives nullptr both for an unknown number and for an entry whose object is null.
    return ind ? ind->FObj : nullptr;
}

TPDFDictionary* TPDFDocument::Catalog() const {
    return FTrailer->Find<TPDFDictionary>("Root");
}

TPDFDictionary* TPDFDocument::InfoDictionary() const {
    return FTrailer->Find<TPDFDictionary>("Info");
}

// ---- information ----

namespace {
// A 16 MiB cap on the decoded metadata packet, passed to TryGetDecodedStream.
constexpr std::size_t kMaxMetadataBytes = std::size_t(16) << 20;
} // namespace

// A document read from a file starts from its own packet, so that saving it keeps the
// properties only the packet holds (title and creator among them).
std::unique_ptr<TTolvanePDFLibraryXMP> TPDFDocument::MetadataModel() const {
    auto model = std::make_unique<TTolvanePDFLibraryXMP>();
    TPDFDictionary* catalog = FTrailer ? Catalog() : nullptr;
    auto* stream = catalog ? catalog->Find<TPDFStream>("Metadata") : nullptr;
    std::string packet;
    // Without a catalog or a Metadata stream, or when TryGetDecodedStream returns false, the model
    // starts empty.
    if (stream && stream->TryGetDecodedStream(packet, kMaxMetadataBytes))
        model->LoadFromString(packet);
    return model;
}

TTolvanePDFLibraryXMP& TPDFDocument::Metadata() {
    // The model is made once; later changes to the catalog's Metadata stream are not read into an
    // existing model.
    if (!FXMP)
        FXMP = MetadataModel();
    return *FXMP;
}

void TPDFDocument::SetInfo(std::string_view key, std::u16string_view value) {
    // Called for its side effect, so that FXMP exists before the branches use it. Keys outside
    // this list skip the model and go only to the Info dictionary; dc:subject goes only to the
    // model.
    Metadata();
    if (key == "Title")
        FXMP->SetTitle(value);
    else if (key == "Author")
        FXMP->SetAuthor(value);
    else if (key == "Subject")
        FXMP->SetSubject(value);
    else if (key == "Keywords")
        FXMP->SetKeywords(value);
    else if (key == "Creator")
        FXMP->SetCreator(value);
    else if (key == "Producer")
        FXMP->SetProducer(value);
    else if (key == "CreationDate")
        FXMP->SetCreationDate(value);
    else if (key == "ModDate")
        FXMP->SetModDate(value);
    else if (key == "dc:subject") {
        FXMP->SetDCSubject(value);
        return;
    }
    TPDFDictionary* info = InfoDictionary();
    // A missing Info entry is recreated as a new indirect object.
    if (!info) {
        info = FStructure->NewDictionary();
        FTrailer->Add("Info", NewObjRef(info));
    }
    std::string bytes = EncodeTextString(value);
    // An existing string entry is overwritten and forced to literal mode; otherwise a new literal
    // string is added with Add.
    if (auto* existing = dynamic_cast<TPDFString*>(info->FindValueByKeyName(key))) {
        existing->SetValue(std::move(bytes));
        existing->StringMode = TPDFStringMode::smLiteral;
    } else {
        info->Add(key, FStructure->NewString(std::move(bytes), TPDFStringMode::smLiteral));
    }
}

std::u16string TPDFDocument::GetInfo(std::string_view key) const {
    TPDFDictionary* info = InfoDictionary();
    auto* s = info ? info->Find<TPDFString>(key) : nullptr;
    // FValue holds the bytes made by EncodeTextString, which DecodeTextString turns back into
    // UTF-16.
    return s ? DecodeTextString(s->FValue) : std::u16string();
}

namespace {
int VersionNumber(std::string_view v) {
    // Accepts exactly one digit, a dot and one digit: "1.7" gives 17 and "2.0" gives 20, while
    // "1.10" or "" give -1.
    if (v.size() != 3 || v[1] != '.' || v[0] < '0' || v[0] > '9' || v[2] < '0' || v[2] > '9')
        return -1;
    return (v[0] - '0') * 10 + (v[2] - '0');
}
} // namespace

void TPDFDocument::SetMinimumVersion(std::string_view minVer) {
    int wanted = VersionNumber(minVer);
    // An invalid minVer never changes FVersion. An FVersion that does not parse counts as -1, so
    // any valid minVer replaces it.
    if (wanted >= 0 && wanted > VersionNumber(FVersion))
        FVersion = std::string(minVer);
}

TPDFArray* TPDFDocument::DocumentID() {
    // An existing array with at least one item is kept as it is. Otherwise both items are the same
    // new digest, written as hex strings.
    if (auto* id = FTrailer->Find<TPDFArray>("ID"); id && id->GetCount() >= 1)
        return id;
    std::string digest = NewDocumentID();
    TPDFArray* id = FStructure->NewArray({FStructure->NewString(digest, TPDFStringMode::smHex),
                                          FStructure->NewString(digest, TPDFStringMode::smHex)});
    FTrailer->Add("ID", id);
    return id;
}

bool TPDFDocument::IsEncrypted() const {
    auto* encrypt = FTrailer->Find<TPDFDictionary>("Encrypt");
    if (!encrypt)
        return false;
    auto* v = encrypt->Find<TPDFNumeric>("V");
    // A missing V counts as not encrypted.
    return v && v->FValue != 0;
}

} // namespace zembrask::pdf

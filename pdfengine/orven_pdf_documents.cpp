// The document list, its selection and the handle table.
#include "pdfengine/orven_pdf.h"
#include "pdfengine/pdf_document_security.h"

#include <algorithm>

namespace zembrask::pdf {

// Sets the opener used for encrypted files and starts with one blank document, so a selected
// document exists from construction on.
TOrvenPDF::TOrvenPDF() {
    FEncryptedOpener = OpenEncryptedFile;
    NewDocument();
}

// Documents go before anything that might still point into them.
TOrvenPDF::~TOrvenPDF() {
    FSelDoc = nullptr;
    FSelImage = nullptr;
    FSelFont = nullptr;
    FDocs.clear();
}

// Handles are kHandleBase plus a slot index in FIntCasts. A null object gets 0, and an object
// already registered under the same kind gets its old handle back, so repeated calls agree. The
// document recorded for a slot is the one given when it was first registered.
std::int32_t TOrvenPDF::HandleOf(const void* obj, THandleKind kind, const TPDFDocument* doc) {
    if (!obj)
        return 0;
    auto known = FHandleIndex.find({obj, kind});
    if (known != FHandleIndex.end())
        return kHandleBase + static_cast<std::int32_t>(known->second);
    if (FIntCasts.size() >= 0x8000000) // the index must not reach the base's bits
        return 0;
    // Slots are only appended and never removed, so an index stays tied to its slot; for example,
    // the third object registered gets kHandleBase + 2.
    FIntCasts.push_back({obj, kind, doc});
    FHandleIndex[{obj, kind}] = FIntCasts.size() - 1;
    return kHandleBase + static_cast<std::int32_t>(FIntCasts.size() - 1);
}

const void* TOrvenPDF::ObjectOf(std::int32_t handle, THandleKind kind) const {
    // Handles without the base bits, slots out of range, forgotten slots and slots of another kind
    // all give null.
    if ((handle & kHandleBase) != kHandleBase)
        return nullptr;
    auto index = static_cast<std::size_t>(handle & kHandleIndexMask);
    if (index >= FIntCasts.size() || FIntCasts[index].kind != kind)
        return nullptr;
    return FIntCasts[index].obj;
}

// Unlike ObjectOf this ignores the kind; a forgotten slot gives null.
const TPDFDocument* TOrvenPDF::DocumentOfHandle(std::int32_t handle) const {
    if ((handle & kHandleBase) != kHandleBase)
        return nullptr;
    auto index = static_cast<std::size_t>(handle & kHandleIndexMask);
    if (index >= FIntCasts.size() || !FIntCasts[index].obj)
        return nullptr;
    return FIntCasts[index].doc;
}

void TOrvenPDF::ForgetHandle(const void* obj) {
    // Clears every slot holding obj, whatever its kind, and drops it from the index, so its old
    // handles resolve to null and the same address registered later gets a new slot.
    for (auto& e : FIntCasts)
        if (e.obj == obj) {
            FHandleIndex.erase({e.obj, e.kind});
            e.obj = nullptr;
        }
}

std::int32_t TOrvenPDF::IndexOfDoc(const TPDFDocument* doc) const {
    for (std::size_t i = 0; i < FDocs.size(); ++i)
        if (FDocs[i].get() == doc)
            return static_cast<std::int32_t>(i);
    return -1;
}

void TOrvenPDF::Select(TPDFDocument* doc) {
    // Selecting a document also resets the selected image and font to that document's first ones,
    // or to null when it has none.
    FSelDoc = doc;
    FSelImage = doc->FImages.empty() ? nullptr : doc->FImages.front().get();
    FSelFont = doc->FFonts.empty() ? nullptr : doc->FFonts.front().get();
}

std::int32_t TOrvenPDF::Adopt(std::unique_ptr<TPDFDocument> doc) {
    TPDFDocument* raw = doc.get();
    // The document joins the list, becomes the selected one and gets its handle.
    FDocs.push_back(std::move(doc));
    Select(raw);
    return HandleOf(raw, THandleKind::hkDocument, raw);
}

std::int32_t TOrvenPDF::NewDocument() {
    // The error code is cleared up front; if the blank document cannot be created, nothing joins
    // the list and the selection stays as it was.
    FLastErrorCode = 0;
    try {
        auto doc = std::make_unique<TPDFDocument>();
        doc->CreateBlank();
        return Adopt(std::move(doc));
    } catch (const std::exception&) {
        return 0; // the partial document is freed with its unique_ptr
    }
}

int TOrvenPDF::SelectDocument(std::int32_t handle) {
    auto* doc = static_cast<const TPDFDocument*>(ObjectOf(handle, THandleKind::hkDocument));
    // The handle must name a document that is still in the list.
    std::int32_t index = IndexOfDoc(doc);
    if (!doc || index < 0)
        return 0;
    Select(FDocs[static_cast<std::size_t>(index)].get());
    return 1;
}

std::int32_t TOrvenPDF::SelectedDocument() {
    return HandleOf(FSelDoc, THandleKind::hkDocument, FSelDoc);
}

std::int32_t TOrvenPDF::GetDocumentID(int index) {
    // index counts from 1, so index 1 gives the handle of the first document.
    if (index < 1 || index > DocumentCount())
        return 0;
    TPDFDocument* doc = FDocs[static_cast<std::size_t>(index - 1)].get();
    return HandleOf(doc, THandleKind::hkDocument, doc);
}

int TOrvenPDF::RemoveDocument(std::int32_t handle) {
    auto* doc = static_cast<const TPDFDocument*>(ObjectOf(handle, THandleKind::hkDocument));
    if (!doc || IndexOfDoc(doc) < 0)
        return 0;
    // The list is never left empty: removing the last document first adds a blank one, which also
    // becomes selected, and if that fails nothing changes.
    if (FDocs.size() == 1 && NewDocument() == 0)
        return 0;
    std::int32_t index = IndexOfDoc(doc);
    // A selected document being removed hands the selection to the one before it, or to the next
    // one when it is first; for example, removing index 0 of three selects index 1.
    if (FSelDoc == doc)
        Select(FDocs[static_cast<std::size_t>(index == 0 ? 1 : index - 1)].get());
    // Handles of the document itself and of every font and image recorded for it are forgotten
    // before the unique_ptr frees the document.
    for (auto& e : FIntCasts)
        if (e.doc == doc || e.obj == doc) {
            FHandleIndex.erase({e.obj, e.kind});
            e.obj = nullptr;
        }
    FDocs.erase(FDocs.begin() + index);
    return 1;
}

} // namespace zembrask::pdf

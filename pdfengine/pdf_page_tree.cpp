/*
 * Finds, adds and removes pages in a document's page tree, and tracks the selected page and the
 * content stream that drawing appends to. A page number is mapped to its dictionary by walking
 * Kids using each Pages node's Count, and results are cached in FKnownPages until pages are
 * deleted. Selecting a page normalizes its Contents into an array of indirect streams, then fires
 * OnLoadContent and OnPageSelected. Walks up and down the tree stop at kMaxTreeDepth.
 */
#include "pdfengine/pdf_page_tree.h"

#include "pdfengine/pdf_document.h"
#include "pdfengine/pdf_image.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace zembrask::pdf {

namespace {

// Page trees of loaded files may be deep or loop; walks stop here.
constexpr int kMaxTreeDepth = 64;

TPDFObject* Resolve(TPDFObject* obj) {
    if (auto* ref = dynamic_cast<TPDFIndRef*>(obj))
        return ref->Obj();
    return obj;
}

bool IsPagesNode(const TPDFDictionary* d) {
    // A dictionary with no Type that holds Kids is treated as an intermediate node.
    return d->DictType() == "Pages" || (d->DictType() != "Page" && d->FindValueByKeyName("Kids"));
}

// Looks for key on the page, then on each ancestor through Parent, and returns the first value
// found, with references followed.
TPDFObject* Inherited(TPDFDictionary* page, std::string_view key) {
    TPDFDictionary* node = page;
    for (int depth = 0; node && depth < kMaxTreeDepth; ++depth) {
        if (TPDFObject* v = node->FindValueByKeyName(key, true))
            return v;
        node = node->Find<TPDFDictionary>("Parent");
    }
    return nullptr;
}

// Adds delta to Count on node and on every ancestor, creating Count from delta where it is
// missing; appending two pages under a node with Count 5 makes it 7.
void AddToCount(TPDFDictionary* node, int delta) {
    for (int depth = 0; node && depth < kMaxTreeDepth; ++depth) {
        auto* count = node->Find<TPDFNumeric>("Count");
        if (count)
            count->SetValue(count->FValue + delta);
        else
            node->Add("Count", node->Owner()->NewNumeric(delta));
        node = node->Find<TPDFDictionary>("Parent");
    }
}

const char* const kResourceKinds[] = {"Font",      "XObject", "Properties",
                                      "ExtGState", "Shading", "ColorSpace"};

// Gathers every stream listed under these categories in the page's inherited Resources, resolving
// references.
void CollectResourceStreams(TPDFDictionary* page, std::set<TPDFStream*>& out) {
    auto* resources = dynamic_cast<TPDFDictionary*>(Inherited(page, "Resources"));
    if (!resources)
        return;
    for (const char* kind : kResourceKinds) {
        auto* group = resources->Find<TPDFDictionary>(kind);
        if (!group)
            continue;
        for (auto& e : group->Entries)
            if (auto* s = dynamic_cast<TPDFStream*>(Resolve(e.Value)))
                out.insert(s);
    }
}

// Every object reachable from root through members and indirect references.
std::set<const TPDFObject*> ReachableObjects(TPDFObject* root) {
    // Iterative walk in which the seen set skips objects already visited, so cycles through
    // references end.
    std::set<const TPDFObject*> seen;
    std::vector<TPDFObject*> pending{root};
    while (!pending.empty()) {
        TPDFObject* obj = Resolve(pending.back());
        pending.pop_back();
        if (!obj || !seen.insert(obj).second)
            continue;
        if (auto* d = dynamic_cast<TPDFDictionary*>(obj)) {
            for (auto& e : d->Entries)
                pending.push_back(e.Value);
        } else if (auto* a = dynamic_cast<TPDFArray*>(obj)) {
            pending.insert(pending.end(), a->Items.begin(), a->Items.end());
        } else if (auto* s = dynamic_cast<TPDFStream*>(obj)) {
            pending.push_back(s->FDictionary);
        }
    }
    return seen;
}

} // namespace

TPDFPageTree::TPDFPageTree(TPDFDocument& document, TPDFDictionary* pagesDict)
    : FPagesDict(pagesDict), FDocument(document) {}

TPDFPageTree::~TPDFPageTree() = default;

int TPDFPageTree::PageCount() const {
    // Count is read from the root node and clamped to 0..2^30, so a negative Count gives 0.
    std::int64_t count = FPagesDict ? FPagesDict->IntValue("Count", 0) : 0;
    return count < 0 ? 0 : static_cast<int>(std::min<std::int64_t>(count, 1 << 30));
}

// Descends from the root, scanning each node's kids in order. A Pages kid whose Count covers the
// remaining number is entered, otherwise its Count is subtracted, and each leaf takes one.
// Example: kids [Pages Count 3, Page, Pages Count 2] and page 5 give 5>3, leaving 2; the leaf
// leaves 1; then 1<=2 enters the last node and returns its first leaf.
TPDFDictionary* TPDFPageTree::WalkToPage(int page) {
    TPDFDictionary* node = FPagesDict;
    int remaining = page;
    for (int depth = 0; node && depth < kMaxTreeDepth; ++depth) {
        auto* kids = node->Find<TPDFArray>("Kids");
        if (!kids)
            return nullptr;
        TPDFDictionary* next = nullptr;
        for (std::size_t i = 0; i < kids->GetCount() && !next; ++i) {
            auto* kid = dynamic_cast<TPDFDictionary*>(kids->ItemFollowed(i));
            // A kid equal to its own node is skipped, so a node that lists itself does not loop.
            if (!kid || kid == node)
                continue;
            if (IsPagesNode(kid)) {
                std::int64_t count = kid->IntValue("Count", 0);
                if (remaining <= count)
                    next = kid;
                else
                    remaining -= static_cast<int>(std::max<std::int64_t>(0, count));
            } else if (--remaining == 0) {
                return kid;
            }
        }
        node = next;
    }
    return nullptr;
}

TPDFDictionary* TPDFPageTree::PageDict(int page) {
    // Numbers outside 1..PageCount() give nullptr without a walk; found pages are cached, misses
    // are not.
    if (page < 1 || page > PageCount())
        return nullptr;
    auto it = FKnownPages.find(page);
    if (it != FKnownPages.end())
        return it->second;
    TPDFDictionary* dict = WalkToPage(page);
    if (dict)
        FKnownPages[page] = dict;
    return dict;
}

// For an unknown page, the previously selected page is reselected and reloaded, yet false is
// returned. Nothing is done only when that page is gone as well.
bool TPDFPageTree::SelectPage(int page) {
    TPDFDictionary* dict = PageDict(page);
    bool ok = dict != nullptr;
    if (!ok) {
        if (FPage < 1 || !PageDict(FPage))
            return false;
        page = FPage;
        dict = PageDict(FPage);
    }
    FPage = page;
    FPageDict = dict;
    PrepareContent();
    ReloadContent();
    if (OnPageSelected)
        OnPageSelected();
    return ok;
}

TPDFStream* TPDFPageTree::NewContentStream() {
    TPDFStructure& s = *FDocument.FStructure;
    TPDFStream* stream = s.NewStream("", false);
    // The LC mark is what PrepareContent checks before it appends to a stream.
    stream->FDictionary->Add("LC", s.NewCommonName("OrvCS"));
    return stream;
}

// Picks the content stream drawing continues in, making one when the last is not ours or full.
void TPDFPageTree::PrepareContent() {
    TPDFStructure& s = *FDocument.FStructure;
    FPageContent.clear();
    // Contents may be missing, a single stream (direct or by reference) or an array. Any form
    // other than an array is replaced by a new array holding the stream as an indirect reference,
    // or by an empty array when it is not a stream.
    TPDFObject* contents = FPageDict->FindValueByKeyName("Contents");
    TPDFArray* list = dynamic_cast<TPDFArray*>(Resolve(contents));
    if (!list) {
        list = s.NewArray();
        if (dynamic_cast<TPDFIndRef*>(contents) && dynamic_cast<TPDFStream*>(Resolve(contents)))
            list->Add(contents);
        else if (auto* direct = dynamic_cast<TPDFStream*>(contents); direct && !direct->FIsIndirect)
            list->Add(FDocument.NewObjRef(direct));
        FPageDict->Add("Contents", list);
    }
    for (std::size_t i = 0; i < list->GetCount(); ++i) {
        auto* stream = dynamic_cast<TPDFStream*>(list->ItemFollowed(i));
        // A slot that does not resolve to a stream is filled with a fresh empty content stream, so
        // every entry of FPageContent can be used.
        if (!stream) {
            stream = NewContentStream();
            list->Replace(i, FDocument.NewObjRef(stream));
        }
        FPageContent.push_back(stream);
    }
    TPDFStream* last = FPageContent.empty() ? nullptr : FPageContent.back();
    // Streams larger than kMaxAppendableContent are not extended; drawing goes into a new stream
    // after them.
    bool appendable = last && last->FStream.size() <= kMaxAppendableContent;
    if (appendable) {
        // Drawing appends operators as text: encoded data (a file compressed by another
        // tool) would be corrupted, so drawing goes on in a new stream after it.
        auto* mark = last->FDictionary->Find<TPDFName>("LC");
        appendable = mark && mark->FValue == "OrvCS" &&
                     !last->FDictionary->FindValueByKeyName("Filter") &&
                     !last->FDictionary->FindValueByKeyName("F");
    }
    if (!appendable) {
        last = NewContentStream();
        list->Add(FDocument.NewObjRef(last));
        FPageContent.push_back(last);
    }
    FLayer = static_cast<int>(FPageContent.size()) - 1;
    FContentStream = last;
}

void TPDFPageTree::StoreContent(const std::string& text) {
    // The whole painter text replaces the stream's data, uncompressed.
    if (FContentStream)
        FContentStream->SetTo(text, false);
}

void TPDFPageTree::ReloadContent() {
    if (OnLoadContent && FContentStream)
        OnLoadContent(FContentStream->FStream);
}

TPDFDictionary* TPDFPageTree::PageResources() {
    if (!FPageDict)
        return nullptr;
    // Only the page's own Resources key is checked, not one inherited from a parent node; if it is
    // missing, a new dictionary with the usual ProcSet list is added.
    if (auto* res = FPageDict->Find<TPDFDictionary>("Resources"))
        return res;
    TPDFStructure& s = *FDocument.FStructure;
    TPDFDictionary* res = s.NewDictionary();
    res->Add("ProcSet",
             s.NewArray({s.NewCommonName("PDF"), s.NewCommonName("Text"), s.NewCommonName("ImageB"),
                         s.NewCommonName("ImageC"), s.NewCommonName("ImageI")}));
    FPageDict->Add("Resources", res);
    return res;
}

int TPDFPageTree::AppendPages(int count, double width, double height) {
    TPDFStructure& s = *FDocument.FStructure;
    auto* kids = FPagesDict->Find<TPDFArray>("Kids");
    if (!kids) {
        kids = s.NewArray();
        FPagesDict->Add("Kids", kids);
    }
    // A single reference to the root is shared as Parent by every new page; when the root is not
    // indirect, the pages get no Parent.
    TPDFIndRef* parentRef = FPagesDict->FIsIndirect
                                ? s.NewIndirectRef(FPagesDict->FIndObjNum, FPagesDict->FIndGenNum)
                                : nullptr;
    int first = PageCount() + 1;
    kids->ReserveItems(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        TPDFDictionary* page = s.NewDictionary();
        page->Add("Type", s.NewCommonName("Page"));
        if (parentRef)
            page->Add("Parent", parentRef);
        page->Add("MediaBox", s.NewDoubleArray({0, 0, width, height}));
        page->Add("CropBox", s.NewDoubleArray({0, 0, width, height}));
        page->Add("Rotate", s.NewNumeric(0));
        TPDFDictionary* res = s.NewDictionary();
        res->Add("ProcSet", s.NewArray({s.NewCommonName("PDF"), s.NewCommonName("Text"),
                                        s.NewCommonName("ImageB"), s.NewCommonName("ImageC"),
                                        s.NewCommonName("ImageI")}));
        page->Add("Resources", res);
        // Each page and its first, empty content stream become indirect objects, and the root's
        // Kids receive the page's reference.
        TPDFIndRef* pageRef = FDocument.NewObjRef(page);
        TPDFIndRef* contentRef = FDocument.NewObjRef(NewContentStream());
        page->Add("Contents", s.NewArray({contentRef}));
        kids->Add(pageRef);
        // The root's last kid comes last in page order: known without walking the tree.
        FKnownPages[first + i] = page;
    }
    AddToCount(FPagesDict, count);
    // The first new page becomes the selected one; the result is the new page count.
    SelectPage(first);
    return PageCount();
}

int TPDFPageTree::DeletePages(int start, int count) {
    int total = PageCount();
    if (count <= 0 || start < 1 || start > total)
        return 0;
    // count is cut down to the pages that exist: with 5 pages, start 4 and count 10 give 2.
    count = std::min(count, total - start + 1);
    // Deleting every page from 1 keeps the last one, so 5 pages from start 1 with count 5 deletes
    // pages 1 to 4.
    if (start == 1 && count == total)
        --count; // a document never loses its last page
    if (count <= 0)
        return 0;
    std::vector<TPDFDictionary*> doomed, kept;
    // All page dictionaries are fetched before any change, because removing kids renumbers the
    // pages after them; one missing page returns 0 before anything is altered.
    for (int p = 1; p <= total; ++p) {
        TPDFDictionary* d = PageDict(p);
        if (!d)
            return 0;
        (p >= start && p < start + count ? doomed : kept).push_back(d);
    }
    // Resource streams are collected for both groups, so that a stream shared with a kept page is
    // recognised later.
    std::set<TPDFStream*> doomedStreams, keptStreams;
    for (auto* d : doomed)
        CollectResourceStreams(d, doomedStreams);
    for (auto* d : kept)
        CollectResourceStreams(d, keptStreams);
    int removed = 0;
    for (auto* d : doomed) {
        // The page's content shrinks to one empty stream; the objects stay in the list.
        auto* list = d->Find<TPDFArray>("Contents");
        if (list && list->GetCount() > 0) {
            for (std::size_t i = 0; i < list->GetCount(); ++i)
                if (auto* st = dynamic_cast<TPDFStream*>(list->ItemFollowed(i)))
                    st->SetTo("", false);
            while (list->GetCount() > 1)
                list->Delete(list->GetCount() - 1);
        } else if (auto* st = d->Find<TPDFStream>("Contents")) {
            st->SetTo("", false);
        }
        // The page is unlinked from its own parent's Kids, and that parent and its ancestors lose
        // one from Count.
        auto* parent = d->Find<TPDFDictionary>("Parent");
        auto* kids = parent ? parent->Find<TPDFArray>("Kids") : nullptr;
        if (!kids)
            continue;
        for (std::size_t i = 0; i < kids->GetCount(); ++i)
            if (kids->ItemFollowed(i) == d) {
                kids->Delete(i);
                AddToCount(parent, -1);
                ++removed;
                break;
            }
    }
    // Data only the deleted pages used is dropped; an image the API can still select or
    // that anything left in the document still refers to keeps its data.
    std::set<const TPDFObject*> reachable = ReachableObjects(FDocument.FTrailer);
    // Streams of the document's images count as reachable even when no page uses them any longer.
    for (const auto& image : FDocument.FImages)
        if (image)
            reachable.insert(image->Stream());
    // Only a stream that no kept page lists and that nothing reachable holds has its data
    // replaced.
    for (auto* stream : doomedStreams)
        if (!keptStreams.count(stream) && !reachable.count(stream))
            stream->SetTo("123", false);
    // The cache is dropped because page numbers have changed; FPage is set to 0 so that
    // SelectPage(1) cannot fall back to an old number.
    FKnownPages.clear();
    FPage = 0;
    SelectPage(1);
    int now = PageCount();
    // Returns the new count only when the tree matches what was removed: deleting 2 of 5 pages
    // must leave 3 with removed at 2, otherwise 0 is returned.
    return now == total - removed && removed == count ? now : 0;
}

std::pair<double, double> TPDFPageTree::MediaBoxSize(TPDFDictionary* page) const {
    // MediaBox is inherited. A box with fewer than four items, or with an item that is not a
    // number, gives the default size; width and height are absolute differences, so the order of
    // the corners does not matter.
    auto* box = page ? dynamic_cast<TPDFArray*>(Inherited(page, "MediaBox")) : nullptr;
    if (box && box->GetCount() >= 4) {
        double v[4];
        for (std::size_t i = 0; i < 4; ++i) {
            auto* n = dynamic_cast<TPDFNumeric*>(box->ItemFollowed(i));
            if (!n)
                return {DefaultPageWidth(), DefaultPageHeight()};
            v[i] = n->FValue;
        }
        return {std::fabs(v[2] - v[0]), std::fabs(v[3] - v[1])};
    }
    return {DefaultPageWidth(), DefaultPageHeight()};
}

double TPDFPageTree::DefaultPageWidth() const {
    auto* box = FPagesDict ? FPagesDict->Find<TPDFArray>("MediaBox") : nullptr;
    auto* a = box ? dynamic_cast<TPDFNumeric*>(box->ItemFollowed(0)) : nullptr;
    auto* b = box ? dynamic_cast<TPDFNumeric*>(box->ItemFollowed(2)) : nullptr;
    // The width comes from items 0 and 2 of the root's MediaBox, else it is 612 points.
    return a && b ? std::fabs(b->FValue - a->FValue) : 612;
}

double TPDFPageTree::DefaultPageHeight() const {
    auto* box = FPagesDict ? FPagesDict->Find<TPDFArray>("MediaBox") : nullptr;
    auto* a = box ? dynamic_cast<TPDFNumeric*>(box->ItemFollowed(1)) : nullptr;
    auto* b = box ? dynamic_cast<TPDFNumeric*>(box->ItemFollowed(3)) : nullptr;
    return a && b ? std::fabs(b->FValue - a->FValue) : 792;
}

double TPDFPageTree::PageWidth() {
    return MediaBoxSize(FPageDict).first;
}

double TPDFPageTree::PageHeight() {
    return MediaBoxSize(FPageDict).second;
}

bool TPDFPageTree::SetBoxes(double width, double height) {
    if (!FPageDict)
        return false;
    TPDFStructure& s = *FDocument.FStructure;
    // Both keys move to the end; the old arrays stay in the store (scanning it to free them
    // would cost more than they weigh).
    FPageDict->DeleteEntryByKeyName("MediaBox");
    FPageDict->DeleteEntryByKeyName("CropBox");
    FPageDict->Add("MediaBox", s.NewDoubleArray({0, 0, width, height}));
    FPageDict->Add("CropBox", s.NewDoubleArray({0, 0, width, height}));
    return true;
}

bool TPDFPageTree::SetPageWidth(double width) {
    // The other side is kept as the current page reports it, which may be an inherited or default
    // value.
    return SetBoxes(width, PageHeight());
}

bool TPDFPageTree::SetPageHeight(double height) {
    return SetBoxes(PageWidth(), height);
}

} // namespace zembrask::pdf

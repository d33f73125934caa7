/*
 * Builds a one-level bookmark list for the document catalog. It makes an indirect Outlines root,
 * then one indirect entry for each item whose page exists as an indirect object. The entries are
 * chained through Prev and Next, and Parent, First, Last and Count tie them to the root.
 */
#include "pdfengine/pdf_outline.h"

#include "pdfengine/pdf_document.h"
#include "pdfengine/pdf_page_tree.h"

#include <vector>

namespace zembrask::pdf {

namespace {

TPDFIndRef* RefTo(TPDFStructure& s, const TPDFObject* obj) {
    return s.NewIndirectRef(obj->FIndObjNum, obj->FIndGenNum);
}

} // namespace

bool SetDocumentOutline(TPDFDocument& doc, std::span<const TPDFOutlineItem> items) {
    TPDFStructure& s = *doc.FStructure;
    TPDFDictionary* catalog = doc.Catalog();
    if (!catalog)
        return false;
    TPDFDictionary* root = s.NewDictionary();
    root->Add("Type", s.NewName("Outlines"));
    doc.AddIndirectObject(root);
    std::vector<TPDFDictionary*> made;
    for (const TPDFOutlineItem& item : items) {
        TPDFDictionary* page = doc.PageTree().PageDict(item.page);
        if (!page || !page->FIsIndirect)
            continue;
        TPDFDictionary* entry = s.NewDictionary();
        entry->Add("Title", s.NewTextString(item.title));
        entry->Add("Parent", RefTo(s, root));
        // An XYZ destination whose three values are null jumps to the page but keeps the viewer's
        // current left, top and zoom.
        entry->Add("Dest", s.NewArray({RefTo(s, page), s.NewName("XYZ"), s.NewNull(), s.NewNull(),
                                       s.NewNull()}));
        doc.AddIndirectObject(entry);
        // Each entry after the first links to the one before it, so kept items A, B and C give
        // A.Next=B, B.Prev=A, B.Next=C and C.Prev=B.
        if (!made.empty()) {
            made.back()->Add("Next", RefTo(s, entry));
            entry->Add("Prev", RefTo(s, made.back()));
        }
        made.push_back(entry);
    }
    if (made.empty())
        return false;
    root->Add("First", RefTo(s, made.front()));
    root->Add("Last", RefTo(s, made.back()));
    root->Add("Count", s.NewNumeric(double(made.size())));
    catalog->Add("Outlines", RefTo(s, root));
    catalog->Add("PageMode", s.NewName("UseOutlines"));
    return true;
}

} // namespace zembrask::pdf

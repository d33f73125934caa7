#pragma once
// The document outline (bookmarks): one level of items, each to the top of a page.

#include <span>
#include <string>

namespace zembrask::pdf {

class TPDFDocument;

struct TPDFOutlineItem {
    std::u16string title;
    int page = 0; // from 1
};

// Gives the document these items as its outline, shown when the document opens. Items whose
// page does not exist are left out; false when none is left.
bool SetDocumentOutline(TPDFDocument& doc, std::span<const TPDFOutlineItem> items);

} // namespace zembrask::pdf

#pragma once
// The pages of a document as they are written to the file (a flat Kids array under one root),
// the selected page, and the content stream drawing goes into.

#include "pdfengine/pdf_objects.h"
#include "pdfengine/pdf_part_ptr.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zembrask::pdf {

class TPDFDocument;
class TPDFPainter;

class TPDFPageTree {
public:
    // Content streams above this size are not appended to; a new one is started.
    static constexpr std::size_t kMaxAppendableContent = 500000;

    TPDFPageTree(TPDFDocument& document, TPDFDictionary* pagesDict);
    ~TPDFPageTree();
    TPDFPageTree(const TPDFPageTree&) = delete;
    TPDFPageTree& operator=(const TPDFPageTree&) = delete;

    // The root's Count (negative reads as 0).
    int PageCount() const;
    // The page dictionary of a page (1-based), or nullptr.
    TPDFDictionary* PageDict(int page);
    // Selects a page: picks or makes its content stream and hands its data to OnLoadContent.
    // Out of range: the current page is selected again and the result is false.
    bool SelectPage(int page);
    int SelectedPage() const { return FPage; }
    TPDFDictionary* SelectedPageDict() const { return FPageDict; }
    // Appends count pages of the given size (points) after the last; returns the new count.
    int AppendPages(int count, double width, double height);
    // Removes pages from the tree (the objects stay in the list); returns the new count or 0.
    int DeletePages(int start, int count);

    // The selected page's size in points (MediaBox, looked up on ancestors when missing).
    double PageWidth();
    double PageHeight();
    bool SetPageWidth(double width);
    bool SetPageHeight(double height);
    double DefaultPageWidth() const;
    double DefaultPageHeight() const;

    // Stores the painter's text as the data of the content stream being drawn into.
    void StoreContent(const std::string& text);
    // Hands the current content stream's data to OnLoadContent again.
    void ReloadContent();
    TPDFStream* ContentStream() const { return FContentStream; }
    // The selected page's Resources dictionary (made when missing).
    TPDFDictionary* PageResources();

    TPDFDictionary* FPagesDict; // the root Pages dictionary
    int FPage = 0;              // selected page, 1-based; 0 before the first selection
    TPDFDictionary* FPageDict = nullptr;
    std::map<int, TPDFDictionary*> FKnownPages;
    std::vector<TPDFStream*> FPageContent; // the selected page's content streams, in order
    int FLayer = 0;                        // index of the stream drawn into (the last)
    // The painter of this document's pages; the painter area makes it (MakePart) and sets
    // OnLoadContent to feed it and its publishing to StoreContent.
    TPartPtr<TPDFPainter> FPainter;
    // Called with the data of the content stream drawing continues in, at every selection.
    std::function<void(std::string_view content)> OnLoadContent;
    // Called after every page selection (the text area reapplies the selected font there).
    std::function<void()> OnPageSelected;

private:
    TPDFDictionary* WalkToPage(int page);
    TPDFStream* NewContentStream();
    void PrepareContent();
    std::pair<double, double> MediaBoxSize(TPDFDictionary* page) const;
    bool SetBoxes(double width, double height);

    TPDFDocument& FDocument;
    TPDFStream* FContentStream = nullptr;
};

} // namespace zembrask::pdf

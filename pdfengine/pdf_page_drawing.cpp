/*
 * Routes drawing calls for the selected page to a single painter per document. Each call first
 * makes sure the named resource is listed in the page's Resources, then asks the painter to emit
 * operators, and the page tree writes the painter's text back into the page's content stream.
 * Callers give an upper-left corner, which is turned into a lower-left one by subtracting the
 * height.
 */
#include "pdfengine/pdf_page_drawing.h"

#include "pdfengine/pdf_document.h"
#include "pdfengine/pdf_ids.h"
#include "pdfengine/pdf_image.h"
#include "pdfengine/pdf_page_tree.h"
#include "pdfengine/pdf_painter.h"

#include <algorithm>

namespace zembrask::pdf {
namespace {

bool IsStencilMask(const TPDFImage& image) {
    if (!image.FImageDictionary)
        return false;
    auto* mask = image.FImageDictionary->Find<TPDFBoolean>("ImageMask");
    return mask && mask->FValue;
}

} // namespace

TPDFPainter& DocumentPainter(TPDFDocument& doc) {
    auto& tree = doc.PageTree();
    if (!tree.FPainter) {
        tree.FPainter = MakePart<TPDFPainter>();
        TPDFPainter* painter = tree.FPainter.get();
        TPDFStructure* store = doc.FStructure.get();
        // When the page tree switches pages, it hands the new content stream's bytes here, and the
        // painter restarts from them using the store's number precision.
        tree.OnLoadContent = [painter, store](std::string_view content) {
            painter->Clear(content, store->PDFPrecNum);
        };
        TPDFPageTree* treePtr = &tree;
        // Every change to the painter's text replaces the data of the tree's current content
        // stream.
        painter->FOnChange = [treePtr](const std::string& text) { treePtr->StoreContent(text); };
        // Loads the content of the page already selected, so that drawing continues after what is
        // there.
        tree.ReloadContent();
    }
    return *tree.FPainter;
}

void RegisterPageResource(TPDFDocument& doc, const std::string& category, const std::string& name,
                          TPDFIndRef* ref) {
    auto& store = *doc.FStructure;
    TPDFDictionary* resources = doc.PageTree().PageResources();
    if (!resources || !ref)
        return;
    auto* group = resources->Find<TPDFDictionary>(category);
    if (!group) {
        group = store.NewDictionary();
        resources->Add(category, group);
    }
    // The same object is already registered under this name, so there is nothing to do.
    if (auto* existing = dynamic_cast<TPDFIndRef*>(group->FindValueByKeyName(name))) {
        if (existing->ObjNum == ref->ObjNum && existing->GenNum == ref->GenNum)
            return;
    }
    // Removing the old entry first makes the new one go at the end, rather than replacing the old
    // value in place.
    if (group->FindValueByKeyName(name))
        group->DeleteEntryByKeyName(name);
    group->Add(name, ref);
}

void DrawImageOnPage(TPDFDocument& doc, const TPDFImage& image, double left, double top,
                     double width, double height) {
    auto& painter = DocumentPainter(doc);
    RegisterPageResource(doc, "XObject", image.FName, image.FIndRef);
    double w = width, h = height;
    // EMF images are drawn square using the smaller side, so 200 by 100 becomes 100 by 100.
    if (image.FImageType == TPDFImageType::itEMF)
        w = h = std::min(w, h);
    painter.PaintImage(image.FName, left, top - height, w, h, IsStencilMask(image));
}

void DrawImageMatrixOnPage(TPDFDocument& doc, const TPDFImage& image, const double (&m)[6]) {
    auto& painter = DocumentPainter(doc);
    RegisterPageResource(doc, "XObject", image.FName, image.FIndRef);
    painter.PaintImageMatrix(image.FName, m);
}

void DrawBoxOnPage(TPDFDocument& doc, double left, double top, double width, double height,
                   int options) {
    DocumentPainter(doc).PaintBox(left, top - height, width, height, options);
}

void DrawLineOnPage(TPDFDocument& doc, double x1, double y1, double x2, double y2) {
    DocumentPainter(doc).PaintLine(x1, y1, x2, y2);
}

bool SetPageTransparency(TPDFDocument& doc, int transparency) {
    if (transparency < 0 || transparency > 100)
        return false;
    auto& painter = DocumentPainter(doc);
    // Graphics states are shared per opacity. Transparency 30 gives percent 70, so ca and CA are
    // 0.7, and a later call with 30 reuses the same named dictionary.
    const int percent = 100 - transparency;
    auto& list = painter.FTransparencyList;
    auto found = std::find_if(list.begin(), list.end(),
                              [percent](const auto& s) { return s.Percent == percent; });
    if (found == list.end()) {
        auto& store = *doc.FStructure;
        auto* dict = store.NewDictionary();
        dict->Add("Type", store.NewCommonName("ExtGState"));
        dict->Add("SMask", store.NewName("None"));
        dict->Add("ca", store.NewNumeric(percent / 100.0));
        dict->Add("CA", store.NewNumeric(percent / 100.0));
        list.push_back({percent, "OrvenPDFGS" + MakeUniqueSuffix(), doc.NewObjRef(dict)});
        found = list.end() - 1;
    }
    RegisterPageResource(doc, "ExtGState", found->Name, found->Ref);
    painter.ApplyGraphicsState(found->Name);
    return true;
}

} // namespace zembrask::pdf

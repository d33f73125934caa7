/*
 * Tests the TOrvenPDF facade: its list of open documents and which one is selected, page units and
 * origins, page creation and deletion, per-page content streams, document information entries and
 * saving. Each test builds its own TOrvenPDF, which starts with one blank one-page document
 * selected. Each test then checks return values (1 for success, 0 for refusal, or else a count or
 * handle) and LastErrorCode. Some tests reach past the API into the selected document's page tree
 * and object structure to inspect the dictionaries it builds.
 */
#include "pdfengine/orven_pdf.h"
#include "pdfengine/pdf_page_tree.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace zembrask::pdf;
using namespace zembrask::test;

TEST(OrvenPDFDocuments, HandlesListAndSelection) {
    TOrvenPDF api;
    EXPECT_EQ(api.DocumentCount(), 1);
    EXPECT_EQ(api.SelectedDocument(), 0x58000000);
    std::int32_t a = api.NewDocument();
    std::int32_t b = api.NewDocument();
    EXPECT_NE(a, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(api.DocumentCount(), 3);
    EXPECT_EQ(api.SelectedDocument(), b);
    // GetDocumentID counts from 1 in creation order, so index 2 is the first added document, and 0
    // or 4 (past the three documents) give 0.
    EXPECT_EQ(api.GetDocumentID(2), a);
    EXPECT_EQ(api.GetDocumentID(0), 0);
    EXPECT_EQ(api.GetDocumentID(4), 0);
    EXPECT_EQ(api.SelectDocument(a), 1);
    EXPECT_EQ(api.SelectedDocument(), a);
    // Zero, an unused handle next to the first one, other unknown values and -1 are all refused,
    // and a refused selection leaves the current one in place.
    for (std::int32_t bad : {0, 0x58000000 + 99, 0x18000003, -1, 0x40000001})
        EXPECT_EQ(api.SelectDocument(bad), 0) << std::hex << bad;
    EXPECT_EQ(api.SelectedDocument(), a);
}

TEST(OrvenPDFDocuments, RemoveRules) {
    TOrvenPDF api;
    std::int32_t first = api.SelectedDocument();
    std::int32_t second = api.NewDocument();
    EXPECT_EQ(api.SelectDocument(first), 1);
    // Removing the selected first document selects the next one.
    EXPECT_EQ(api.RemoveDocument(first), 1);
    EXPECT_EQ(api.SelectedDocument(), second);
    EXPECT_EQ(api.SelectDocument(first), 0) << "a freed document's handle names nothing";
    EXPECT_EQ(api.RemoveDocument(first), 0);
    // Removing the only document leaves a fresh blank one selected.
    EXPECT_EQ(api.RemoveDocument(second), 1);
    EXPECT_EQ(api.DocumentCount(), 1);
    // The replacement blank document gets a handle different from the removed one and has a single
    // page.
    EXPECT_NE(api.SelectedDocument(), second);
    EXPECT_EQ(api.PageCount(), 1);
    // Removing a later selected document selects the one before it.
    std::int32_t x = api.NewDocument(), y = api.NewDocument();
    EXPECT_EQ(api.RemoveDocument(y), 1);
    EXPECT_EQ(api.SelectedDocument(), x);
}

TEST(OrvenPDFPages, UnitsOriginsAndConversion) {
    TOrvenPDF api;
    // Unit 2 means 72 points per unit, and origin 1 measures y down from the top of the 792-point
    // page: ToPDFY(2) = 792 - 2*72 = 648.
    api.SetMeasurementUnits(2);
    api.SetOrigin(1);
    EXPECT_DOUBLE_EQ(api.ToPDFX(1), 72);
    EXPECT_DOUBLE_EQ(api.ToPDFY(2), 648);
    EXPECT_DOUBLE_EQ(api.ToPDFLength(0.5), 36);
    struct Case {
        int origin;
        double x, y;
    } cases[] = {{0, 72, 144},  {1, 72, 648}, {2, 540, 648},
                 {3, 540, 144}, {7, 72, 144}, {-1, 72, 144}};
    for (const auto& c : cases) {
        api.SetOrigin(c.origin);
        EXPECT_DOUBLE_EQ(api.ToPDFX(1), c.x) << c.origin;
        EXPECT_DOUBLE_EQ(api.ToPDFY(2), c.y) << c.origin;
    }
    api.SetMeasurementUnits(1);
    // Unit 1 reports the 612-point width as 612 / 72 * 25.4 = 215.9, a millimetre figure.
    EXPECT_NEAR(api.PageWidth(), 215.9, 1e-9);
    api.SetMeasurementUnits(42); // anything else: points
    EXPECT_DOUBLE_EQ(api.PageWidth(), 612);
}

TEST(OrvenPDFPages, DimensionsNewPagesAndDeletion) {
    TOrvenPDF api;
    api.SetMeasurementUnits(2);
    // In 72-point units, 8.27 by 11.69 becomes 595.44 by 841.68 points, and the page added next
    // takes those boxes.
    EXPECT_EQ(api.SetPageDimensions(8.27, 11.69), 1);
    EXPECT_EQ(api.NewPage(), 2);
    TPDFDictionary* page2 = api.SelectedDoc().PageTree().SelectedPageDict();
    EXPECT_EQ(page2->FindValueByKeyName("MediaBox")->Output(), "[ 0 0 595.44 841.68 ]");
    EXPECT_EQ(
        page2->Output().find("<<\n/Type /Page\n/Parent 1 0 R\n/MediaBox [ 0 0 595.44 841.68 ]\n"
                             "/CropBox [ 0 0 595.44 841.68 ]\n/Rotate 0\n/Resources <<\n"),
        0u);
    EXPECT_NE(page2->Output().find(">>\n/Contents [ 7 0 R ]\n>>\n"), std::string::npos);
    // Resizing moves both boxes to the end of the page dictionary.
    api.SelectPage(1);
    TPDFDictionary* page1 = api.SelectedDoc().PageTree().SelectedPageDict();
    EXPECT_EQ(page1->Entries[page1->GetCount() - 1].Key->FValue, "CropBox");
    // Zero pages and 100000 pages are both refused; NewPages(3) then returns the new total of 5.
    EXPECT_EQ(api.NewPages(0), 0);
    EXPECT_EQ(api.NewPages(100000), 0);
    EXPECT_EQ(api.NewPages(3), 5);
    EXPECT_EQ(api.SelectedPage(), 3);
    EXPECT_EQ(api.SelectPage(6), 0);
    EXPECT_EQ(api.SelectedPage(), 3);
    EXPECT_EQ(api.SelectPage(0), 0);
    // A count of 0 and a start past the last page are both refused.
    EXPECT_EQ(api.DeletePages(2, 0), 0);
    EXPECT_EQ(api.DeletePages(6, 1), 0);
    EXPECT_EQ(api.DeletePages(4, 10), 3); // cut to the pages that exist
    EXPECT_EQ(api.DeletePages(1, 3), 1);  // the last page is kept
    EXPECT_EQ(api.DeletePages(1, 1), 0);
    EXPECT_EQ(api.PageCount(), 1);
}

TEST(OrvenPDFPages, DeleteAllKeepsLastPageAndThinsResources) {
    TOrvenPDF api;
    api.NewPages(2);
    TPDFDocument& doc = api.SelectedDoc();
    TPDFStructure& s = *doc.FStructure;
    // Page 1 alone uses image X; page 3 uses Y; both use Z.
    auto image = [&](const char* data) { return doc.NewObjRef(s.NewStream(data, false)); };
    // Each image is an indirect stream with distinct data, so the checks below can tell whether it
    // was rewritten.
    TPDFIndRef *x = image("xx"), *y = image("yy"), *z = image("zz");
    auto useImages = [&](int page,
                         std::initializer_list<std::pair<const char*, TPDFIndRef*>> list) {
        api.SelectPage(page);
        TPDFDictionary* xo = s.NewDictionary();
        for (auto& [name, ref] : list)
            xo->Add(name, ref);
        // The XObject dictionary goes into the resources of the currently selected page, which is
        // why SelectPage must come first.
        doc.PageTree().PageResources()->Add("XObject", xo);
    };
    useImages(1, {{"X", x}, {"Z", z}});
    useImages(3, {{"Y", y}, {"Z", z}});
    api.SelectPage(3);
    TPDFDictionary* page3 = doc.PageTree().SelectedPageDict();
    // Deleting pages 1 to 3 keeps only the last one, the former page 3, which becomes page 1.
    EXPECT_EQ(api.DeletePages(1, 3), 1);
    EXPECT_EQ(doc.PageTree().PageDict(1), page3);
    // X was referenced only by a deleted page, and its data is replaced with "123"; Y and Z are
    // still reachable from the kept page and stay unchanged.
    EXPECT_EQ(static_cast<TPDFStream*>(x->Obj())->FStream, "123");
    EXPECT_EQ(static_cast<TPDFStream*>(y->Obj())->FStream, "yy");
    EXPECT_EQ(static_cast<TPDFStream*>(z->Obj())->FStream, "zz");
    // The page tree root must still hold a kids array and a Count of 1.
    EXPECT_EQ(doc.PageTree().FPagesDict->FindValueByKeyName("Kids")->Output().substr(0, 2), "[ ");
    EXPECT_EQ(doc.PageTree().FPagesDict->IntValue("Count", 0), 1);
    // The result still opens cleanly.
    if (HaveTool("qpdf")) {
        TempDir dir;
        ASSERT_EQ(api.SaveToFile(dir / "d.pdf"), 1);
        auto check = zembrask::test::Run("qpdf --check " + Quote(dir / "d.pdf"));
        EXPECT_EQ(check.exitCode, 0) << check.output;
    }
}

TEST(OrvenPDFPages, ContentStreamSelectionRules) {
    TOrvenPDF api;
    TPDFDocument& doc = api.SelectedDoc();
    TPDFPageTree& tree = doc.PageTree();
    std::string loaded;
    // The callback receives a page's existing stream content when that page is selected, which
    // shows what was taken up for appending.
    tree.OnLoadContent = [&](std::string_view c) { loaded = c; };
    tree.StoreContent("q Q");
    TPDFStream* first = tree.ContentStream();
    api.SelectPage(1);
    EXPECT_EQ(loaded, "q Q");
    EXPECT_EQ(tree.ContentStream(), first) << "our marked, small stream is continued";
    // A stream over the size limit is left alone: a new one is started after it.
    tree.StoreContent(std::string(TPDFPageTree::kMaxAppendableContent + 1, ' '));
    api.SelectPage(1);
    // Selecting the page after the oversized store begins a fresh stream, so the page now has two
    // streams and the callback gets empty text.
    EXPECT_NE(tree.ContentStream(), first);
    EXPECT_EQ(tree.FPageContent.size(), 2u);
    EXPECT_EQ(loaded, "");
    // A single reference to a foreign stream becomes an array with a new stream of ours.
    TPDFDictionary* page = tree.SelectedPageDict();
    page->Add("Contents", doc.NewObjRef(doc.FStructure->NewStream("BT ET", false)));
    api.SelectPage(1);
    // The foreign stream stays first and keeps its text, and a stream of ours follows it.
    EXPECT_EQ(tree.FPageContent.size(), 2u);
    EXPECT_EQ(tree.FPageContent[0]->FStream, "BT ET");
    EXPECT_NE(page->Find<TPDFArray>("Contents"), nullptr);
}

TEST(OrvenPDFInformation, KeysResultsAndDates) {
    TOrvenPDF api;
    // Key 2 stores arbitrary text, here including a non-ASCII character, and reads it back
    // unchanged.
    EXPECT_EQ(api.SetInformation(2, u"Title \u4e2d"), 1);
    EXPECT_EQ(api.GetInformation(2), u"Title \u4e2d");
    // Keys outside the accepted range are refused, and 10 sets error 202.
    EXPECT_EQ(api.SetInformation(10, u"x"), 0);
    EXPECT_EQ(api.LastErrorCode(), 202);
    EXPECT_EQ(api.SetInformation(-1, u"x"), 0);
    // Key 0 accepts 1.7 but refuses 2.0, keeping the earlier value.
    EXPECT_EQ(api.SetInformation(0, u"1.7"), 1);
    EXPECT_EQ(api.GetInformation(0), u"1.7");
    EXPECT_EQ(api.SetInformation(0, u"2.0"), 0);
    EXPECT_EQ(api.GetInformation(0), u"1.7");
    EXPECT_EQ(api.SetInformation(9, u"tag"), 1);
    struct Case {
        std::u16string stored;
        std::u16string read;
        int error;
    } dates[] = {
        {u"D:20190326153000+02'00'", u"D:20190326153000+02'00'", 0},
        {u"D:2019", u"D:20190101000000-00'00'", 0},
        {u"2019", u"D:20190101000000-00'00'", 0},
        {u"D:201903261530", u"D:20190326153000-00'00'", 0},
        {u"D:2", u"", 999},
        {u"D:20190326153000+02'00'extra", u"", 999},
    };
    for (const auto& c : dates) {
        // Key 8 normalises dates: a year alone or a missing D: prefix is filled out to
        // D:YYYYMMDDHHmmSS-00'00'. A short or overlong form reads back empty with error 999. The
        // call returns 1 only when the value needed no change, so "D:2019" returns 0 with error 0.
        int result = api.SetInformation(8, c.stored);
        EXPECT_EQ(api.GetInformation(8), c.read) << std::string(c.stored.begin(), c.stored.end());
        EXPECT_EQ(api.LastErrorCode(), c.error);
        EXPECT_EQ(result, c.read == c.stored ? 1 : 0);
    }
}

TEST(OrvenPDFSave, UserModDateIsKeptAndSaveResetsError) {
    TOrvenPDF api;
    TempDir dir;
    // The caller's ModDate is checked after saving to show that the save kept it.
    api.SetInformation(8, u"D:20000101000000Z");
    api.SetInformation(99, u"");
    EXPECT_EQ(api.LastErrorCode(), 202);
    // A successful save clears the 202 left behind by the refused key 99.
    ASSERT_EQ(api.SaveToFile(dir / "a.pdf"), 1);
    EXPECT_EQ(api.LastErrorCode(), 0);
    EXPECT_EQ(api.SelectedDoc().GetInfo("ModDate"), u"D:20000101000000Z");
    EXPECT_TRUE(api.LastSaveResult().Written());
    // Writing into a missing directory returns 0 but leaves LastErrorCode at 0; the cause is
    // reported only in LastSaveResult().reason.
    EXPECT_EQ(api.SaveToFile(dir / "no" / "a.pdf"), 0);
    EXPECT_EQ(api.LastErrorCode(), 0);
    EXPECT_EQ(api.LastSaveResult().reason, "cannot write \"" + (dir / "no" / "a.pdf").string() +
                                               "\": No such file or directory");
}

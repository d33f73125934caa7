/*
 * Adds the PDF/A-2b requirements to a document before saving. It raises the version, ensures an ID
 * and writes the identification into the XMP metadata. It rewrites Info values the XMP cannot
 * hold, adds an sRGB output intent carrying the RGB profile, and gives DeviceCMYK images the CMYK
 * profile. The intent is skipped when one exists, and images already given an ICCBased array no
 * longer match. So a second run adds neither again.
 */
#include "pdfengine/pdf_archival.h"

#include "pdfengine/pdf_document.h"
#include "pdfengine/pdf_xmp.h"

namespace zembrask::pdf {
namespace {

constexpr const char* kSRGB = "sRGB IEC61966-2.1";

TPDFStream* ProfileStream(TPDFDocument& doc, const std::string& icc, int components) {
    // The profile bytes become a stream whose N gives the component count: 3 for RGB, 4 for CMYK.
    TPDFStream* stream = doc.FStructure->NewStream(icc, true);
    stream->Dictionary()->Add("N", doc.FStructure->NewNumeric(components));
    return stream;
}

void AddOutputIntent(TPDFDocument& doc, TPDFDictionary& catalog) {
    // An existing intent is kept, and with no RGB profile none is added.
    if (catalog.FindValueByKeyName("OutputIntents") || doc.FArchivalProfiles.rgb.empty())
        return;
    TPDFStructure& s = *doc.FStructure;
    auto* intent = s.NewDictionary();
    intent->Add("Type", s.NewName("OutputIntent"));
    // GTS_PDFA1 is the output intent subtype that PDF/A uses, PDF/A-2 included.
    intent->Add("S", s.NewName("GTS_PDFA1"));
    intent->Add("OutputConditionIdentifier", s.NewString(kSRGB));
    intent->Add("RegistryName", s.NewString("http://www.color.org"));
    intent->Add("Info", s.NewString(kSRGB));
    intent->Add("DestOutputProfile",
                doc.NewObjRef(ProfileStream(doc, doc.FArchivalProfiles.rgb, 3)));
    catalog.Add("OutputIntents", s.NewArray({doc.NewObjRef(intent)}));
}

bool IsDeviceCmykImage(const TPDFStream& stream) {
    const TPDFDictionary* d = stream.Dictionary();
    const auto* subtype = d ? d->Find<TPDFName>("Subtype") : nullptr;
    const auto* space = d ? d->Find<TPDFName>("ColorSpace") : nullptr;
    // Both entries must be names. An ICCBased array already set by ProfileCmykImages fails here,
    // so reruns skip the image.
    return subtype && subtype->FValue == "Image" && space && space->FValue == "DeviceCMYK";
}

// Every CMYK image is given the CMYK profile, shared by all of them.
void ProfileCmykImages(TPDFDocument& doc) {
    // The profile is embedded lazily on the first CMYK image, and every later image refers to the
    // same object. A document without such images gets no profile stream.
    TPDFIndRef* profile = nullptr;
    // The index is compared with size() on each pass, so it stays valid if the loop's own
    // additions grow the list.
    for (std::size_t i = 0; i < doc.FIndObjList.size(); ++i) {
        auto* stream =
            doc.FIndObjList[i] ? dynamic_cast<TPDFStream*>(doc.FIndObjList[i]->FObj) : nullptr;
        if (!stream || !IsDeviceCmykImage(*stream) || doc.FArchivalProfiles.cmyk.empty())
            continue;
        if (!profile)
            profile = doc.NewObjRef(ProfileStream(doc, doc.FArchivalProfiles.cmyk, 4));
        TPDFStructure& s = *doc.FStructure;
        stream->Dictionary()->Add("ColorSpace", s.NewArray({s.NewName("ICCBased"), profile}));
    }
}

// The information the XMP packet cannot hold as it is (characters XML has no place for) is
// stored as the packet holds it, so that the two agree.
void KeepInformationXmlCanHold(TPDFDocument& doc) {
    // Only keys present in Info are considered, and a value is rewritten only when XmlKept changes
    // it.
    for (const char* key : {"Title", "Author", "Subject", "Keywords", "Creator", "Producer"}) {
        TPDFDictionary* info = doc.InfoDictionary();
        if (!info || !info->FindValueByKeyName(key))
            continue;
        const std::u16string value = doc.GetInfo(key);
        if (std::u16string kept = TTolvanePDFLibraryXMP::XmlKept(value); kept != value)
            doc.SetInfo(key, kept);
    }
}

} // namespace

void PrepareArchival(TPDFDocument& doc) {
    doc.SetMinimumVersion("1.7");
    // Called for its effect of making sure the document has an ID; the result is not used.
    doc.DocumentID();
    // PDF/A part 2, conformance level B.
    doc.Metadata().SetPDFAIdentification(2, u"B");
    KeepInformationXmlCanHold(doc);
    // Without a catalog no output intent is added, but CMYK images are still profiled.
    if (TPDFDictionary* catalog = doc.Catalog())
        AddOutputIntent(doc, *catalog);
    ProfileCmykImages(doc);
}

} // namespace zembrask::pdf

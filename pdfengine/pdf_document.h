#pragma once
// One PDF document: its object store, its list of indirect objects, the trailer, the page
// tree, and the parts other areas of the engine add (images, fonts, security).

#include "pdfengine/pdf_archival.h"
#include "pdfengine/pdf_encryption_hook.h"
#include "pdfengine/pdf_ind_obj.h"
#include "pdfengine/pdf_part_ptr.h"
#include "pdfengine/pdf_structure.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace zembrask::platform {
struct TReplaceResult;
}

namespace zembrask::pdf {

class TPDFPageTree;
class TPDFImage;
class TPDFFont;
class TTolvanePDFLibraryXMP;

struct TPDFXRefEntry {
    std::int32_t ObjNum = 0;
    std::int32_t GenNum = 0;
    std::int64_t Offset = 0;
    std::uint8_t InUse = 0;
    std::int32_t ObjStrNum = 0; // for objects of loaded files kept in an object stream
    std::int32_t ObjStrIndex = 0;
};

// The identification written as the default Producer and Creator.
inline constexpr std::u16string_view kEngineIdentification =
    u"Zembrask PDF engine 10.13 (https://zembrask.org)";

class TPDFDocument {
public:
    TPDFDocument();
    ~TPDFDocument();
    TPDFDocument(const TPDFDocument&) = delete;
    TPDFDocument& operator=(const TPDFDocument&) = delete;

    // The objects of a new document: page tree root, first page, catalog, information
    // dictionary, the first page's content stream; the trailer; page 1 selected; then
    // Producer, Creator, CreationDate and ModDate.
    void CreateBlank();

    // ---- indirect objects ----
    // Makes obj a new indirect object (next free number, generation 0); keeps Size current.
    TPDFObjNumber AddIndirectObject(TPDFObject* obj);
    // The same, returning a new reference to the object.
    TPDFIndRef* NewObjRef(TPDFObject* obj);
    // Binary search on the object number (the generation is not compared); nullptr if absent.
    TPDFIndObj* FindObj(std::int32_t objNum, std::int32_t genNum = 0) const;
    // The top-level object of an indirect object, or nullptr.
    TPDFObject* LookupObject(std::int32_t objNum, std::int32_t genNum = 0) const;
    // Appends an already numbered object (the loader); the caller keeps numbers unique.
    TPDFIndObj* AppendIndirectObject(TPDFObject* obj, std::int32_t objNum, std::int32_t genNum);
    std::int32_t MaxObjNum() const;
    void RebuildIndex();

    TPDFDictionary* Catalog() const;
    TPDFDictionary* InfoDictionary() const;

    // ---- information ----
    // Replaces an existing string in place or appends a literal string; updates the XMP model.
    // The key "dc:subject" reaches the XMP model only.
    void SetInfo(std::string_view key, std::u16string_view value);
    // DecodeTextString of the entry; empty when absent or not a string.
    std::u16string GetInfo(std::string_view key) const;
    // Raises FVersion when minVer ("d.d") is above it.
    void SetMinimumVersion(std::string_view minVer);
    void SetHeaderComments(std::string comments) { FHeaderComments = std::move(comments); }
    // The trailer's ID array, made (NewDocumentID) when missing.
    TPDFArray* DocumentID();
    // An Encrypt entry in the trailer whose dictionary has a nonzero V.
    bool IsEncrypted() const;

    // ---- saving ----
    bool SaveToStream(std::ostream& out, bool appendMode = false);
    // Writes a temporary file beside the target and renames it over the target once the
    // whole file is written: a failed save leaves no partial file and any old file intact.
    platform::TReplaceResult SaveReplacing(const std::filesystem::path& fileName);
    bool SaveToFile(const std::filesystem::path& fileName);
    std::string SaveToString(); // empty on failure

    TPDFPageTree& PageTree() const { return *FPageTree; }
    TTolvanePDFLibraryXMP* XMP() const { return FXMP.get(); }
    // The XMP model, made from the document's packet when there is none yet.
    TTolvanePDFLibraryXMP& Metadata();

    // ---- fields ----
    std::unique_ptr<TPDFStructure> FStructure;
    std::vector<std::unique_ptr<TPDFIndObj>> FIndObjList;
    std::vector<std::int32_t> FIndObjIndex; // object numbers, ascending
    std::vector<std::size_t> FIndObjKey;    // position of each in FIndObjList
    std::int32_t FMaxObjNum = 1;
    TPDFDictionary* FTrailer = nullptr;
    std::unique_ptr<TPDFPageTree> FPageTree;
    std::vector<TPartPtr<TPDFImage>> FImages; // owned; the image area fills it
    std::vector<TPartPtr<TPDFFont>> FFonts;   // owned; the font area fills it
    double FScale = 1.0;                      // user units per point
    int FOrigin = 0; // 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right
    int FCompressImages = 0;
    int FCompressFonts = 0;               // copied into each TrueType font made
    TPDFIndRef* FGlyphlessFont = nullptr; // the text layers' font, made when first drawn
    int FPDFAMode = 0;                    // kPDFA2b: made to conform on saving (pdf_archival.h)
    TPDFArchivalProfiles FArchivalProfiles;
    std::string FVersion = "1.4";
    std::string FHeaderComments;
    std::vector<TPDFXRefEntry> XRefTable;
    bool FUserModDate = false;
    TPDFEncryption FEncryption;
    std::int64_t SourceFileSize = 0;
    std::string FSaveFailure; // why the last save failed, when an input file was the cause
    std::unique_ptr<TTolvanePDFLibraryXMP> FXMP;

private:
    bool WriteBody(std::ostream& out, bool appendMode);
    void StoreMetadataStream();
    std::unique_ptr<TTolvanePDFLibraryXMP> MetadataModel() const;
};

} // namespace zembrask::pdf

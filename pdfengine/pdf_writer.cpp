// Writing a document: header, objects in list order, classic cross-reference table, trailer.
#include "pdfengine/pdf_document.h"
#include "pdfengine/pdf_file_data.h"
#include "pdfengine/pdf_page_tree.h"
#include "pdfengine/pdf_xmp.h"
#include "platform/replacing_file.h"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zembrask::pdf {

namespace {

// Counts the bytes written so that offsets do not depend on the stream reporting positions.
class CountingWriter {
public:
    // pos_ starts at the stream's position on entry, so offsets written into an appended section
    // are absolute.
    CountingWriter(std::ostream& out, std::int64_t start) : out_(out), pos_(start) {}
    void Write(std::string_view bytes) {
        out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Throwing ends the save at the first failed write, and SaveToStream's catch turns that
        // into false.
        if (!out_)
            throw std::runtime_error("write failed");
        pos_ += static_cast<std::int64_t>(bytes.size());
    }
    std::int64_t Pos() const { return pos_; }

private:
    std::ostream& out_;
    std::int64_t pos_;
};

std::string XRefLine(std::int64_t offset, std::int32_t gen, bool inUse) {
    char buf[32];
    // Each entry is a fixed 20-byte line made of a 10-digit offset, a 5-digit generation, the
    // flag, a space and a newline. Values that do not fit are written as 0, so the width never
    // changes.
    if (offset < 0 || offset > 9999999999LL)
        offset = 0;
    if (gen < 0 || gen > 65535)
        gen = 0;
    std::snprintf(buf, sizeof buf, "%010lld %05d %c \n", static_cast<long long>(offset), gen,
                  inUse ? 'n' : 'f');
    return buf;
}

// Decrypts the object again however writing it ends.
class EncryptedForWriting {
public:
    EncryptedForWriting(TPDFObjectCrypt* handler, TPDFIndObj& obj) : handler_(handler), obj_(obj) {
        // Encryption changes the object in place. The destructor undoes it, also when a write
        // throws, so the document in memory stays unencrypted.
        if (handler_)
            handler_->EncryptObject(obj_);
    }
    ~EncryptedForWriting() {
        if (handler_)
            handler_->DecryptObject(obj_);
    }
    EncryptedForWriting(const EncryptedForWriting&) = delete;
    EncryptedForWriting& operator=(const EncryptedForWriting&) = delete;

private:
    TPDFObjectCrypt* handler_;
    TPDFIndObj& obj_;
};

// Reads the data of a stream that waits in a file for as long as the object is written; data
// of our own only when they must be encrypted, as they are otherwise copied a piece at a time.
class FileDataLoaded {
public:
    FileDataLoaded(TPDFIndObj& obj, bool encrypting)
        : stream_(dynamic_cast<TPDFStream*>(obj.FObj)) {
        const TPDFFileData* file = stream_ ? stream_->FileData() : nullptr;
        // Spooled data are streamed piece by piece unless they must be encrypted, since encryption
        // needs the whole data in FStream.
        if (file && (!file->spooled || encrypting))
            stream_->FStream = ReadFileData(*file);
        else
            stream_ = nullptr;
    }
    ~FileDataLoaded() {
        if (stream_)
            std::string().swap(stream_->FStream);
    }
    FileDataLoaded(const FileDataLoaded&) = delete;
    FileDataLoaded& operator=(const FileDataLoaded&) = delete;
    bool Loaded() const { return stream_ != nullptr; }

private:
    TPDFStream* stream_;
};

// As TPDFIndObj::Output gives it, without copying the data: a page image may be hundreds
// of megabytes.
void WriteStreamObject(CountingWriter& w, const TPDFIndObj& ind, const TPDFStream& stream,
                       bool loaded) {
    w.Write(std::to_string(ind.FObjNum) + " " + std::to_string(ind.FGenNum) + " obj\n");
    w.Write(stream.FDictionary->Output());
    w.Write("stream\n");
    const TPDFFileData* file = stream.FileData();
    // Spooled data that FileDataLoaded did not load are copied piece by piece; otherwise FStream
    // holds the data, whether loaded or the stream's own.
    if (file && file->spooled && !loaded)
        ForEachSpooledPiece(*file->spooled, [&w](std::string_view piece) { w.Write(piece); });
    else
        w.Write(stream.FStream);
    w.Write("\nendstream\nendobj\n");
}

} // namespace

void TPDFDocument::StoreMetadataStream() {
    if (!FXMP)
        return;
    std::string packet = FXMP->SaveToString();
    // An encrypted document's metadata stream is left as it is, but the XMP object is still
    // reloaded from the packet below.
    if (!IsEncrypted()) {
        TPDFDictionary* catalog = Catalog();
        if (catalog) {
            auto* stream = catalog->Find<TPDFStream>("Metadata");
            if (!stream) {
                stream = FStructure->NewStream("", false);
                stream->FDictionary->Add("Type", FStructure->NewName("Metadata"));
                stream->FDictionary->Add("Subtype", FStructure->NewName("XML"));
                // The catalog links the new stream through the indirect reference that NewObjRef
                // returns.
                catalog->Add("Metadata", NewObjRef(stream));
            }
            stream->SetTo(packet, false);
        }
    }
    // Reloading refreshes the XMP object from the exact text just produced.
    FXMP->LoadFromString(packet);
}

bool TPDFDocument::SaveToStream(std::ostream& out, bool appendMode) {
    FSaveFailure.clear();
    try {
        if (FPDFAMode == kPDFA2b)
            PrepareArchival(*this);
        StoreMetadataStream();
        return WriteBody(out, appendMode);
    } catch (const TPDFInputChanged& e) {
        FSaveFailure = e.what();
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

bool TPDFDocument::WriteBody(std::ostream& out, bool appendMode) {
    // The selected page is recorded before writing and selected again once writing has succeeded.
    int selectedPage = FPageTree ? FPageTree->SelectedPage() : 0;
    XRefTable.clear();
    // tellp returns -1 on a stream without positions, and the count then starts at 0.
    std::streamoff start = out.tellp();
    CountingWriter w(out, start > 0 ? static_cast<std::int64_t>(start) : 0);
    if (!appendMode) {
        w.Write("%PDF-" + FVersion + "\n");
        w.Write("%\xE2\xE3\xCF\xD3\n");
        if (!FHeaderComments.empty()) {
            w.Write(FHeaderComments);
            if (FHeaderComments.back() != '\n')
                w.Write("\n");
        }
    }
    std::int32_t max = MaxObjNum();
    XRefTable.resize(static_cast<std::size_t>(max) + 1);
    // Numbers no listed object has (gaps in a loaded file) stay free entries.
    for (std::int32_t i = 0; i <= max; ++i) {
        auto& e = XRefTable[static_cast<std::size_t>(i)];
        e.ObjNum = i;
        // Entry 0 heads the free list and is written with generation 65535, as the classic table
        // requires.
        e.GenNum = i == 0 ? 65535 : 0;
        e.InUse = 0;
    }
    bool encrypted = IsEncrypted();
    if (encrypted && !FEncryption.Handler)
        throw std::runtime_error("encrypted document without a security handler");
    for (auto& ind : FIndObjList) {
        // Entries without a positive object number are not written.
        if (!ind || ind->FObjNum <= 0)
            continue;
        auto& entry = XRefTable[static_cast<std::size_t>(ind->FObjNum)];
        std::string text;
        {
            // The encryption dictionary itself is written unencrypted, as are entries that have no
            // object.
            bool crypt = encrypted && ind->FObjNum != FEncryption.DictionaryObjNum && ind->FObj;
            // loaded is declared before guard, so the data are read before encryption and released
            // only after the guard has decrypted again.
            FileDataLoaded loaded(*ind, crypt);
            EncryptedForWriting guard(crypt ? FEncryption.Handler.get() : nullptr, *ind);
            if (const auto* stream = dynamic_cast<const TPDFStream*>(ind->FObj)) {
                entry.Offset = w.Pos();
                entry.GenNum = ind->FGenNum < 0 ? 0 : ind->FGenNum;
                entry.InUse = 1;
                WriteStreamObject(w, *ind, *stream, loaded.Loaded());
                // continue leaves the block, which runs the destructors of guard and loaded just
                // as the normal path does.
                continue;
            }
            text = ind->Output();
        }
        // An object with no text output stays a free entry but keeps its object-stream number and
        // index.
        if (text.empty()) {
            entry.Offset = 0;
            entry.GenNum = 0;
            entry.InUse = 0;
            entry.ObjStrNum = ind->FObjStrNum;
            entry.ObjStrIndex = ind->FObjStrIndex;
            continue;
        }
        // Each object ends with an end-of-line before the next one starts.
        if (text.back() != '\n' && text.back() != '\r')
            text.push_back('\n');
        entry.Offset = w.Pos();
        entry.GenNum = ind->FGenNum < 0 ? 0 : ind->FGenNum;
        entry.InUse = 1;
        w.Write(text);
    }
    std::int64_t xrefPos = w.Pos();
    w.Write("xref\n0 " + std::to_string(max + 1) + "\n");
    for (auto& e : XRefTable)
        w.Write(XRefLine(e.Offset, e.GenNum, e.InUse != 0));
    // XRefStm is removed because only a classic table is written.
    FTrailer->DeleteEntryByKeyName("XRefStm");
    w.Write("trailer\n" + FTrailer->Output());
    w.Write("startxref\n" + std::to_string(xrefPos) + "\n%%EOF\n");
    out.flush();
    // Flushing surfaces failures that the stream buffered and earlier writes did not report.
    if (!out)
        return false;
    // SourceFileSize changes only after a successful write.
    SourceFileSize = w.Pos();
    if (FPageTree && selectedPage > 0)
        FPageTree->SelectPage(selectedPage);
    return true;
}

std::string TPDFDocument::SaveToString() {
    std::ostringstream out(std::ios::binary);
    if (!SaveToStream(out, false))
        return {};
    return std::move(out).str();
}

platform::TReplaceResult TPDFDocument::SaveReplacing(const std::filesystem::path& fileName) {
    platform::TReplacingFile file(fileName);
    if (file.TempPath().empty())
        return file.Result();
    std::ofstream out(file.TempPath(), std::ios::binary | std::ios::trunc);
    // errno is cleared first, so the value read after close belongs to this save.
    errno = 0;
    const bool built = out && SaveToStream(out, false);
    out.close();
    const int error = errno;
    // A failed stream takes precedence over a failed build, because errno then gives the system's
    // own reason.
    if (out.fail())
        file.FailWithError(error); // the system's reason, such as a full disk
    else if (!built)
        // e.g. an image file changed since it was added, or an unusable security handler
        file.Fail(FSaveFailure.empty() ? "the PDF could not be written" : FSaveFailure);
    file.Commit();
    return file.Result();
}

bool TPDFDocument::SaveToFile(const std::filesystem::path& fileName) {
    return SaveReplacing(fileName).Written();
}

} // namespace zembrask::pdf

// Opening existing PDF files as new listed documents.
#include "pdfengine/orven_pdf.h"
#include "pdfengine/pdf_loader.h"

#include <fstream>
#include <iterator>

namespace zembrask::pdf {

// The new document is adopted only on lsOk, so a failed load adds nothing. A refused password
// gives 404; any other status or exception gives 401.
int TOrvenPDF::LoadFromBytes(std::span<const std::uint8_t> bytes, std::string_view password) {
    FLastErrorCode = 0;
    try {
        auto doc = std::make_unique<TPDFDocument>();
        TPDFLoadOptions options;
        // The caller's setting for encrypted files is passed to the loader with the password.
        options.OpenEncrypted = FEncryptedOpener;
        options.Password = password;
        TPDFLoadStatus status = LoadPDFDocument(bytes, *doc, options);
        if (status != TPDFLoadStatus::lsOk) {
            FLastErrorCode = status == TPDFLoadStatus::lsPasswordRefused ? 404 : 401;
            return 0;
        }
        Adopt(std::move(doc));
        return 1;
    } catch (const std::exception&) {
        FLastErrorCode = 401;
        return 0;
    }
}

// The whole stream is read into memory before parsing. Reaching the end sets only eofbit, so bad()
// singles out real read errors.
int TOrvenPDF::LoadFromStream(std::istream& stream, std::string_view password) {
    FLastErrorCode = 0;
    try {
        std::string bytes((std::istreambuf_iterator<char>(stream)),
                          std::istreambuf_iterator<char>());
        if (stream.bad()) {
            FLastErrorCode = 401;
            return 0;
        }
        // The string outlives the call, so the byte view taken over it stays valid while
        // LoadFromBytes parses.
        return LoadFromBytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                             password);
    } catch (const std::exception&) {
        FLastErrorCode = 401;
        return 0;
    }
}

int TOrvenPDF::LoadFromFile(const std::filesystem::path& fileName, std::string_view password) {
    FLastErrorCode = 0;
    // Binary mode keeps the bytes from newline translation.
    std::ifstream in(fileName, std::ios::binary);
    // A file that cannot be opened fails with 401 before anything is read.
    if (!in) {
        FLastErrorCode = 401;
        return 0;
    }
    return LoadFromStream(in, password);
}

} // namespace zembrask::pdf

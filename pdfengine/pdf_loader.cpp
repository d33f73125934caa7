/*
 * Loads a PDF byte span into a TPDFDocument in the order Run sets out. It reads the header, then
 * the cross-reference chain from the last startxref (tables and streams, newest first, so entries
 * read earlier win), then each object at a listed offset. Decryption comes next, then the objects
 * packed in object streams, and finally the listed objects, a rebuilt trailer and the page tree.
 * When the chain is broken or leads to no catalog, ScanForObjects rebuilds the object list from
 * the headers found in the text. Every parser is charged against budgets sized from the input, and
 * overrunning one throws LoadLimitExceeded, which LoadPDFDocument turns into lsDamaged.
 */
#include "pdfengine/pdf_loader.h"

#include "pdfengine/pdf_lexical.h"
#include "pdfengine/pdf_page_tree.h"
#include "pdfengine/pdf_parser.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

namespace zembrask::pdf {

namespace {

// Upper bound on the sections ReadXRefChain reads; only sections that parse are counted, and an
// offset met again is skipped without counting.
constexpr int kMaxXRefSections = 256;

// Work and memory stay proportional to the input. Bytes decoded from cross-reference and
// object streams may reach kDecodedPerInputByte times its size; the parser may go through
// kReadsPerByte times every byte of the input and of what was decoded (look-ahead reads
// bytes more than once; so does a scan after a broken table); the store may hold
// kObjectsPerInputByte objects per input byte. Each with a fixed allowance for small files.
constexpr std::uint64_t kDecodedPerInputByte = 16;
constexpr std::uint64_t kReadsPerByte = 32;
constexpr std::uint64_t kObjectsPerInputByte = 4;
// For a 10,000-byte file the budgets are 16 × 10,000 + 1,048,576 = 1,208,576 decoded bytes, 32 ×
// 10,000 + 1,048,576 = 1,368,576 parser reads, and 4 × 10,000 + 65,536 = 105,536 objects beyond
// those the store already holds.
constexpr std::uint64_t kAllowance = std::uint64_t(1) << 20;
constexpr std::uint64_t kObjectsAllowance = std::uint64_t(1) << 16;

// Thrown when a file needs more than its size allows; the load fails as damaged.
struct LoadLimitExceeded : std::runtime_error {
    LoadLimitExceeded() : std::runtime_error("PDF file needs more than its size allows") {}
};

// A number read from the file as a whole number, when it is one that fits.
std::optional<std::int64_t> WholeNumber(const TPDFObject* obj) {
    // dynamic_cast yields null for a null pointer or a non-numeric object, and the range test also
    // fails for NaN, so all of these give nullopt; a fractional value is truncated toward zero,
    // 3.7 giving 3.
    auto* n = dynamic_cast<const TPDFNumeric*>(obj);
    if (!n || !(n->FValue >= -9.0e18 && n->FValue <= 9.0e18))
        return std::nullopt;
    return static_cast<std::int64_t>(n->FValue);
}

// Where an "N G obj" header starts, given the position of its "obj"; nullopt when the
// bytes there have another shape.
std::optional<std::size_t> HeaderStart(std::string_view text, std::size_t objAt) {
    // Rejects "obj" followed by a regular character, as in "object", then walks back over
    // whitespace, digits, whitespace and digits, each run non-empty. For "12 0 obj" with objAt 5
    // the walk stops at 4, 3, 2 and then 0, which is returned; the byte before the first digit run
    // is not examined.
    std::size_t end = objAt + 3;
    if (end < text.size() && !IsPdfWhite(static_cast<unsigned char>(text[end])) &&
        !IsPdfDelimiter(static_cast<unsigned char>(text[end])))
        return std::nullopt;
    std::size_t b = objAt;
    auto skipBack = [&](bool digits) {
        std::size_t before = b;
        while (b > 0 && (digits ? (text[b - 1] >= '0' && text[b - 1] <= '9')
                                : IsPdfWhite(static_cast<unsigned char>(text[b - 1]))))
            --b;
        return b != before;
    };
    if (skipBack(false) && skipBack(true) && skipBack(false) && skipBack(true))
        return b;
    return std::nullopt;
}

// Positions of every object header and every "endstream" in the file, in order: found in
// one pass each, so that the end of a stream is looked up instead of searched for.
struct Markers {
    std::vector<std::size_t> headers;
    std::vector<std::size_t> endstreams;
};

// Both lists come out ascending, since each pass moves forward and a header's backward walk stops
// at the letters of the previous "obj"; the binary searches in StreamEnd rely on this order.
Markers FindMarkers(std::string_view text) {
    Markers m;
    for (std::size_t at = 0; (at = text.find("obj", at)) != std::string_view::npos; at += 3)
        if (auto b = HeaderStart(text, at))
            m.headers.push_back(*b);
    for (std::size_t at = 0; (at = text.find("endstream", at)) != std::string_view::npos; at += 9)
        m.endstreams.push_back(at);
    return m;
}

// Where an object lives: for type 1, offset and gen give its header in the file; for type 2,
// objStm is the number of the object stream holding it and index is its position there, both taken
// from a cross-reference stream row.
struct XRefEntry {
    int type = 1; // 1: at an offset; 2: inside an object stream
    std::int64_t offset = 0;
    std::int32_t gen = 0;
    std::int32_t objStm = 0;
    std::int32_t index = 0;
};

// Reinterprets the bytes without copying, so the view is valid only while the caller's buffer is.
std::string_view AsText(std::span<const std::uint8_t> d) {
    return {reinterpret_cast<const char*>(d.data()), d.size()};
}

// Holds all state of one load; Run is its only entry point and calls the private steps in a fixed
// order, each reading the maps the earlier steps filled.
class Loader {
public:
    // maxObjects_ starts from the objects the store already holds, so only objects created by this
    // load are limited.
    Loader(std::span<const std::uint8_t> data, TPDFDocument& doc, const TPDFLoadOptions& options)
        : data_(data), text_(AsText(data)), doc_(doc), opt_(options), store_(*doc.FStructure),
          decodeLeft_(kDecodedPerInputByte * data.size() + kAllowance),
          readsLeft_(kReadsPerByte * data.size() + kAllowance),
          maxObjects_(store_.ObjectCount() + kObjectsPerInputByte * data.size() +
                      kObjectsAllowance) {}

    TPDFLoadStatus Run();

private:
    bool ReadHeader();
    bool ReadXRefChain();
    bool ReadXRefSection(std::int64_t offset, std::vector<std::int64_t>& next);
    bool ReadXRefTable(TPDFParser& p, std::vector<std::int64_t>& next);
    bool ReadXRefStream(TPDFParser& p, std::vector<std::int64_t>& next);
    void NoteTrailer(TPDFDictionary* dict, std::vector<std::int64_t>& next);
    void AddEntry(std::int64_t num, const XRefEntry& e);
    TPDFObject* ParseAt(std::int64_t offset, std::int32_t num);
    std::optional<std::int64_t> ResolveLength(std::int32_t num, int depth);
    void LoadDirectObjects();
    void ScanForObjects();
    void ExpandObjectStreams();
    TPDFLoadStatus Decrypt();
    bool BuildDocument();
    TPDFObject* Resolved(TPDFObject* obj);
    const Markers& FileMarkers();
    std::optional<std::size_t> StreamEnd(std::size_t start);
    TPDFParser FileParser();
    void ChargeParser(TPDFParser& p);
    bool Decode(const TPDFStream& stream, std::string& out);

    std::span<const std::uint8_t> data_;
    std::string_view text_;
    TPDFDocument& doc_;
    const TPDFLoadOptions& opt_;
    TPDFStructure& store_;
    // Object number to location; the first entry recorded for a number is kept.
    std::map<std::int32_t, XRefEntry> xref_;
    // The first trailer met, which belongs to the newest section; ScanForObjects may replace it.
    TPDFDictionary* trailer_ = nullptr;
    // Object number to its parsed object, whether it came from an offset, the scan or an object
    // stream.
    std::map<std::int32_t, TPDFObject*> loaded_;
    // Generation numbers recorded with parsed objects; members of object streams get 0.
    std::map<std::int32_t, std::int32_t> gens_;
    std::set<std::int32_t> hidden_; // cross-reference and object streams: not listed
    // File offset to what was parsed there, null when parsing failed, so each offset is parsed at
    // most once even when several entries point to it.
    std::map<std::int64_t, TPDFObject*> parsedAt_;
    // Resolved Length values per object number; failures are cached as nullopt too.
    std::map<std::int32_t, std::optional<std::int64_t>> lengths_;
    // Set once ScanForObjects has run; it makes ExpandObjectStreams take every object stream it
    // finds and keeps Run from scanning a second time.
    bool scanned_ = false;
    std::optional<Markers> markers_;
    // Remaining decode and read budgets and the cap on store size; ChargeParser and Decode check
    // each before lowering it.
    std::uint64_t decodeLeft_;
    std::uint64_t readsLeft_;
    std::uint64_t maxObjects_;
};

// Both marker passes run once per load, on the first stream-end lookup or scan, and are shared by
// every later parser.
const Markers& Loader::FileMarkers() {
    if (!markers_)
        markers_ = FindMarkers(text_);
    return *markers_;
}

// The first "endstream" after the data starts, unless another object begins before it.
std::optional<std::size_t> Loader::StreamEnd(std::size_t start) {
    const Markers& m = FileMarkers();
    // With endstreams at 500 and 900 and headers at 0 and 600, data starting at 100 ends at 500,
    // while data starting at 550 gets nullopt because the header at 600 comes before the endstream
    // at 900.
    auto marker = std::lower_bound(m.endstreams.begin(), m.endstreams.end(), start);
    if (marker == m.endstreams.end())
        return std::nullopt;
    auto next = std::upper_bound(m.headers.begin(), m.headers.end(), start);
    if (next != m.headers.end() && *next < *marker)
        return std::nullopt;
    return *marker;
}

// Each file parser made here finds stream ends through the precomputed markers and gets its object
// allowance from a first ChargeParser call, which charges nothing since no bytes have been read
// yet.
TPDFParser Loader::FileParser() {
    TPDFParser p(store_, data_);
    p.FindStreamEnd = [this](std::size_t start) { return StreamEnd(start); };
    ChargeParser(p);
    return p;
}

// Charges what the parser read since the last call and the objects it made, and gives it
// the objects still allowed for its next parse.
void Loader::ChargeParser(TPDFParser& p) {
    // The comparison comes before the subtraction so the unsigned budget cannot wrap; a parser
    // that reports LimitReached, or a store past maxObjects_, also ends the load.
    if (p.BytesRead > readsLeft_ || p.LimitReached || store_.ObjectCount() > maxObjects_)
        throw LoadLimitExceeded();
    readsLeft_ -= p.BytesRead;
    p.BytesRead = 0;
    // The check above has already thrown if ObjectCount exceeded maxObjects_, so this difference
    // does not underflow.
    p.MaxObjects = static_cast<std::size_t>(maxObjects_ - store_.ObjectCount());
}

// Decodes under the smaller of the per-stream cap and the remaining decode budget. Each decoded
// byte is taken from the decode budget and adds kReadsPerByte to the read budget, since parsers
// will go over it.
bool Loader::Decode(const TPDFStream& stream, std::string& out) {
    std::size_t cap =
        static_cast<std::size_t>(std::min<std::uint64_t>(opt_.MaxStreamSize, decodeLeft_));
    bool ok = stream.TryGetDecodedStream(out, cap);
    // A filter stops short of its limit by less than its last piece of output.
    constexpr std::size_t kLastPiece = std::size_t(1) << 16;
    // A failed decode is blamed on the budget only when the budget was the tighter cap and the
    // output got within kLastPiece of it. With decodeLeft_ at 100,000 and a far larger
    // MaxStreamSize, failing at 40,000 bytes throws (40,000 + 65,536 ≥ 100,000), while failing at
    // 30,000 returns false.
    if (out.size() > decodeLeft_ ||
        (!ok && cap < opt_.MaxStreamSize && out.size() + kLastPiece >= cap))
        throw LoadLimitExceeded();
    decodeLeft_ -= out.size();
    readsLeft_ += kReadsPerByte * out.size();
    return ok;
}

bool Loader::ReadHeader() {
    // Only the first 1024 bytes are searched for the marker. A version is kept only in the form
    // digit-dot-digit with a leading 1 to 9, such as "1.7"; any other text leaves FVersion as it
    // was and the load goes on.
    std::size_t at = text_.substr(0, 1024).find("%PDF-");
    if (at == std::string_view::npos)
        return false;
    std::string_view v = text_.substr(at + 5, 3);
    if (v.size() == 3 && v[0] >= '1' && v[0] <= '9' && v[1] == '.' && v[2] >= '0' && v[2] <= '9')
        doc_.FVersion = std::string(v);
    return true;
}

void Loader::AddEntry(std::int64_t num, const XRefEntry& e) {
    // Object 0 and numbers above MaxObjectNumber are dropped; emplace leaves an existing entry
    // untouched.
    if (num <= 0 || num > opt_.MaxObjectNumber)
        return;
    xref_.emplace(static_cast<std::int32_t>(num), e); // the newest section was read first
}

// Only the first dictionary becomes trailer_. XRefStm is pushed before Prev, and ReadXRefChain
// puts both at the front of its queue in that order, so the stream named by XRefStm is read, and
// its entries win, before the older Prev section.
void Loader::NoteTrailer(TPDFDictionary* dict, std::vector<std::int64_t>& next) {
    if (!trailer_)
        trailer_ = dict;
    if (auto stm = WholeNumber(dict->FindValueByKeyName("XRefStm")))
        next.push_back(*stm);
    if (auto prev = WholeNumber(dict->FindValueByKeyName("Prev")))
        next.push_back(*prev);
}

bool Loader::ReadXRefChain() {
    // The last startxref in the file is the one taken.
    std::size_t at = text_.rfind("startxref");
    if (at == std::string_view::npos)
        return false;
    TPDFParser p(store_, data_);
    p.Seek(at + 9);
    std::int64_t start = 0;
    if (!p.ReadInteger(start))
        return false;
    std::vector<std::int64_t> pending{start};
    std::set<std::int64_t> seen;
    int sections = 0;
    // pending works as a stack: a section's follow-ups go to the front, so for a trailer with
    // XRefStm B and Prev C the order is B, anything B points to, then C. seen stops loops such as
    // a Prev pointing back at its own section.
    while (!pending.empty() && sections < kMaxXRefSections) {
        std::int64_t offset = pending.front();
        pending.erase(pending.begin());
        if (!seen.insert(offset).second)
            continue;
        std::vector<std::int64_t> next;
        if (!ReadXRefSection(offset, next))
            return sections > 0; // a broken older section: keep what the newer ones said
        ++sections;
        pending.insert(pending.begin(), next.begin(), next.end());
    }
    // Reached when the queue empties or the section cap is hit; success needs some section to have
    // supplied a trailer.
    return trailer_ != nullptr;
}

bool Loader::ReadXRefSection(std::int64_t offset, std::vector<std::int64_t>& next) {
    // Offsets come from the file, so one outside the data fails the section.
    if (offset < 0 || static_cast<std::uint64_t>(offset) >= data_.size())
        return false;
    TPDFParser p = FileParser();
    p.Seek(static_cast<std::size_t>(offset));
    // Anything not starting with the xref keyword is tried as a cross-reference stream at that
    // offset.
    bool ok = p.ReadKeyword("xref") ? ReadXRefTable(p, next) : ReadXRefStream(p, next);
    ChargeParser(p);
    return ok;
}

// Reads subsections of "first count" followed by count rows of "offset gen n|f" until the trailer
// keyword; a malformed token anywhere fails the whole section. Free rows are read but not listed,
// and in-use rows with offset 0 or a generation outside 0 to 65535 are skipped. For "3 2" the two
// rows give objects 3 and 4.
bool Loader::ReadXRefTable(TPDFParser& p, std::vector<std::int64_t>& next) {
    for (;;) {
        if (p.ReadKeyword("trailer")) {
            auto* dict = dynamic_cast<TPDFDictionary*>(p.ParseObject());
            if (!dict)
                return false;
            NoteTrailer(dict, next);
            return true;
        }
        std::int64_t first = 0, count = 0;
        if (!p.ReadInteger(first) || !p.ReadInteger(count) || first < 0 || count < 0)
            return false;
        for (std::int64_t i = 0; i < count; ++i) {
            std::int64_t offset = 0, gen = 0;
            if (!p.ReadInteger(offset) || !p.ReadInteger(gen))
                return false;
            p.SkipWhite();
            std::string_view kind = p.ReadRegularToken();
            if (kind != "n" && kind != "f")
                return false;
            if (kind == "n" && offset > 0 && gen >= 0 && gen <= 65535)
                AddEntry(first + i, {1, offset, static_cast<std::int32_t>(gen), 0, 0});
        }
    }
}

// The object at the offset must be a stream with Type XRef, and it is hidden from the object list.
// W gives three field widths of 0 to 8 bytes; each row is read as three big-endian numbers, a
// zero-width field taking its default of 1 for the type and 0 otherwise. With W [1 2 1], the row
// 01 00 F0 00 is type 1, offset 240, generation 0. Type 2 rows give the object stream number and
// index; other types are ignored.
bool Loader::ReadXRefStream(TPDFParser& p, std::vector<std::int64_t>& next) {
    auto ind = p.ParseIndirectObject();
    auto* stream = ind ? dynamic_cast<TPDFStream*>(ind->Obj) : nullptr;
    if (!stream || stream->FDictionary->DictType() != "XRef")
        return false;
    hidden_.insert(ind->ObjNum);
    TPDFDictionary& dict = *stream->FDictionary;
    auto* w = dict.Find<TPDFArray>("W");
    if (!w || w->GetCount() < 3)
        return false;
    std::int64_t widths[3];
    for (std::size_t i = 0; i < 3; ++i) {
        auto n = WholeNumber(w->ItemFollowed(i));
        if (!n || *n < 0 || *n > 8)
            return false;
        widths[i] = *n;
    }
    std::size_t rowSize = static_cast<std::size_t>(widths[0] + widths[1] + widths[2]);
    std::string rows;
    if (rowSize == 0 || !Decode(*stream, rows))
        return false;
    std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
    // Index holds start/count pairs, an unpaired last element being ignored; without Index there
    // is one range from 0 running Size entries.
    if (auto* index = dict.Find<TPDFArray>("Index")) {
        for (std::size_t i = 0; i + 1 < index->GetCount(); i += 2) {
            auto a = WholeNumber(index->ItemFollowed(i));
            auto b = WholeNumber(index->ItemFollowed(i + 1));
            if (!a || !b || *a < 0 || *b < 0 || *a > opt_.MaxObjectNumber)
                return false;
            ranges.emplace_back(*a, *b);
        }
    } else {
        ranges.emplace_back(0, dict.IntValue("Size", 0));
    }
    std::size_t pos = 0;
    auto field = [&](int k, std::int64_t def) {
        if (widths[k] == 0)
            return def;
        std::int64_t v = 0;
        for (std::int64_t b = 0; b < widths[k]; ++b)
            v = (v << 8) | static_cast<std::uint8_t>(rows[pos++]);
        return v;
    };
    for (auto [first, count] : ranges) {
        // Rows stop at the end of the decoded data even when the ranges ask for more, so field
        // never reads past rows.
        for (std::int64_t i = 0; i < count && pos + rowSize <= rows.size(); ++i) {
            std::int64_t type = field(0, 1), f2 = field(1, 0), f3 = field(2, 0);
            if (type == 1 && f2 > 0 && f3 >= 0 && f3 <= 65535)
                AddEntry(first + i, {1, f2, static_cast<std::int32_t>(f3), 0, 0});
            else if (type == 2 && f2 > 0 && f2 <= opt_.MaxObjectNumber && f3 >= 0 && f3 < (1 << 30))
                AddEntry(first + i,
                         {2, 0, 0, static_cast<std::int32_t>(f2), static_cast<std::int32_t>(f3)});
        }
    }
    // The stream's dictionary plays the trailer's part, its Prev leading to older sections.
    NoteTrailer(&dict, next);
    return true;
}

// The value of an indirect Length, read without building the object into the store.
std::optional<std::int64_t> Loader::ResolveLength(std::int32_t num, int depth) {
    // Only depth 0 reads the file; any other depth, and any failure, caches nullopt. The "N G obj
    // value" read goes into a scratch structure so it adds nothing to the store, and it counts
    // only for a type-1 entry whose header names the same number and holds a non-negative integer.
    auto cached = lengths_.find(num);
    if (cached != lengths_.end())
        return cached->second;
    std::optional<std::int64_t> result;
    auto it = xref_.find(num);
    if (depth == 0 && it != xref_.end() && it->second.type == 1 && it->second.offset >= 0 &&
        static_cast<std::uint64_t>(it->second.offset) < data_.size()) {
        TPDFStructure scratch;
        TPDFParser p(scratch, data_);
        p.Seek(static_cast<std::size_t>(it->second.offset));
        std::int64_t n = 0, g = 0, value = 0;
        if (p.ReadInteger(n) && n == num && p.ReadInteger(g) && p.ReadKeyword("obj") &&
            p.ReadInteger(value) && value >= 0)
            result = value;
        ChargeParser(p);
    }
    lengths_[num] = result;
    return result;
}

// Parses the indirect object at an offset once and caches it. A cached or new object is returned
// only when its own number matches num: if entries 5 and 7 both point at offset 1000 holding "5 0
// obj", 5 gets the object and 7 gets nullptr. Indirect Length values are read through
// ResolveLength.
TPDFObject* Loader::ParseAt(std::int64_t offset, std::int32_t num) {
    if (offset < 0 || static_cast<std::uint64_t>(offset) >= data_.size())
        return nullptr;
    auto done = parsedAt_.find(offset);
    if (done != parsedAt_.end())
        return done->second && done->second->FIndObjNum == num ? done->second : nullptr;
    TPDFParser p = FileParser();
    p.ResolveLength = [this](std::int32_t n, std::int32_t) { return ResolveLength(n, 0); };
    p.Seek(static_cast<std::size_t>(offset));
    auto ind = p.ParseIndirectObject();
    ChargeParser(p);
    TPDFObject* obj = nullptr;
    if (ind) {
        obj = ind->Obj;
        obj->FIndObjNum = ind->ObjNum; // remembered for the check above; Own() comes later
        // The generation is stored under the number found in the file, which may differ from num.
        gens_[ind->ObjNum] = ind->GenNum;
    }
    parsedAt_[offset] = obj;
    return obj && ind->ObjNum == num ? obj : nullptr;
}

// Parses each type-1 entry in ascending object number; members of object streams wait for
// ExpandObjectStreams. XRef and ObjStm streams are loaded but hidden from the list.
void Loader::LoadDirectObjects() {
    for (auto& [num, e] : xref_) {
        if (e.type != 1)
            continue;
        if (TPDFObject* obj = ParseAt(e.offset, num)) {
            loaded_[num] = obj;
            if (auto* s = dynamic_cast<TPDFStream*>(obj)) {
                std::string type = s->FDictionary->DictType();
                if (type == "XRef" || type == "ObjStm")
                    hidden_.insert(num);
            }
        }
    }
}

// Rebuilds the object list from every "N G obj" in the file; later definitions win. Each
// object is read no further than the next header (stream data by its Length aside), so the
// scan stays linear however the file is broken.
void Loader::ScanForObjects() {
    // Everything the chain produced except xref_ and gens_ is discarded; xref_ stays, but once
    // scanned_ is set it no longer limits which object-stream members are taken.
    scanned_ = true;
    loaded_.clear();
    hidden_.clear();
    trailer_ = nullptr;
    const std::vector<std::size_t>& headers = FileMarkers().headers;
    TPDFParser p = FileParser();
    // No indirect Length is followed during the scan: the hook answers nullopt for every number.
    p.ResolveLength = [](std::int32_t, std::int32_t) { return std::optional<std::int64_t>(); };
    std::size_t resume = 0;
    for (std::size_t k = 0; k < headers.size(); ++k) {
        if (headers[k] < resume)
            continue; // inside the data of the stream read before
        // Limiting the parser to the next header keeps a broken object from reading into the ones
        // after it.
        p.LimitTo(k + 1 < headers.size() ? headers[k + 1] : data_.size());
        p.Seek(headers[k]);
        auto ind = p.ParseIndirectObject();
        ChargeParser(p);
        if (!ind || ind->ObjNum > opt_.MaxObjectNumber)
            continue;
        // Plain assignment, so a later definition of the same number replaces an earlier one.
        loaded_[ind->ObjNum] = ind->Obj;
        gens_[ind->ObjNum] = ind->GenNum;
        auto* stream = dynamic_cast<TPDFStream*>(ind->Obj);
        std::string type = stream ? stream->FDictionary->DictType() : std::string();
        if (type == "XRef" || type == "ObjStm")
            hidden_.insert(ind->ObjNum);
        // The last XRef stream in the file supplies the trailer, unless the trailer keyword below
        // yields one.
        if (type == "XRef")
            trailer_ = stream->FDictionary;
        resume = p.Pos();
    }
    // The limit is lifted so the dictionary after the last "trailer" keyword can be read up to the
    // end of the file; when it parses, it overrides any XRef stream dictionary.
    p.LimitTo(data_.size());
    std::size_t t = text_.rfind("trailer");
    if (t != std::string_view::npos) {
        p.Seek(t + 7);
        if (auto* dict = dynamic_cast<TPDFDictionary*>(p.ParseObject()))
            trailer_ = dict;
        ChargeParser(p);
    }
}

// Objects kept in object streams: filled in where no direct definition exists.
void Loader::ExpandObjectStreams() {
    // Stream numbers come from type-2 entries and, after a scan, from every loaded ObjStm; the set
    // visits them in ascending order, so after a scan the lowest-numbered stream defining an
    // object wins.
    std::set<std::int32_t> streams;
    for (auto& [num, e] : xref_)
        if (e.type == 2)
            streams.insert(e.objStm);
    if (scanned_)
        for (auto& [num, obj] : loaded_)
            if (auto* s = dynamic_cast<TPDFStream*>(obj);
                s && s->FDictionary->DictType() == "ObjStm")
                streams.insert(num);
    for (std::int32_t stmNum : streams) {
        auto found = loaded_.find(stmNum);
        auto* stm = found == loaded_.end() ? nullptr : dynamic_cast<TPDFStream*>(found->second);
        if (!stm)
            continue;
        std::string data;
        if (!Decode(*stm, data))
            continue;
        std::int64_t n = stm->FDictionary->IntValue("N", 0);
        std::int64_t first = stm->FDictionary->IntValue("First", -1);
        // N and First must fit the decoded data, and N is capped at half its size, so 100 decoded
        // bytes allow at most 50 objects.
        if (n <= 0 || first < 0 || static_cast<std::uint64_t>(first) > data.size() ||
            static_cast<std::uint64_t>(n) > data.size() / 2)
            continue;
        std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(data.data()),
                                            data.size());
        // The header parser sees only the bytes before First, the "number offset" pairs; the body
        // parser sees all the data, since offsets count from First.
        TPDFParser header(store_, bytes.first(static_cast<std::size_t>(first)));
        TPDFParser body(store_, bytes);
        // Streams cannot sit inside an object stream: none is looked for.
        body.FindStreamEnd = [](std::size_t) { return std::optional<std::size_t>(); };
        ChargeParser(body);
        for (std::int64_t k = 0; k < n; ++k) {
            std::int64_t num = 0, off = 0;
            if (!header.ReadInteger(num) || !header.ReadInteger(off))
                break;
            // Objects already loaded, directly or from an earlier stream, are kept.
            if (num <= 0 || num > opt_.MaxObjectNumber || off < 0 ||
                loaded_.count(static_cast<std::int32_t>(num)))
                continue;
            auto e = xref_.find(static_cast<std::int32_t>(num));
            // Without a scan, a member is taken only when the cross-reference data places it in
            // this very stream.
            if (!scanned_ &&
                (e == xref_.end() || e->second.type != 2 || e->second.objStm != stmNum))
                continue;
            if (static_cast<std::uint64_t>(first + off) >= data.size())
                continue;
            body.Seek(static_cast<std::size_t>(first + off));
            TPDFObject* obj = body.ParseObject();
            ChargeParser(body);
            if (obj) {
                loaded_[static_cast<std::int32_t>(num)] = obj;
                // Members of object streams always get generation 0.
                gens_[static_cast<std::int32_t>(num)] = 0;
            }
        }
    }
}

// Follows one reference through loaded_ only, ignoring the generation; anything not a reference is
// returned as it is, and a reference to an object not loaded gives nullptr.
TPDFObject* Loader::Resolved(TPDFObject* obj) {
    if (auto* ref = dynamic_cast<TPDFIndRef*>(obj)) {
        auto it = loaded_.find(ref->ObjNum);
        return it == loaded_.end() ? nullptr : it->second;
    }
    return obj;
}

// Decrypts the objects read so far (object streams included, before they are expanded).
TPDFLoadStatus Loader::Decrypt() {
    if (!trailer_ || !trailer_->FindValueByKeyName("Encrypt"))
        return TPDFLoadStatus::lsOk;
    if (!opt_.OpenEncrypted)
        return TPDFLoadStatus::lsDamaged;
    // The handler finds the encryption dictionary through the document.
    for (auto& [num, obj] : loaded_)
        if (!doc_.FindObj(num)) {
            // Every loaded object, hidden ones included, is put in the document if absent, with
            // its generation; BuildDocument later clears this list.
            doc_.AppendIndirectObject(obj, num, gens_[num]);
        }
    doc_.RebuildIndex();
    // Set here for the handler; BuildDocument replaces it with a rebuilt trailer.
    doc_.FTrailer = trailer_;
    if (const TPDFLoadStatus opened = opt_.OpenEncrypted(doc_, opt_.Password);
        opened != TPDFLoadStatus::lsOk)
        return opened;
    // A callback that returns lsOk without installing a handler leaves every object as read.
    if (!doc_.FEncryption.Handler)
        return TPDFLoadStatus::lsOk;
    // The encryption dictionary and XRef streams are skipped; every other object in the list,
    // object streams included, is decrypted once and marked.
    for (auto& ind : doc_.FIndObjList) {
        if (ind->FObjNum == doc_.FEncryption.DictionaryObjNum)
            continue;
        auto* s = dynamic_cast<TPDFStream*>(ind->FObj);
        if (s && s->FDictionary->DictType() == "XRef")
            continue;
        doc_.FEncryption.Handler->DecryptObject(*ind);
        ind->FDecrypted = true;
    }
    return TPDFLoadStatus::lsOk;
}

bool Loader::BuildDocument() {
    // Listed in object-number order; cross-reference and object streams are left out.
    doc_.FIndObjList.clear();
    // Clearing drops the list Decrypt built, which held hidden streams as well.
    for (auto& [num, obj] : loaded_)
        if (!hidden_.count(num))
            doc_.AppendIndirectObject(obj, num, gens_[num]);
    doc_.RebuildIndex();
    // Size is one more than MaxObjNum returns: with 41 returned, Size is 42.
    doc_.FMaxObjNum = doc_.MaxObjNum() + 1;
    TPDFDictionary* trailer = store_.NewDictionary();
    trailer->Add("Size", store_.NewNumeric(doc_.FMaxObjNum));
    // Only these four keys carry over, as the same objects; Prev, XRefStm and the cross-reference
    // stream's own entries do not.
    for (const char* key : {"Root", "Info", "ID", "Encrypt"})
        if (TPDFObject* v = trailer_->FindValueByKeyName(key))
            trailer->Add(key, v);
    doc_.FTrailer = trailer;
    TPDFDictionary* catalog = doc_.Catalog();
    auto* pages = catalog ? catalog->Find<TPDFDictionary>("Pages") : nullptr;
    // Without a Pages dictionary in the catalog the load fails as damaged.
    if (!pages)
        return false;
    if (auto* version = catalog->Find<TPDFName>("Version"))
        doc_.SetMinimumVersion(version->FValue);
    doc_.FPageTree = std::make_unique<TPDFPageTree>(doc_, pages);
    doc_.PageTree().SelectPage(1);
    return true;
}

TPDFLoadStatus Loader::Run() {
    if (!ReadHeader())
        return TPDFLoadStatus::lsDamaged;
    bool chain = ReadXRefChain();
    if (chain)
        LoadDirectObjects();
    // The catalog named by trailer_'s Root, resolved through loaded_ only.
    auto root = [&] {
        auto* catalog =
            trailer_ ? dynamic_cast<TPDFDictionary*>(Resolved(trailer_->FindValueByKeyName("Root")))
                     : nullptr;
        return catalog;
    };
    // Broken cross-reference data: the objects are found by scanning the file instead.
    bool encrypted = trailer_ && trailer_->FindValueByKeyName("Encrypt");
    // Scans when the chain failed, or when an unencrypted file gave no catalog and no
    // cross-reference entries at all.
    if (!chain || (!encrypted && !root() && xref_.empty()))
        ScanForObjects();
    if (!trailer_)
        return TPDFLoadStatus::lsDamaged;
    // Read again, since the scan may have replaced trailer_.
    encrypted = trailer_->FindValueByKeyName("Encrypt") != nullptr;
    if (encrypted) {
        if (!opt_.OpenEncrypted)
            return TPDFLoadStatus::lsDamaged;
        if (const TPDFLoadStatus opened = Decrypt(); opened != TPDFLoadStatus::lsOk)
            return opened;
    }
    // Runs after Decrypt, so object streams are decoded from decrypted data.
    ExpandObjectStreams();
    // An unencrypted file still without a catalog gets one scan, then a second expansion that,
    // with scanned_ set, takes members from every object stream found.
    if (!encrypted && !root() && !scanned_) {
        ScanForObjects();
        ExpandObjectStreams();
        if (!trailer_)
            return TPDFLoadStatus::lsDamaged;
    }
    return BuildDocument() ? TPDFLoadStatus::lsOk : TPDFLoadStatus::lsDamaged;
}

} // namespace

TPDFLoadStatus LoadPDFDocument(std::span<const std::uint8_t> bytes, TPDFDocument& doc,
                               const TPDFLoadOptions& options) {
    // Any std::exception, LoadLimitExceeded and std::bad_alloc included, becomes lsDamaged;
    // objects Decrypt appended before the throw stay in the document.
    try {
        Loader loader(bytes, doc, options);
        return loader.Run();
    } catch (const std::exception&) {
        return TPDFLoadStatus::lsDamaged;
    }
}

} // namespace zembrask::pdf

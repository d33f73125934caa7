/*
 * Parses PDF object syntax from a byte span into objects of TPDFStructure. Objects are created
 * through Make and kept in pending_ until ParseObject has a complete object; then Commit hands
 * them all to the store, and otherwise Discard drops them, so a failed parse leaves nothing in the
 * store. Parsing recurses through arrays and dictionaries up to kMaxDepth and stops when
 * MaxObjects objects are pending; BytesRead counts bytes consumed by white space, tokens, strings
 * and stream data. A dictionary followed by "stream" becomes a stream whose data is read from the
 * full span, by its Length when that lands on endstream and by a search for the marker otherwise.
 */
#include "pdfengine/pdf_parser.h"

#include "pdfengine/pdf_common_names.h"
#include "pdfengine/pdf_lexical.h"

#include <charconv>
#include <limits>
#include <unordered_map>

namespace zembrask::pdf {

namespace {

bool LooksNumeric(std::string_view t) {
    if (t.empty())
        return false;
    bool digit = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        char c = t[i];
        if (c >= '0' && c <= '9')
            digit = true;
        else if (!(c == '.' || ((c == '+' || c == '-') && i == 0)))
            return false;
    }
    return digit;
}

// The sign is taken off first because from_chars refuses a leading '+'. Overflow or a token not
// read to its end gives nothing.
std::optional<double> ToDouble(std::string_view t) {
    bool negative = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    double v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::fixed);
    if (r.ec == std::errc::result_out_of_range)
        return std::nullopt;
    if (r.ec != std::errc() || r.ptr != t.data() + t.size()) {
        // "5." and ".5" are valid PDF numbers that some from_chars builds refuse
        std::string fixed(t);
        if (!fixed.empty() && fixed.back() == '.')
            fixed.push_back('0');
        if (!fixed.empty() && fixed.front() == '.')
            fixed.insert(0, "0");
        r = std::from_chars(fixed.data(), fixed.data() + fixed.size(), v, std::chars_format::fixed);
        if (r.ec != std::errc() || r.ptr != fixed.data() + fixed.size())
            return std::nullopt;
    }
    return negative ? -v : v;
}

// Plain digits only, at most 10 of them and within int32; zero is accepted only when allowZero is
// set, which ParseNumberOrRef uses for the generation number and not for the object number.
bool IsObjNumber(std::string_view t, std::int32_t& out, bool allowZero) {
    if (t.empty() || t.size() > 10)
        return false;
    std::int64_t v = 0;
    for (char c : t) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    if (v > std::numeric_limits<std::int32_t>::max() || (!allowZero && v == 0))
        return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

} // namespace

// full_ keeps the whole span so that stream data can be read beyond the window data_.
TPDFParser::TPDFParser(TPDFStructure& store, std::span<const std::uint8_t> data)
    : store_(store), full_(data), data_(data) {}

// pending_ owns each object until Commit or Discard; the raw pointer returned names the same heap
// object while ownership moves.
template <class T, class... Args>
T* TPDFParser::Make(Args&&... args) {
    auto obj = std::make_unique<T>(&store_, std::forward<Args>(args)...);
    T* raw = obj.get();
    pending_.push_back(std::move(obj));
    return raw;
}

void TPDFParser::Commit() {
    for (auto& obj : pending_)
        store_.Adopt(std::move(obj));
    pending_.clear();
}

// Objects built by a failed parse are freed here, so no pointer to them may be kept.
void TPDFParser::Discard() {
    pending_.clear();
}

void TPDFParser::SkipWhite() {
    const std::size_t start = pos_;
    SkipWhiteAndComments();
    BytesRead += pos_ - start;
}

// A comment runs up to the next CR or LF, which the loop then skips as white space.
void TPDFParser::SkipWhiteAndComments() {
    while (pos_ < data_.size()) {
        std::uint8_t c = data_[pos_];
        if (IsPdfWhite(c)) {
            ++pos_;
        } else if (c == '%') {
            while (pos_ < data_.size() && data_[pos_] != '\n' && data_[pos_] != '\r')
                ++pos_;
        } else {
            break;
        }
    }
}

// Gives an empty token when positioned on a delimiter or at the end of the data.
std::string_view TPDFParser::ReadRegularToken() {
    std::size_t start = pos_;
    while (pos_ < data_.size() && !IsPdfWhite(data_[pos_]) && !IsPdfDelimiter(data_[pos_]))
        ++pos_;
    BytesRead += pos_ - start;
    return {reinterpret_cast<const char*>(data_.data()) + start, pos_ - start};
}

// The position is put back when the next token differs, so callers can probe for keywords that may
// be absent.
bool TPDFParser::ReadKeyword(std::string_view keyword) {
    std::size_t save = pos_;
    SkipWhite();
    if (ReadRegularToken() == keyword)
        return true;
    pos_ = save;
    return false;
}

// At most 18 digits keeps v within int64. A token that is not a plain integer, such as "1.5",
// leaves the position where it was.
bool TPDFParser::ReadInteger(std::int64_t& value) {
    std::size_t save = pos_;
    SkipWhite();
    std::string_view t = ReadRegularToken();
    bool negative = false;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    if (t.empty() || t.size() > 18) {
        pos_ = save;
        return false;
    }
    std::int64_t v = 0;
    for (char c : t) {
        if (c < '0' || c > '9') {
            pos_ = save;
            return false;
        }
        v = v * 10 + (c - '0');
    }
    value = negative ? -v : v;
    return true;
}

TPDFObject* TPDFParser::ParseObject() {
    TPDFObject* obj = Parse(0);
    if (obj)
        Commit();
    else
        Discard();
    return obj;
}

// The header is "num gen obj" with num in 1..INT32_MAX and gen in 0..65535. The closing endobj is
// probed for but its absence does not reject the object.
std::optional<TPDFParser::IndirectObject> TPDFParser::ParseIndirectObject() {
    std::int64_t num = 0, gen = 0;
    if (!ReadInteger(num) || !ReadInteger(gen) || !ReadKeyword("obj"))
        return std::nullopt;
    if (num <= 0 || num > std::numeric_limits<std::int32_t>::max() || gen < 0 || gen > 65535)
        return std::nullopt;
    TPDFObject* obj = ParseObject();
    if (!obj)
        return std::nullopt;
    ReadKeyword("endobj");
    return IndirectObject{static_cast<std::int32_t>(num), static_cast<std::int32_t>(gen), obj};
}

// Returns nullptr when nesting is too deep, too many objects are pending (setting LimitReached),
// the data ends, or a delimiter that cannot start an object comes next, such as ']' or ')'.
TPDFObject* TPDFParser::Parse(int depth) {
    if (depth > kMaxDepth)
        return nullptr;
    if (pending_.size() >= MaxObjects) {
        LimitReached = true;
        return nullptr;
    }
    SkipWhite();
    if (pos_ >= data_.size())
        return nullptr;
    std::uint8_t c = data_[pos_];
    switch (c) {
    case '/':
        return ParseName();
    case '(':
        return ParseLiteralString();
    case '[':
        return ParseArray(depth);
    case '<':
        // "<<" starts a dictionary; any other '<' starts a hex string.
        if (pos_ + 1 < data_.size() && data_[pos_ + 1] == '<') {
            TPDFObject* dict = ParseDictionary(depth);
            if (!dict)
                return nullptr;
            // Probing for "stream" skips white space, so the position is put back to end a plain
            // dictionary right after ">>".
            std::size_t save = pos_;
            if (ReadKeyword("stream"))
                return ParseStreamBody(static_cast<TPDFDictionary*>(dict));
            pos_ = save;
            return dict;
        }
        return ParseHexString();
    default:
        break;
    }
    if (IsPdfDelimiter(c))
        return nullptr;
    std::string_view token = ReadRegularToken();
    if (token == "true")
        return Make<TPDFBoolean>(true);
    if (token == "false")
        return Make<TPDFBoolean>(false);
    if (token == "null")
        return Make<TPDFNull>();
    return ParseNumberOrRef(token);
}

// A positive integer may start a reference "n g R": the next two tokens are read and the position
// put back when they do not fit, e.g. "12 0 R" gives a reference, while "12 0 obj" or "12 5.0"
// give the number 12.
TPDFObject* TPDFParser::ParseNumberOrRef(std::string_view token) {
    if (!LooksNumeric(token))
        return nullptr;
    std::int32_t objNum = 0, genNum = 0;
    if (IsObjNumber(token, objNum, false)) {
        std::size_t save = pos_;
        SkipWhite();
        std::string_view second = ReadRegularToken();
        if (IsObjNumber(second, genNum, true)) {
            SkipWhite();
            if (ReadRegularToken() == "R")
                return Make<TPDFIndRef>(objNum, genNum);
        }
        pos_ = save;
    }
    auto value = ToDouble(token);
    if (!value)
        return nullptr;
    return Make<TPDFNumeric>(*value);
}

TPDFObject* TPDFParser::ParseName() {
    const std::size_t start = pos_;
    TPDFObject* name = ReadName();
    BytesRead += pos_ - start;
    return name;
}

// "#" and two hex digits stand for one byte, e.g. "/A#20B" reads "A B"; a '#' without them stays
// as it is. Names that CommonNameIndex knows come from the store instead of being made anew.
TPDFObject* TPDFParser::ReadName() {
    ++pos_; // '/'
    std::string value;
    while (pos_ < data_.size() && !IsPdfWhite(data_[pos_]) && !IsPdfDelimiter(data_[pos_])) {
        std::uint8_t c = data_[pos_];
        if (c == '#' && pos_ + 2 < data_.size() && HexDigitValue(data_[pos_ + 1]) >= 0 &&
            HexDigitValue(data_[pos_ + 2]) >= 0) {
            value.push_back(static_cast<char>(HexDigitValue(data_[pos_ + 1]) * 16 +
                                              HexDigitValue(data_[pos_ + 2])));
            pos_ += 3;
        } else {
            value.push_back(static_cast<char>(c));
            ++pos_;
        }
    }
    if (CommonNameIndex(value))
        return store_.NewCommonName(value);
    return Make<TPDFName>(std::move(value));
}

TPDFObject* TPDFParser::ParseLiteralString() {
    const std::size_t start = pos_;
    TPDFObject* result = ReadLiteralString();
    BytesRead += pos_ - start;
    return result;
}

// Balanced parentheses need no escape, and a bare CR or CR LF reads as LF. A backslash before a
// line end joins the lines; an octal escape takes up to three digits, e.g. "\101" gives 'A' and
// "\09" gives a zero byte followed by '9'.
TPDFObject* TPDFParser::ReadLiteralString() {
    ++pos_; // '('
    std::string value;
    int nesting = 1;
    while (pos_ < data_.size()) {
        std::uint8_t c = data_[pos_++];
        if (c == '(') {
            ++nesting;
        } else if (c == ')') {
            if (--nesting == 0)
                return Make<TPDFString>(std::move(value), TPDFStringMode::smLiteral);
        } else if (c == '\r') {
            if (pos_ < data_.size() && data_[pos_] == '\n')
                ++pos_;
            c = '\n';
        } else if (c == '\\') {
            // A backslash as the last byte leaves the string unterminated.
            if (pos_ >= data_.size())
                break;
            std::uint8_t e = data_[pos_++];
            switch (e) {
            case 'n':
                c = '\n';
                break;
            case 'r':
                c = '\r';
                break;
            case 't':
                c = '\t';
                break;
            case 'b':
                c = '\b';
                break;
            case 'f':
                c = '\f';
                break;
            case '\r':
                if (pos_ < data_.size() && data_[pos_] == '\n')
                    ++pos_;
                continue;
            case '\n':
                continue;
            default:
                if (e >= '0' && e <= '7') {
                    int v = e - '0';
                    for (int k = 0;
                         k < 2 && pos_ < data_.size() && data_[pos_] >= '0' && data_[pos_] <= '7';
                         ++k)
                        v = v * 8 + (data_[pos_++] - '0');
                    c = static_cast<std::uint8_t>(v & 0xFF);
                } else {
                    c = e; // \( \) \\ and unknown escapes stand for the character itself
                }
            }
        }
        value.push_back(static_cast<char>(c));
    }
    return nullptr; // unterminated
}

// DecodeHexRun reports how many bytes it read; they are counted even without the closing '>', but
// only a closed run moves the position.
TPDFObject* TPDFParser::ParseHexString() {
    ++pos_; // '<'
    std::string value;
    const std::span<const std::uint8_t> rest = data_.subspan(pos_);
    auto run = DecodeHexRun({reinterpret_cast<const char*>(rest.data()), rest.size()}, value);
    if (run)
        BytesRead += run->consumed;
    if (!run || !run->closed)
        return nullptr;
    pos_ += run->consumed;
    return Make<TPDFString>(std::move(value), TPDFStringMode::smHex);
}

// Any item that fails, or the end of the data before ']', fails the whole array.
TPDFObject* TPDFParser::ParseArray(int depth) {
    ++pos_; // '['
    auto* array = Make<TPDFArray>();
    for (;;) {
        SkipWhite();
        if (pos_ >= data_.size())
            return nullptr;
        if (data_[pos_] == ']') {
            ++pos_;
            return array;
        }
        TPDFObject* item = Parse(depth + 1);
        if (!item)
            return nullptr;
        array->Items.push_back(item);
    }
}

TPDFObject* TPDFParser::ParseDictionary(int depth) {
    constexpr std::size_t kIndexedKeys = 16;
    pos_ += 2; // "<<"
    auto* dict = Make<TPDFDictionary>();
    std::unordered_map<std::string_view, std::size_t> keys;
    for (;;) {
        SkipWhite();
        if (pos_ >= data_.size())
            return nullptr;
        if (data_[pos_] == '>') {
            if (pos_ + 1 < data_.size() && data_[pos_ + 1] == '>') {
                pos_ += 2;
                return dict;
            }
            return nullptr;
        }
        if (data_[pos_] != '/')
            return nullptr;
        auto* key = static_cast<TPDFName*>(ParseName());
        SkipWhite();
        // A key followed directly by '>' has no value: it is dropped, and the loop then finds ">>"
        // or fails on a single '>'.
        if (pos_ < data_.size() && data_[pos_] == '>')
            continue; // a key without a value is dropped
        TPDFObject* value = Parse(depth + 1);
        if (!value)
            return nullptr;
        key->FCommon = true;
        // A repeated key: the last one counts. Large dictionaries look keys up in an index,
        // so that one with many keys does not cost their square.
        if (dict->Entries.size() == kIndexedKeys)
            for (std::size_t i = 0; i < dict->Entries.size(); ++i)
                keys.emplace(dict->Entries[i].Key->FValue, i);
        // Up to kIndexedKeys entries a linear search finds a repeated key; when the 17th key
        // arrives, the index is built from the 16 stored ones and used from then on. E.g. a second
        // /Type sets at to the first /Type's slot and replaces its value.
        std::size_t at = dict->Entries.size();
        if (dict->Entries.size() < kIndexedKeys) {
            for (std::size_t i = 0; i < dict->Entries.size(); ++i)
                if (dict->Entries[i].Key->FValue == key->FValue)
                    at = i;
        } else {
            at = keys.try_emplace(key->FValue, at).first->second;
        }
        if (at < dict->Entries.size())
            dict->Entries[at].Value = value;
        else
            dict->Entries.push_back({key, value});
    }
}

// Length may be a number or a reference resolved through ResolveLength. A negative, NaN, missing
// or unresolved value, or one longer than the rest of the data, gives nothing so the caller scans
// for the marker; a fraction is cut, e.g. 10.7 reads as 10.
std::optional<std::size_t> TPDFParser::StreamLength(const TPDFDictionary& dict) {
    TPDFObject* length = dict.FindValueByKeyName("Length");
    double v = -1;
    if (auto* n = dynamic_cast<TPDFNumeric*>(length)) {
        v = n->FValue;
    } else if (auto* r = dynamic_cast<TPDFIndRef*>(length); r && ResolveLength) {
        auto resolved = ResolveLength(r->ObjNum, r->GenNum);
        if (resolved)
            v = static_cast<double>(*resolved);
    }
    if (!(v >= 0) || v > static_cast<double>(data_.size() - pos_))
        return std::nullopt;
    return static_cast<std::size_t>(v);
}

// data_ is widened to full_ only while the body is read, and the window is put back before
// returning.
TPDFObject* TPDFParser::ParseStreamBody(TPDFDictionary* dict) {
    // Stream data may run past the limit of the object's text: it is measured by its Length.
    const std::span<const std::uint8_t> window = data_;
    data_ = full_;
    TPDFObject* stream = ReadStreamBody(dict);
    data_ = window;
    return stream;
}

// FindStreamEnd, when set, replaces the plain search for the first "endstream" at or after start.
std::optional<std::size_t> TPDFParser::EndMarker(std::size_t start) const {
    if (FindStreamEnd)
        return FindStreamEnd(start);
    std::string_view all(reinterpret_cast<const char*>(data_.data()), data_.size());
    std::size_t marker = all.find("endstream", start);
    if (marker == std::string_view::npos)
        return std::nullopt;
    return marker;
}

TPDFObject* TPDFParser::ReadStreamBody(TPDFDictionary* dict) {
    // The keyword is followed by CR LF or LF (a lone CR is tolerated).
    if (pos_ < data_.size() && data_[pos_] == '\r')
        ++pos_;
    if (pos_ < data_.size() && data_[pos_] == '\n')
        ++pos_;
    std::size_t start = pos_;
    std::string_view all(reinterpret_cast<const char*>(data_.data()), data_.size());
    std::optional<std::size_t> length = StreamLength(*dict);
    std::size_t end = std::string_view::npos;
    // The Length is used only when the endstream keyword follows it, after optional white space.
    if (length) {
        Seek(start + *length);
        std::size_t save = pos_;
        if (ReadKeyword("endstream"))
            end = start + *length;
        else
            pos_ = save;
    }
    if (end == std::string_view::npos) {
        // The Length is missing or wrong: the data runs up to the end marker.
        std::optional<std::size_t> marker = EndMarker(start);
        // 9 is the length of "endstream"; the marker must lie after start and fit inside the data.
        if (!marker || *marker < start || *marker + 9 > data_.size())
            return nullptr;
        end = *marker;
        // The line end before endstream belongs to the marker: LF, CR or CR LF is trimmed, e.g.
        // "abc\r\nendstream" gives 3 bytes of data.
        if (end > start && all[end - 1] == '\n')
            --end;
        if (end > start && all[end - 1] == '\r')
            --end;
        pos_ = *marker + 9;
        // The measured size replaces the missing or wrong Length, so that the stream says
        // what it holds when it is written out again.
        dict->DeleteEntryByKeyName("Length");
        dict->Add("Length", Make<TPDFNumeric>(static_cast<double>(end - start)));
    }
    BytesRead += end - start;
    auto* stream = Make<TPDFStream>(dict);
    // The stream's data is a copy of the bytes from start up to end.
    stream->FStream.assign(all.substr(start, end - start));
    return stream;
}

} // namespace zembrask::pdf

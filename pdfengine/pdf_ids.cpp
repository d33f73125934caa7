/*
 * Turns local times into PDF date strings and into day numbers counted from 30 December 1899. It
 * hashes those numbers with nettle's MD5 to make document IDs and short name suffixes.
 * DaysFromCivil converts a calendar date to a day count, and two such counts are subtracted to get
 * the number.
 */
#include "pdfengine/pdf_ids.h"

#include "platform/random_bytes.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nettle/md5.h>

namespace zembrask::pdf {

namespace {

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
long DaysFromCivil(long y, unsigned m, unsigned d) {
    // Moves January and February to the previous year. Each year then runs from March, and a leap
    // day falls at its end.
    y -= m <= 2;
    // Years before 0 round down to the earlier era instead of toward zero.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // This is the day within the March-based year: 1 March gives 0 and 1 April gives 31.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468;
}

} // namespace

std::string PDFDateString(const platform::LocalTime& t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "D:%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    std::string out = buf;
    // An unknown zone is written as UTC.
    long offsetMinutes = t.zoneKnown ? t.utcOffsetSeconds / 60 : 0;
    if (offsetMinutes == 0)
        return out + "Z";
    long magnitude = std::labs(offsetMinutes);
    // For example, an offset of -330 minutes gives "-05'30'".
    std::snprintf(buf, sizeof buf, "%c%02ld'%02ld'", offsetMinutes > 0 ? '+' : '-', magnitude / 60,
                  magnitude % 60);
    return out + buf;
}

std::string PDFDateStringNow() {
    return PDFDateString(platform::LocalNow());
}

std::string DateTimeNumberText(const platform::LocalTime& t) {
    long days =
        DaysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day)) -
        DaysFromCivil(1899, 12, 30);
    double fraction =
        (t.hour * 3600.0 + t.minute * 60.0 + t.second + t.millisecond / 1000.0) / 86400.0;
    // Before that day the time moves the value further from zero. Day -1 at noon gives -1.5.
    double value = static_cast<double>(days) + (days >= 0 ? fraction : -fraction);
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    return std::string(buf, r.ptr);
}

std::string MD5Digest(std::string_view data) {
    md5_ctx ctx;
    md5_init(&ctx);
    md5_update(&ctx, data.size(), reinterpret_cast<const std::uint8_t*>(data.data()));
    std::array<std::uint8_t, MD5_DIGEST_SIZE> digest{};
    md5_digest(&ctx, digest.size(), digest.data());
    return std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
}

std::string NewDocumentID() {
    return MD5Digest(DateTimeNumberText(platform::LocalNow()));
}

std::string MakeUniqueSuffix() {
    std::array<std::uint8_t, 16> guid{};
    platform::FillRandomBytes(guid);
    // Sets the version and variant bits of a random GUID.
    guid[6] = static_cast<std::uint8_t>((guid[6] & 0x0F) | 0x40); // version 4, as a GUID is
    guid[8] = static_cast<std::uint8_t>((guid[8] & 0x3F) | 0x80);
    std::string data(reinterpret_cast<const char*>(guid.data()), guid.size());
    data += DateTimeNumberText(platform::LocalNow());
    std::string digest = MD5Digest(data);
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    // Only the first four digest bytes are used, giving eight hex digits.
    for (std::size_t i = 0; i < 4; ++i) {
        auto c = static_cast<unsigned char>(digest[i]);
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 15]);
    }
    return out;
}

} // namespace zembrask::pdf

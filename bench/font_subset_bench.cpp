// What a watermark in a subset font costs: finding the face, cutting the subset and reading
// its character map back, for a Latin font file and for a 16 MB Asian collection, and the
// table reader alone on the subset it gets.
#include "codecs/truetype_tables.h"
#include "pdfengine/orven_pdf.h"
#include "platform/font_service.h"
#include "platform/font_subsetter.h"

#include <benchmark/benchmark.h>

namespace {

void BM_AddSubsetFont(benchmark::State& state, const char16_t* face, const char16_t* text) {
    for (auto _ : state) {
        zembrask::pdf::TOrvenPDF api;
        benchmark::DoNotOptimize(api.AddTrueTypeSubsettedFont(face, text, 0));
    }
}
BENCHMARK_CAPTURE(BM_AddSubsetFont, latin, u"DejaVu Sans", u"CONFIDENTIAL draft 2026")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AddSubsetFont, asian, u"WenQuanYi Zen Hei", u"机密文件 社外秘 대외비")
    ->Unit(benchmark::kMillisecond);

void BM_FindFace(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(zembrask::platform::FontFace::Open({"DejaVu Sans"}));
}
BENCHMARK(BM_FindFace)->Unit(benchmark::kMillisecond);

void BM_ReadSubsetCmap(benchmark::State& state) {
    using namespace zembrask::platform;
    auto face = FontFace::Open({"DejaVu Sans"});
    std::vector<char32_t> chars;
    for (char32_t c = 0x20; c < 0x250; ++c)
        chars.push_back(c);
    auto subset = SubsetFont(face->FontData(), chars);
    for (auto _ : state)
        benchmark::DoNotOptimize(zembrask::codecs::ReadCmap(*subset, 3, 1));
}
BENCHMARK(BM_ReadSubsetCmap)->Unit(benchmark::kMicrosecond);

} // namespace

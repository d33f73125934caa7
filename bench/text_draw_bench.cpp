// Text drawing cost: a page of short lines in one style (the state lines are written once and
// the texts share text objects), measuring a long text, and a watermark per page over many
// pages with a TrueType font.
#include "pdfengine/orven_pdf.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

void BM_LinesOnOnePage(benchmark::State& state) {
    const std::u16string line = u"The quick brown fox jumps over the lazy dog 0123456789";
    for (auto _ : state) {
        zembrask::pdf::TOrvenPDF pdf;
        pdf.AddStandardFont(4);
        for (int i = 0; i < state.range(0); ++i)
            pdf.DrawText(72, 72 + i % 600, line);
        benchmark::DoNotOptimize(pdf.PageCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LinesOnOnePage)->Arg(100)->Arg(1000);

void BM_TextWidth(benchmark::State& state) {
    zembrask::pdf::TOrvenPDF pdf;
    pdf.AddTrueTypeFont(u"DejaVu Sans {1251}", 0);
    const std::u16string text(static_cast<std::size_t>(state.range(0)), u'\u0416');
    for (auto _ : state)
        benchmark::DoNotOptimize(pdf.GetTextWidth(text));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TextWidth)->Arg(64)->Arg(4096);

void BM_WatermarkPerPage(benchmark::State& state) {
    for (auto _ : state) {
        zembrask::pdf::TOrvenPDF pdf;
        const auto font = pdf.AddTrueTypeFont(u"Liberation Sans [Bold] {1250}", 0);
        for (int page = 1; page < state.range(0); ++page) {
            pdf.SelectFont(font);
            pdf.SetTextUnderline(1);
            pdf.SetTextSize(36);
            pdf.SetTextColor(1, 0, 0);
            pdf.DrawRotatedText(100, 100, 45, u"Zembrask \u010Dern\u00FD");
            pdf.NewPage();
        }
        benchmark::DoNotOptimize(pdf.PageCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WatermarkPerPage)->Arg(1000);

} // namespace

// Reading the catalogue: a message without arguments is an array access that copies no characters,
// a message with arguments allocates only its result, and making a catalogue costs one small value.
#include <benchmark/benchmark.h>

#include "bench_app.h"

#include "generated/app_localizations.h"

namespace {

const AppLocalizations& hindi()
{
    static const AppLocalizations l = AppLocalizations::lookupAppLocalizations(QLocale(QStringLiteral("hi")));
    return l;
}

void BM_ReadMessage(benchmark::State& state)
{
    const AppLocalizations& l = hindi();
    for (auto _ : state) {
        QString text = l.newSale();
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ReadMessage);

void BM_ReadEveryKey(benchmark::State& state)
{
    const AppLocalizations& l = hindi();
    for (auto _ : state) {
        for (int i = 0; i < AppLocalizations::keyCount; ++i) benchmark::DoNotOptimize(l.text(AppLocalizations::Key(i)));
    }
    state.SetItemsProcessed(state.iterations() * AppLocalizations::keyCount);
}
BENCHMARK(BM_ReadEveryKey);

void BM_MessageWithArguments(benchmark::State& state)
{
    const AppLocalizations& l = hindi();
    const QString start = QStringLiteral("01/04/2025"), end = QStringLiteral("31/03/2026");
    for (auto _ : state) {
        QString text = l.periodWithDates(start, end);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_MessageWithArguments);

void BM_LookupCatalogue(benchmark::State& state)
{
    const QLocale locale(QStringLiteral("ur_PK"));
    for (auto _ : state) benchmark::DoNotOptimize(AppLocalizations::lookupAppLocalizations(locale));
}
BENCHMARK(BM_LookupCatalogue);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}

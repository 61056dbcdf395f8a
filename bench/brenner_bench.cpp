// Host time of the hot paths on the virtual board: single port accesses, and
// whole-chip reads, writes and erases through the program's own operations.
#include "bench/BenchBoard.h"
#include "eprom/EpromReader.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

std::string TempFile(const char* name) { return std::string("/tmp/brenner-bench-") + name; }

void WritePattern(const std::string& path, size_t size)
{
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>(i * 131 + (i >> 9));
    std::ofstream(path, std::ios::binary) << data;
}

void BM_PortAccess(benchmark::State& state)
{
    BenchBoard bench("AM29F040");
    const uint16_t port = static_cast<uint16_t>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(PortIn(port));
}
BENCHMARK(BM_PortAccess)->Arg(0x1F0)->Arg(0x41)->Arg(0x1F4);

void BM_EpromRead1MB(benchmark::State& state)
{
    BenchBoard bench("AT27C080");
    std::string answers = TempFile("enter");
    std::ofstream(answers) << std::string(1000, '\n');
    if (!std::freopen(answers.c_str(), "r", stdin))
        std::abort();
    for (auto _ : state) {
        QuietStdout quiet;
        benchmark::DoNotOptimize(EpromRead(kBoard, TempFile("eprom").c_str(), 1024));
    }
}
BENCHMARK(BM_EpromRead1MB)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FlashRead(benchmark::State& state, const char* part)
{
    BenchBoard bench(part);
    Chip chip;
    for (auto _ : state) {
        QuietStdout quiet;
        chip.hit->module.ReadToFile(kBoard, chip.hit->info, TempFile("read").c_str(), 0, 0);
    }
}

void BM_FlashWriteVerify(benchmark::State& state, const char* part)
{
    BenchBoard bench(part);
    Chip chip;
    std::string data = TempFile("data");
    WritePattern(data, chip.hit->info.size * 128u);
    for (auto _ : state) {
        state.PauseTiming();
        bench.Erase();
        state.ResumeTiming();
        QuietStdout quiet;
        const char* error = "";
        if (!chip.hit->module.WriteFromFile(kBoard, chip.hit->info, data.c_str(), 0, 0, error) ||
            !chip.hit->module.VerifyWithFile(kBoard, chip.hit->info, data.c_str(), 0, 0))
            state.SkipWithError("write or verify failed");
    }
}

void BM_FlashEraseAndCheck(benchmark::State& state, const char* part)
{
    BenchBoard bench(part);
    Chip chip;
    for (auto _ : state) {
        QuietStdout quiet;
        const char* error = "";
        if (!chip.hit->module.EraseAndCheck(kBoard, chip.hit->info, error))
            state.SkipWithError(error);
    }
}

// What a reflash takes: erase, write, compare.
void BM_FlashEraseWriteCompare(benchmark::State& state, const char* part)
{
    BenchBoard bench(part);
    Chip chip;
    std::string data = TempFile("data");
    WritePattern(data, chip.hit->info.size * 128u);
    for (auto _ : state) {
        QuietStdout quiet;
        const char* error = "";
        if (!chip.hit->module.EraseAndCheck(kBoard, chip.hit->info, error) ||
            !chip.hit->module.WriteFromFile(kBoard, chip.hit->info, data.c_str(), 0, 0, error) ||
            !chip.hit->module.VerifyWithFile(kBoard, chip.hit->info, data.c_str(), 0, 0))
            state.SkipWithError("erase, write or compare failed");
    }
}

// The whole-chip operations on a few parts of every family, by catalogue name.
struct ChipBench {
    void (*function)(benchmark::State&, const char*);
    const char* name;
    const char* part;
};

constexpr ChipBench kChipBenches[] = {
    {BM_FlashRead, "BM_FlashRead", "AM29F040"},
    {BM_FlashWriteVerify, "BM_FlashWriteVerify", "AM29F040"},
    {BM_FlashEraseAndCheck, "BM_FlashEraseAndCheck", "AM29F040"},
    {BM_FlashEraseWriteCompare, "BM_FlashEraseWriteCompare", "AM29F040"},
    {BM_FlashWriteVerify, "BM_FlashWriteVerify", "28F001BX-T"},
    {BM_FlashWriteVerify, "BM_FlashWriteVerify", "28F010"},
    {BM_FlashWriteVerify, "BM_FlashWriteVerify", "AT29C010A"},
    {BM_FlashWriteVerify, "BM_FlashWriteVerify", "ST29EE010"},
};

const bool kChipBenchesRegistered = [] {
    for (const ChipBench& bench : kChipBenches)
        benchmark::RegisterBenchmark((std::string(bench.name) + "/" + bench.part).c_str(), bench.function, bench.part)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    return true;
}();

} // namespace

BENCHMARK_MAIN();

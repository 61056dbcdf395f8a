// Virtual bus time of -f_update next to -f_erase + -f_write on the virtual
// board, with one 4 KB sector changed and with nothing changed; reported as
// counters in virtual seconds (the host time of these runs says little).
#include "bench/BenchBoard.h"
#include "chips/UpdatePlan.h"
#include "chips/UpdateRun.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr double kNanosPerSecond = 1e9;
constexpr uint32_t kChangedSector = 0x10000;

std::string Image(size_t size, bool changed)
{
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>(i * 131 + (i >> 9));
    if (changed)
        for (size_t i = kChangedSector; i < kChangedSector + 0x1000; ++i)
            data[i] = static_cast<char>(data[i] ^ 0x5A);
    return data;
}

// The chip holds the old image, the file the new one.
void Prepare(BenchBoard& bench, const std::string& file, size_t size, bool changed)
{
    std::string old = Image(size, false);
    std::copy(old.begin(), old.end(), bench.board->Memory(0).bytes.begin());
    std::ofstream(file, std::ios::binary) << Image(size, changed);
}

double EraseAndWriteSeconds(BenchBoard& bench, Chip& chip, const std::string& file)
{
    QuietStdout quiet;
    const char* error = "";
    uint64_t began = bench.board->Now();
    bool done = chip.hit->module.EraseAndCheck(kBoard, chip.hit->info, error) &&
                chip.hit->module.WriteFromFile(kBoard, chip.hit->info, file.c_str(), 0, 0, error) &&
                chip.hit->module.VerifyWithFile(kBoard, chip.hit->info, file.c_str(), 0, 0);
    return done ? (bench.board->Now() - began) / kNanosPerSecond : -1;
}

double UpdateSeconds(BenchBoard& bench, Chip& chip, const std::string& file)
{
    QuietStdout quiet;
    uint64_t began = bench.board->Now();
    std::vector<uint8_t> image;
    if (!chip.hit->module.ReadyToUpdate(chip.hit->info, file.c_str(), 0, 0, image))
        return -1;
    UpdatePlan plan = PlanUpdate(chip.hit->module, kBoard, chip.hit->info, image, 0);
    UpdateOutcome outcome;
    if (!RunUpdatePlan(chip.hit->module, kBoard, chip.hit->info, plan, outcome))
        return -1;
    return (bench.board->Now() - began) / kNanosPerSecond;
}

void BM_UpdateBusTime(benchmark::State& state, const char* part, bool changed)
{
    BenchBoard bench(part);
    Chip chip;
    size_t size = ChipBytes(chip.hit->info);
    std::string file = "/tmp/brenner-bench-update";
    double update = 0;
    double eraseWrite = 0;
    for (auto _ : state) {
        Prepare(bench, file, size, changed);
        update = UpdateSeconds(bench, chip, file);
        Prepare(bench, file, size, changed);
        eraseWrite = EraseAndWriteSeconds(bench, chip, file);
    }
    if (update < 0 || eraseWrite < 0)
        state.SkipWithError("update or erase and write failed");
    state.counters["update_bus_s"] = update;
    state.counters["erase_write_bus_s"] = eraseWrite;
    state.counters["times_less"] = update > 0 ? eraseWrite / update : 0;
}

struct UpdateBench {
    const char* part;
    bool changed;
};

constexpr UpdateBench kUpdateBenches[] = {
    {"SST39SF020A", true}, {"SST39SF020A", false}, {"SST39SF040A", true}, {"SST39SF040A", false}, {"AM29F040", true},
    {"AM29F040", false},   {"28F001BX-T", true},   {"28F001BX-T", false}, {"AT29C010A", true},    {"AT29C010A", false},
};

const bool kUpdateBenchesRegistered = [] {
    for (const UpdateBench& bench : kUpdateBenches)
        benchmark::RegisterBenchmark(
            (std::string("BM_UpdateBusTime/") + bench.part + (bench.changed ? "/4KB_changed" : "/unchanged")).c_str(),
            BM_UpdateBusTime, bench.part, bench.changed)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    return true;
}();

} // namespace

// The save file: encoding and decoding the record, and a whole durable save
// (encode, write, flush, back up, rename) into a real folder. Reports the time per
// operation, the file size and, with a replaced global allocator, the heap
// allocations per save, which must be none once the first save has sized the buffers.
#include "AllocationCounter.h"
#include "PlayedRecord.h"
#include "core/save/PlayerDataFormat.h"
#include "core/save/SaveManager.h"
#include "engine/Clock.h"
#include "engine/Debug.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

void BM_Serialize(benchmark::State& state)
{
    const PlayerData record = PlayedRecord();
    std::size_t size = 0;
    for (auto _ : state) {
        auto bytes = PlayerDataFormat::Serialize(record);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["file_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_Serialize)->Unit(benchmark::kMicrosecond);

// What a save does: encoding into the buffer the save file keeps.
void BM_SerializeInto(benchmark::State& state)
{
    const PlayerData record = PlayedRecord();
    std::vector<std::uint8_t> bytes;
    PlayerDataFormat::SerializeInto(record, bytes);
    const long long before = AllocationCounter::Now();
    for (auto _ : state) {
        PlayerDataFormat::SerializeInto(record, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    const long long allocations = AllocationCounter::Now() - before; // before the counters map allocates
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    if (allocations != 0)
        state.SkipWithError("encoding into a sized buffer allocated");
}
BENCHMARK(BM_SerializeInto)->Unit(benchmark::kMicrosecond);

// The generic object graph and graph writer the streaming encoder is checked against.
void BM_SerializeThroughGraph(benchmark::State& state)
{
    const PlayerData record = PlayedRecord();
    for (auto _ : state) {
        auto bytes = PlayerDataFormat::SerializeThroughGraph(record);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_SerializeThroughGraph)->Unit(benchmark::kMicrosecond);

void BM_Deserialize(benchmark::State& state)
{
    const auto bytes = PlayerDataFormat::Serialize(PlayedRecord());
    for (auto _ : state) {
        auto result = PlayerDataFormat::Deserialize(bytes);
        if (!result.has_value())
            state.SkipWithError(result.error().ToString().c_str());
        benchmark::DoNotOptimize(result.value().mealNumb);
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_Deserialize)->Unit(benchmark::kMicrosecond);

// A save that is on disk when it returns (going to the background, quitting), with
// its flushes to disk on the writer thread.
void BM_SaveGame(benchmark::State& state)
{
    engine::Debug::SetEcho(false);
    const auto folder = std::filesystem::temp_directory_path() / ("munch-bench-save-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        SaveManager owner(folder.string());
        owner.LoadGame();
        owner.SetState(PlayedRecord());
        // Two saves size the buffers (the writer keeps two, one for the record being
        // written and one for the next): the saves after them are the steady state.
        owner.SaveGame(true);
        owner.SaveGame(true);
        long long saves = 0;
        const long long before = AllocationCounter::Now();
        for (auto _ : state) {
            owner.SaveGame(true);
            ++saves;
            if (!owner.LastSave().has_value())
                state.SkipWithError("the save failed");
        }
        const long long allocations = AllocationCounter::Now() - before;
        state.counters["allocations_per_save"] = static_cast<double>(allocations) / static_cast<double>(saves);
        if (allocations != 0)
            state.SkipWithError("the steady save allocated");
    }
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(folder / "player.SaveGameFile"));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMicrosecond);

// What the frame pays for the save after every eaten meal: the record is encoded
// and handed to the writer thread, which makes the newest one durable meanwhile.
void BM_SaveGameInBackground(benchmark::State& state)
{
    engine::Debug::SetEcho(false);
    const auto folder = std::filesystem::temp_directory_path() / ("munch-bench-save-bg-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        SaveManager owner(folder.string());
        owner.LoadGame();
        owner.SetState(PlayedRecord());
        owner.SaveGame(true); // sizes the buffers
        owner.SaveGame(true);
        for (auto _ : state)
            owner.SaveGameInBackground();
        if (!owner.WaitForSaves())
            state.SkipWithError("the save failed");
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveGameInBackground)->Unit(benchmark::kMicrosecond);

} // namespace

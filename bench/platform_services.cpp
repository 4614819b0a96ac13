// Costs of the platform services the game touches often: preference reads and writes, the atomic flush
// that follows every save, the HTTP worker's turnaround for a local file, and MD5 of an identifier.

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Http.h"
#include "engine/platform/LocalUrl.h"
#include "engine/platform/Md5.h"
#include "engine/platform/PreferenceStore.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace
{
std::string TempFolder()
{
    // mkdtemp replaces the six X's in this buffer itself, so the pattern must be a writable
    // string; on success it already holds the new folder's name.
    std::string pattern = (std::filesystem::temp_directory_path() / "kf-bench-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string("/tmp");
}

void BM_PrefsGetInt(benchmark::State& state)
{
    const std::string dir = TempFolder();
    Orvel::PreferenceStore store(dir + "/prefs.json");
    for (int i = 0; i < 50; ++i)
        store.SetInt("key" + std::to_string(i), i);
    // Built before the loop so that only the lookup is timed, not the string building. The key is
    // one of the 50 stored above, so this measures a hit, not the -1 fallback.
    const std::string key = "key25";
    for (auto _ : state)
        benchmark::DoNotOptimize(store.GetInt(key, -1));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsGetInt);

void BM_PrefsSetIntAndFlush(benchmark::State& state)
{
    const std::string dir = TempFolder();
    Orvel::PreferenceStore store(dir + "/prefs.json");
    for (int i = 0; i < state.range(0); ++i)
        store.SetString("key" + std::to_string(i), "a value of moderate length");
    int value = 0;
    for (auto _ : state)
    {
        // The value changes in each pass, so no flush follows an unchanged store. This key comes
        // on top of the filler strings: Arg(100) flushes 101 entries.
        store.SetInt("BEST_SCORE", ++value);
        benchmark::DoNotOptimize(store.Flush());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsSetIntAndFlush)->Arg(4)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_HttpLocalFileRoundTrip(benchmark::State& state)
{
    const std::string dir = TempFolder();
    const std::string path = dir + "/table.txt";
    Orvel::Files::WriteText(path, std::string(static_cast<std::size_t>(state.range(0)), 'x'));
    const std::string url = Orvel::LocalUrl::FromPath(path);
    for (auto _ : state)
    {
        auto request = Orvel::Http::Get(url);
        // Yielding instead of sleeping keeps a sleep interval out of the turnaround; Data() is
        // read only once the request is done.
        while (!request->IsDone())
            std::this_thread::yield();
        benchmark::DoNotOptimize(request->Data().size());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HttpLocalFileRoundTrip)->Arg(1024)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

void BM_Md5Identifier(benchmark::State& state)
{
    // With MD5's padding, 16 bytes fit in a single 64-byte block, so this is the cost of one block
    // plus the hex text.
    const std::string text = "0123456789abcdef";
    for (auto _ : state)
        benchmark::DoNotOptimize(Orvel::Md5::Hex(text));
}
BENCHMARK(BM_Md5Identifier);
} // namespace

BENCHMARK_MAIN();

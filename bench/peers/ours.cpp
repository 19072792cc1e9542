// Our side of the side-by-side comparison (run.sh): big-number operations against
// break_infinity.js and the save file against BinaryFormatter, on the operands and
// the file that this program writes and the peers read.
//
//   bench_peers --write DIR                      writes DIR/operands.txt and DIR/record.bin
//   bench_peers --run DIR COUNT SAVES [gbench flags]   times COUNT operations and SAVES saves
#include "../PlayedRecord.h"
#include "core/numbers/BigNumber.h"
#include "core/numbers/BigNumberFastPaths.h"
#include "core/numbers/BigNumberText.h"
#include "core/save/PlayerDataFormat.h"
#include "engine/Debug.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace {

struct Operands {
    float m1, e1, m2, e2;
};

constexpr std::size_t SetSize = 4096; // a power of two: index with a mask
constexpr const char* Kinds[] = { "add", "subtract_larger", "multiply", "divide", "compare", "text" };

// Mantissas in normal form (10 to 10000, log-uniform), exponents 0 to 40, so that
// every path runs: aligned sums and dropped addends, carries up and down.
std::vector<Operands> Generate(const std::string& kind, std::mt19937& rng)
{
    std::uniform_real_distribution<float> digits(1.0f, 4.0f);
    std::uniform_int_distribution<int> exponent(0, 40);
    auto mantissa = [&] { return std::pow(10.0f, digits(rng)) * 0.99999f; };
    std::vector<Operands> set;
    while (set.size() < SetSize) {
        Operands o { mantissa(), static_cast<float>(exponent(rng)), mantissa(), 0 };
        if (kind == "add" || kind == "text") {
            o.e2 = std::max(0.0f, o.e1 + static_cast<float>(std::uniform_int_distribution<int>(-4, 4)(rng)));
        } else if (kind == "subtract_larger") {
            // Within three exponents and larger: the subtraction that logs.
            o.e2 = o.e1 + static_cast<float>(std::uniform_int_distribution<int>(0, 3)(rng));
            if (o.e2 == o.e1 && o.m2 <= o.m1)
                std::swap(o.m1, o.m2);
            if (o.e2 == o.e1 && o.m2 == o.m1)
                continue;
        } else if (kind == "divide") {
            o.e2 = static_cast<float>(std::uniform_int_distribution<int>(0, static_cast<int>(o.e1) + 2)(rng));
        } else {
            o.e2 = static_cast<float>(exponent(rng));
        }
        set.push_back(o);
    }
    return set;
}

int Write(const std::string& dir)
{
    std::mt19937 rng(20261223);
    std::ofstream out(dir + "/operands.txt");
    char line[96];
    for (const char* kind : Kinds) {
        out << kind << ' ' << SetSize << '\n';
        for (const auto& o : Generate(kind, rng)) {
            std::snprintf(line, sizeof line, "%.9g %.0f %.9g %.0f\n", o.m1, o.e1, o.m2, o.e2);
            out << line;
        }
    }
    const auto bytes = PlayerDataFormat::Serialize(PlayedRecord());
    std::ofstream(dir + "/record.bin", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out ? 0 : 1;
}

std::vector<Operands> Read(const std::string& dir, const std::string& kind)
{
    std::ifstream in(dir + "/operands.txt");
    std::string name;
    std::size_t count = 0;
    while (in >> name >> count) {
        std::vector<Operands> set(count);
        for (auto& o : set)
            in >> o.m1 >> o.e1 >> o.m2 >> o.e2;
        if (name == kind)
            return set;
    }
    std::fprintf(stderr, "no operands for %s in %s/operands.txt\n", kind.c_str(), dir.c_str());
    std::exit(2);
}

// The operands as the game holds them: a float mantissa and an integer exponent
// (`coins` / `coinsDecimals`), for the comparison, which takes them so.
struct HeldOperands {
    float m1;
    int e1;
    float m2;
    int e2;
};

std::vector<HeldOperands> Held(const std::vector<Operands>& set)
{
    std::vector<HeldOperands> held;
    for (const auto& o : set)
        held.push_back({ o.m1, static_cast<int>(o.e1), o.m2, static_cast<int>(o.e2) });
    return held;
}

// Every result goes to the sink (DoNotOptimize), so none of the work can be dropped.
// A quarter of the count runs first, untimed, as theirs.js lets its JIT settle: the
// caches, the branch predictors and the clock settle here.
template <typename Set, typename Op>
void Numbers(benchmark::State& state, const Set& set, Op op)
{
    BigNumberCalculator calc;
    std::string builder;
    builder.reserve(20);
    const auto* operands = set.data();
    for (std::int64_t i = 0; i < state.max_iterations / 4; ++i) {
        auto result = op(calc, builder, operands[i & (SetSize - 1)]);
        benchmark::DoNotOptimize(result);
    }
    std::size_t i = 0;
    for (auto _ : state) {
        auto result = op(calc, builder, operands[i++ & (SetSize - 1)]);
        benchmark::DoNotOptimize(result);
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--write")
        return Write(argv[2]);
    if (argc != 5 || std::string(argv[1]) != "--run") {
        std::fprintf(stderr, "usage: bench_peers --write DIR | --run DIR COUNT SAVES [benchmark flags]\n");
        return 2;
    }
    const std::string dir = argv[2];
    const auto count = std::stoll(argv[3]);
    const auto saves = std::stoll(argv[4]);
    engine::Debug::SetEcho(false); // the "N2 is higher" lines stay in the log, off standard error

    static std::vector<Operands> sets[std::size(Kinds)];
    for (std::size_t k = 0; k < std::size(Kinds); ++k)
        sets[k] = Read(dir, Kinds[k]);
    static const std::vector<HeldOperands> held = Held(sets[4]);
    auto number = [&](const char* name, std::size_t k, auto op) {
        benchmark::RegisterBenchmark(name, [k, op](benchmark::State& s) {
            if constexpr (std::is_invocable_v<decltype(op), BigNumberCalculator&, std::string&, const HeldOperands&>)
                Numbers(s, held, op);
            else
                Numbers(s, sets[k], op);
        })->Iterations(count);
    };
    using Calc = BigNumberCalculator;
    number("add", 0, [](Calc& c, std::string&, const Operands& o) { return c.AddOrSubtractNumbers(o.m1, o.e1, o.m2, o.e2, true, true)[0]; });
    number("subtract_larger", 1, [](Calc& c, std::string&, const Operands& o) { return c.AddOrSubtractNumbers(o.m1, o.e1, o.m2, o.e2, false, true)[0]; });
    number("multiply", 2, [](Calc& c, std::string&, const Operands& o) { return c.MultiplyNumbers(o.m1, o.e1, o.m2, o.e2, true, true)[0]; });
    number("divide", 3, [](Calc& c, std::string&, const Operands& o) { return c.MultiplyNumbers(o.m1, o.e1, o.m2, o.e2, false, false)[0]; });
    number("compare", 4, [](Calc&, std::string&, const HeldOperands& o) { return IsAtLeast(o.m1, o.e1, o.m2, o.e2); });
    number("text", 5, [](Calc&, std::string& builder, const Operands& o) {
        return BigNumberText::Format(builder, o.m1, static_cast<int>(o.e1)).size();
    });

    static std::vector<std::uint8_t> file;
    {
        std::ifstream in(dir + "/record.bin", std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(in), {});
    }
    static PlayerData record;
    auto first = PlayerDataFormat::Deserialize(file);
    if (!first.has_value()) {
        std::fprintf(stderr, "record.bin: %s\n", first.error().ToString().c_str());
        return 1;
    }
    record = first.value();
    benchmark::RegisterBenchmark("save_encode", [](benchmark::State& s) {
        std::vector<std::uint8_t> bytes;
        for (auto _ : s) {
            PlayerDataFormat::SerializeInto(record, bytes);
            benchmark::DoNotOptimize(bytes.data());
        }
        if (bytes != file)
            s.SkipWithError("the encoded record differs from record.bin");
    })->Iterations(saves);
    benchmark::RegisterBenchmark("save_decode", [](benchmark::State& s) {
        int sink = 0;
        for (auto _ : s) {
            auto result = PlayerDataFormat::Deserialize(file);
            sink += result.value().mealNumb;
        }
        benchmark::DoNotOptimize(sink);
    })->Iterations(saves);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "core/save/PlayerDataFormat.h"

#include <cstdlib>

// Any bytes: the reader refuses them or reads a record, and a record it reads
// writes and reads back to itself. "Itself" is judged on the encoded bytes, not
// with ==: a record may hold a NaN, which never equals itself, and the fuzzer
// must be free to explore such records rather than stop at the first one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto read = PlayerDataFormat::Deserialize(std::span(data, size));
    if (!read.has_value()) {
        if (read.error().message.empty())
            std::abort();
        return 0;
    }
    const auto written = PlayerDataFormat::Serialize(read.value());
    auto again = PlayerDataFormat::Deserialize(written);
    if (!again.has_value() || PlayerDataFormat::Serialize(again.value()) != written)
        std::abort();
    return 0;
}

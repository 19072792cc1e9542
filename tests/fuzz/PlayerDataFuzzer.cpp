#include "core/save/PlayerDataFormat.h"

#include <cstdlib>

// Any bytes: the reader refuses them or reads a record, and a record it reads
// writes and reads back to itself.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto read = PlayerDataFormat::Deserialize(std::span(data, size));
    if (!read.ok) {
        if (read.error.empty())
            std::abort();
        return 0;
    }
    auto again = PlayerDataFormat::Deserialize(PlayerDataFormat::Serialize(read.record));
    if (!again.ok || !(again.record == read.record))
        std::abort();
    return 0;
}

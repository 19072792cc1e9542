/*
 * Reads the multi-byte pieces of a fixed layout: exact byte runs, class records, integer arrays,
 * strings and counts. Each checks the remaining length before touching the input, and the position
 * and failure flag they share carry the outcome to the next read.
 */
#include "engine/nrbf/Decoder.h"

#include <algorithm>

namespace engine::nrbf {

void Decoder::Expect(std::span<const std::uint8_t> exact)
{
    // A mismatch leaves the position at the start of the run, so the failure is reported there and
    // not at the byte that differs.
    if (!Have(exact.size()) || !std::equal(exact.begin(), exact.end(), m_bytes.begin() + static_cast<std::ptrdiff_t>(m_pos))) {
        Fail();
        return;
    }
    m_pos += exact.size();
}

void Decoder::ExpectClassRecord(const ClassMetadata& metadata, std::int32_t id)
{
    Expect(metadata.system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
    ExpectInt32(id);
    Expect(metadata.bytes);
}

void Decoder::Int32s(std::span<int> out)
{
    if (!Have(4 * out.size())) {
        std::fill(out.begin(), out.end(), 0);
        return;
    }
    const std::uint8_t* at = m_bytes.data() + m_pos;
    for (int& value : out) {
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8
            | static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24);
        at += 4;
    }
    m_pos += 4 * out.size();
}

std::string_view Decoder::String(std::size_t maxBytes)
{
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
        const std::uint8_t b = Byte();
        // The fifth byte supplies bits 28 to 30 only, which keeps the length within a positive
        // Int32. The mask also covers the continuation bit, so a sixth byte is never read.
        if (i == 4 && (b & 0xF8))
            Fail();
        length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
        if (!m_ok || !(b & 0x80))
            break;
    }
    if (length > maxBytes || !Have(length))
        Fail();
    if (!m_ok)
        return {};
    std::string_view s(reinterpret_cast<const char*>(m_bytes.data() + m_pos), length);
    if (!IsValidUtf8(s)) {
        Fail();
        return {};
    }
    m_pos += length;
    return s;
}

std::size_t Decoder::Count(std::size_t cap, std::size_t elementBytes)
{
    // Saved before the read, so a refused count is reported where it starts.
    const std::size_t at = m_pos;
    const std::int32_t raw = Int32();
    // Dividing avoids an overflowing product: with 10 bytes left and 4-byte elements, a count of 2
    // passes and 3 fails.
    if (raw < 0 || static_cast<std::size_t>(raw) > cap || static_cast<std::size_t>(raw) > Left() / elementBytes)
        FailAt(at);
    return m_ok ? static_cast<std::size_t>(raw) : 0;
}

} // namespace engine::nrbf

#pragma once

#include "engine/nrbf/Encoder.h"
#include "engine/nrbf/Format.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace engine::nrbf {

// Bounds-checked reads for a decoder that expects one exact layout, the
// counterpart of Encoder. A read past the end, or a value a check refuses, marks
// the decoder failed; from then on every read fails and returns zeros, so a caller
// tests ok() where it must stop (before it allocates from a length, at the end)
// rather than after every read. It says only "not this layout" and where (the
// first read that failed): a caller that needs the fault named hands the bytes to
// the Reader, which names it.
class Decoder {
public:
    explicit Decoder(std::span<const std::uint8_t> bytes)
        : m_bytes(bytes)
    {
    }

    bool ok() const { return m_ok; }
    void Fail() { FailAt(m_pos); }
    // The first read that failed starts there (the bytes' length when it ran past them).
    void FailAt(std::size_t at)
    {
        if (m_ok)
            m_failedAt = at;
        m_ok = false;
    }
    std::size_t FailedAt() const { return m_failedAt; }
    std::size_t Position() const { return m_pos; }
    std::size_t Left() const { return m_ok ? m_bytes.size() - m_pos : 0; }
    bool AtEnd() const { return m_ok && m_pos == m_bytes.size(); }

    std::uint8_t Byte()
    {
        if (!Have(1))
            return 0;
        return m_bytes[m_pos++];
    }
    std::uint64_t Raw(std::size_t size)
    {
        // The sizes a record holds are read with one load each.
        if (size == 4)
            return Little<std::uint32_t>();
        if (size == 8)
            return Little<std::uint64_t>();
        if (!Have(size))
            return 0;
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < size; ++i)
            v |= static_cast<std::uint64_t>(m_bytes[m_pos + i]) << (8 * i);
        m_pos += size;
        return v;
    }
    std::int32_t Int32() { return static_cast<std::int32_t>(Little<std::uint32_t>()); }

    // `out.size()` Int32 values in one go; all zeros if they are not all there.
    void Int32s(std::span<int> out);

    // The next bytes must be exactly these.
    void Expect(std::uint8_t b)
    {
        const std::size_t at = m_pos;
        if (Byte() != b)
            FailAt(at);
    }
    void Expect(RecordType type) { Expect(static_cast<std::uint8_t>(type)); }
    void ExpectInt32(std::int32_t v)
    {
        const std::size_t at = m_pos;
        if (Int32() != v)
            FailAt(at);
    }
    void Expect(std::span<const std::uint8_t> exact);
    // A class record of this metadata with this object id.
    void ExpectClassRecord(const ClassMetadata& metadata, std::int32_t id);

    // A length-prefixed UTF-8 string: at most five length bytes, at most `maxBytes`
    // and what is left; a view into the input.
    std::string_view String(std::size_t maxBytes);
    // A count of elements of `elementBytes` each (at least 1): not negative, at most
    // `cap`, and no more than the bytes left could hold. 0 once failed.
    std::size_t Count(std::size_t cap, std::size_t elementBytes);

private:
    template <typename T>
    T Little()
    {
        if (!Have(sizeof(T)))
            return 0;
        T v = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&v, m_bytes.data() + m_pos, sizeof v);
        } else {
            for (std::size_t i = 0; i < sizeof v; ++i)
                v |= static_cast<T>(m_bytes[m_pos + i]) << (8 * i);
        }
        m_pos += sizeof v;
        return v;
    }

    bool Have(std::size_t count)
    {
        if (m_ok && m_bytes.size() - m_pos >= count)
            return true;
        Fail();
        return false;
    }

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
    std::size_t m_failedAt = 0;
    bool m_ok = true;
};

} // namespace engine::nrbf

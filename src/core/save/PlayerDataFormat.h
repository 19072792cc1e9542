#pragma once

#include "core/save/PlayerData.h"
#include "engine/Expected.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The player record in the binary object format that .NET's BinaryFormatter reads
// and writes. Our files carry our own library name; files from other builds of the
// game carry theirs, and the reader takes the record's classes by class name alone.
namespace PlayerDataFormat {

inline constexpr const char* LibraryName = "MunchSquad, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The largest file read as a record. A record of honest play takes a few kilobytes;
// one with a very long list, as BinaryFormatter may write it, is still read (the
// checks of its values cut the list), in memory of about twice its bytes.
inline constexpr std::size_t MaxFileBytes = 16 * 1024 * 1024;

// Makes `out` the record's bytes, reusing its capacity: once `out` has held a
// record of the same size, encoding another allocates and clears nothing.
void SerializeInto(const PlayerData& record, std::vector<std::uint8_t>& out);
std::vector<std::uint8_t> Serialize(const PlayerData& record);

// The same bytes by way of a generic object graph and the graph writer: slower and
// allocating, kept as the reference the streaming encoder is checked against.
std::vector<std::uint8_t> SerializeThroughGraph(const PlayerData& record);

// Our own files (and BinaryFormatter's, laid out the same) are read straight into
// the record; any other file goes through the generic graph reader, which reads
// every well-formed file and names the fault in any other.
// A file that does not read gives the fault and the byte it is at ("byte 12: ...");
// its cause tells a fault from the end of the bytes or one of the reader's bounds,
// where everything read until then was sound.
engine::Expected<PlayerData> Deserialize(std::span<const std::uint8_t> bytes);
// Only the direct reader, which reads our own layout: the record, or the byte where
// the file stops being laid out as ours and why. There it cannot tell a file of
// another layout from a damaged one, so Deserialize hands either to the graph reader;
// a file past the size cap it refuses as the graph reader does, in its words.
engine::Expected<PlayerData> ReadDirect(std::span<const std::uint8_t> bytes);
// Always through the graph reader: the reference the direct reading is checked against.
engine::Expected<PlayerData> DeserializeThroughGraph(std::span<const std::uint8_t> bytes);

} // namespace PlayerDataFormat

#pragma once

#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"
#include "core/save/PlayerData.h"
#include "core/save/PlayerDataFormat.h"
#include "engine/Expected.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// One save file on disk, written so that a crash or a failing disk at any moment
// leaves either the previous record or the new one, never neither.
//
// Writing: the encoded record goes to `<path>.tmp`, is flushed and closed; the
// current save becomes the backup `<path>.bak` (hard link, else a copy, swapped in
// by rename); the temporary file is renamed over the save and the folder flushed.
// Any failing step stops the attempt with one warning line, removes the temporary
// file and leaves the previous save where it was; the next write starts over.
// (Only the folder flush comes after the rename: its failure leaves the new save
// in place, perhaps not yet safe from a power cut, and is reported as a failure.)
//
// Loading: stray temporary files are removed; a save that cannot be read is moved
// aside to `<path>.damaged-<date>` and the backup is tried next. A file sound as far
// as it reads but larger than the game reads (or past one of the reader's bounds)
// is neither: the load is refused, and the file stays where it is.
//
// A save that is a symbolic link is written through: every name above is beside
// the file the link points at, and the link itself is never replaced.
class SaveFile {
public:
    explicit SaveFile(std::string path, FileSystem& fileSystem = FileSystem::Posix());

    const std::string& Path() const { return m_path; }
    // The file the save is: the path, its links followed.
    const std::string& Target() const { return m_file.Target(); }
    const std::string& TemporaryPath() const { return m_file.TemporaryPath(); }
    const std::string& BackupPath() const { return m_backupPath; }

    enum class Source { None,
        Save,
        Backup };
    struct Loaded {
        Source source = Source::None; // None: nothing readable, a new player starts
        PlayerData record;
    };
    // The error: a file that may be a sound record holds more than this game reads
    // (sound as far as it was read). It is left as it is, and nothing may start over
    // it: the error says where it is and why.
    engine::Expected<Loaded> Load();

    // Done once the new record is in place and flushed; the error (why, as
    // "No space left on device") after a warning. Once a record of the same shape
    // has been written, writing allocates nothing except on a failure path.
    engine::Expected<void> Write(const PlayerData& record);
    engine::Expected<void> WriteBytes(std::span<const std::uint8_t> bytes);

    // Moves the file a record was loaded from (the save or the backup) aside as a
    // damaged one is moved, so a repaired record can take its place while the file as
    // it was stays for a look. Returns the new name, empty when it stayed.
    std::string KeepAside(Source source);

    // Removes the save and its backup, so the next start is a new player as it was
    // before backups existed. Returns false (with a warning) when a file stays.
    bool Delete();

    // Files larger than this are not a record of ours; refusing them keeps a
    // corrupted length from becoming a huge allocation.
    static constexpr std::size_t MaxFileSize = PlayerDataFormat::MaxFileBytes;

private:
    // What a file that could be read held. Read: its bytes, or a record.
    enum class Found { Missing,
        Empty,
        Read };
    // The error's cause is Bound when the file is larger than MaxFileSize: `bytes`
    // then holds its first MaxFileSize bytes.
    engine::Expected<Found> ReadAll(const std::string& path, std::vector<std::uint8_t>& bytes);
    // The error's cause is Bound for a record sound as far as it was read, and more
    // than this game reads; any other error is a file that does not read.
    engine::Expected<Found> ReadRecord(const std::string& path, std::vector<std::uint8_t>& bytes, PlayerData& record);
    static engine::Error Refuse(const std::string& path, const engine::Error& error);
    void FollowLinks();
    int UpdateBackup();
    int CopyFile(const std::string& from, const std::string& to);
    std::string SetAside(const std::string& path);
    engine::Error Fail(const char* step, const std::string& path, int error);
    engine::Error Fail(const AtomicFile::Failure& failure);

    // Every name a write uses, made once: the game saves after every meal.
    std::string m_path;
    FileSystem& m_fs;
    AtomicFile m_file;
    std::string m_backupPath;
    std::string m_backupStagingPath;
    std::vector<std::uint8_t> m_bytes;     // the encoded record, reused by every write
    std::vector<std::uint8_t> m_copyBytes; // the backup copy where hard links are missing
    // The save on disk is known to be unreadable and could not be moved aside: it
    // must not replace the backup.
    bool m_saveUnreadable = false;
};

/*
 * Writes, backs up, loads and sets aside one player record, through file calls that report failure
 * as a negative errno. A write fills the temporary file, lets UpdateBackup give the old save its
 * second name, and only then replaces the save. A load runs ReadAll for the bytes and ReadRecord
 * for the decoding, and Load then acts on the error's cause: Bound refuses, anything else sets the
 * file aside and turns to the backup. m_saveUnreadable ties the two paths together: it is set when
 * a bad save could not be moved away, and the next write then leaves the backup alone.
 */
#include "core/save/SaveFile.h"

#include "core/save/PlayerDataFormat.h"
#include "engine/Clock.h"
#include "engine/Debug.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

namespace {

// yyyyMMdd-HHmmss-fff of the local clock, for the names of set-aside files.
std::string Timestamp(engine::DateTime now)
{
    using engine::DateTime;
    std::int64_t days = now.ticks / DateTime::TicksPerDay - 719'162; // since 1970-01-01
    std::int64_t rest = now.ticks % DateTime::TicksPerDay;
    // Civil date from a day count (proleptic Gregorian calendar).
    days += 719'468;
    // An era is 400 years, or 146'097 days, counted from 1 March of year 0 so that a leap day
    // falls at the very end of its year. Traced for 1970-01-01: day 719'468 gives era 4, day
    // 135'080 of that era, year 369 and day 306 of that year.
    std::int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
    std::int64_t dayOfEra = days - era * 146'097;
    std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0. Day 306 gives mp 10, so January; (153 * 10 + 2) / 5 = 306 days
    // come before that month, which leaves day 1.
    std::int64_t mp = (5 * dayOfYear + 2) / 153;
    int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February end a year that began in March, so they belong to the next calendar
    // year: 369 + 1600 + 1 = 1970.
    int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    std::int64_t ms = rest / DateTime::TicksPerMillisecond;
    char text[40];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d-%03d", year, month, day,
        static_cast<int>(ms / 3'600'000), static_cast<int>(ms / 60'000 % 60), static_cast<int>(ms / 1000 % 60),
        static_cast<int>(ms % 1000));
    return text;
}

} // namespace

SaveFile::SaveFile(std::string path, FileSystem& fileSystem)
    : m_path(std::move(path))
    , m_fs(fileSystem)
    , m_file(m_path, fileSystem)
{
    FollowLinks();
}

void SaveFile::FollowLinks()
{
    m_file.FollowLinks();
    // Both names come from the link's target, which keeps save and backup in one folder, as the
    // hard link and the renames need. Load runs this again in case the link has changed.
    m_backupPath = m_file.Target() + ".bak";
    m_backupStagingPath = m_backupPath + ".tmp";
}

// Takes a positive errno, so a caller holding a negative result flips its sign first.
engine::Error SaveFile::Fail(const char* step, const std::string& path, int error)
{
    engine::Debug::LogWarning("Save not written: " + std::string(step) + " failed for " + path + " ("
        + std::strerror(error) + "); the previous save is kept");
    return engine::Error { std::strerror(error) };
}

engine::Error SaveFile::Fail(const AtomicFile::Failure& failure)
{
    // Before the rename the old save still stands, and the message may say so. After it the new
    // record is already in place, so that wording would be false, yet the caller still gets an
    // error.
    if (!failure.replaced)
        return Fail(failure.step, *failure.path, failure.error);
    engine::Debug::LogWarning("Save written but maybe not durable: " + m_file.FailureText());
    return engine::Error { std::strerror(failure.error) };
}

engine::Expected<void> SaveFile::Write(const PlayerData& record)
{
    PlayerDataFormat::SerializeInto(record, m_bytes);
    return WriteBytes(m_bytes);
}

engine::Expected<void> SaveFile::WriteBytes(std::span<const std::uint8_t> bytes)
{
    // Comes before the backup step, so a disk that is full fails here while save and backup are
    // both untouched.
    if (!m_file.WriteTemporary(bytes))
        return Fail(m_file.LastFailure());
    // Without a backup of the old save the replacement is given up: the old record would otherwise
    // have no name left.
    if (int result = UpdateBackup(); result < 0) {
        m_file.RemoveTemporary();
        return Fail("backup", m_backupPath, -result);
    }
    const bool replaced = m_file.Replace();
    // A failed folder flush still counts here: the save now holds the new record, so the next
    // write may turn it into the backup.
    if (replaced || m_file.LastFailure().replaced)
        m_saveUnreadable = false;
    if (!replaced)
        return Fail(m_file.LastFailure());
    return {};
}

int SaveFile::UpdateBackup()
{
    // The existing backup may be the last good record, so an unreadable save must not take its
    // name.
    if (m_saveUnreadable)
        return 0;
    const std::string& backup = m_backupPath;
    const std::string& staging = m_backupStagingPath;
    // A leftover from a broken attempt would make the link below fail with EEXIST.
    m_fs.Unlink(staging);
    // The save keeps its own name while gaining a second one. When the final rename takes the
    // first name away, the old contents live on under the backup's.
    int result = m_fs.Link(Target(), staging);
    if (result == -EPERM || result == -EXDEV || result == -EMLINK || result == -ENOTSUP || result == -EOPNOTSUPP)
        result = CopyFile(Target(), staging); // a file system without hard links
    if (result == -ENOENT)
        return 0; // no save yet: whatever backup there is stays
    // A failed copy may have left half a file under the staging name; the backup itself has not
    // been touched yet.
    if (result < 0) {
        m_fs.Unlink(staging);
        return result;
    }
    result = m_fs.Rename(staging, backup);
    // Also after success: when the backup already is the save (a crash between the
    // backup step and the final rename), rename leaves both names in place.
    m_fs.Unlink(staging);
    return result;
}

int SaveFile::CopyFile(const std::string& from, const std::string& to)
{
    std::vector<std::uint8_t>& bytes = m_copyBytes;
    const engine::Expected<Found> found = ReadAll(from, bytes);
    // ReadAll gives no errno, only a message and a cause, so a file that is too large becomes
    // EFBIG and other failures EIO.
    if (!found)
        return found.error().cause == engine::Error::Cause::Bound ? -EFBIG : -EIO;
    if (*found == Found::Missing)
        return -ENOENT;
    int fd = AtomicFile::Open(m_fs, to, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return fd;
    int writeError = 0;
    if (!AtomicFile::WriteAll(m_fs, fd, bytes, writeError)) {
        m_fs.Close(fd);
        return -writeError;
    }
    // Flushed before UpdateBackup renames it, so the backup's name does not move to data that is
    // still in memory. The descriptor is closed even when the flush fails, and the flush error
    // wins.
    int synced = m_fs.Fsync(fd);
    int closed = m_fs.Close(fd);
    return synced < 0 ? synced : closed;
}

engine::Expected<SaveFile::Found> SaveFile::ReadAll(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    // Without O_NONBLOCK a named pipe in the save's place would hold the start
    // until something wrote into it.
    int fd = AtomicFile::Open(m_fs, path, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0);
    if (fd == -ENOENT)
        return Found::Missing;
    if (fd < 0)
        return engine::Error { std::string("cannot open: ") + std::strerror(-fd) };
    struct stat status { };
    // A folder or pipe is turned away before the read loop. When Fstat itself fails the check is
    // passed over and the read decides.
    if (m_fs.Fstat(fd, status) == 0 && !S_ISREG(status.st_mode)) {
        m_fs.Close(fd);
        return engine::Error { S_ISDIR(status.st_mode) ? "a folder, not a file" : "not a regular file" };
    }
    std::array<std::uint8_t, 16 * 1024> chunk;
    for (;;) {
        ssize_t n = m_fs.Read(fd, chunk.data(), chunk.size());
        if (n == -EINTR)
            continue;
        if (n < 0) {
            m_fs.Close(fd);
            return engine::Error { std::string("cannot read: ") + std::strerror(static_cast<int>(-n)) };
        }
        if (n == 0)
            break;
        // bytes never grows past MaxFileSize, so the subtraction below cannot wrap. A file of
        // exactly MaxFileSize bytes is still accepted.
        if (bytes.size() + static_cast<std::size_t>(n) > MaxFileSize) {
            // What fits is kept: whether it reads tells a long record from damage.
            bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(MaxFileSize - bytes.size()));
            m_fs.Close(fd);
            return engine::Error { "larger than " + std::to_string(MaxFileSize) + " bytes", std::nullopt, engine::Error::Cause::Bound };
        }
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);
    }
    m_fs.Close(fd);
    return bytes.empty() ? Found::Empty : Found::Read;
}

std::string SaveFile::SetAside(const std::string& path)
{
    const std::string base = path + ".damaged-" + Timestamp(engine::Clock::Now());
    // Link then unlink rather than rename, so an earlier set-aside file of the same
    // millisecond is never overwritten.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The first try has no suffix, later ones end in -1 up to -99.
        std::string name = attempt == 0 ? base : base + "-" + std::to_string(attempt);
        int result = m_fs.Link(path, name);
        if (result == -EEXIST)
            continue;
        if (result == 0) {
            m_fs.Unlink(path);
            return name;
        }
        if (m_fs.Rename(path, name) == 0) // no hard links here
            return name;
        break;
    }
    // Empty tells the caller that the file was not moved: no name was free, or both link and
    // rename failed.
    return {};
}

engine::Expected<SaveFile::Found> SaveFile::ReadRecord(const std::string& path, std::vector<std::uint8_t>& bytes, PlayerData& record)
{
    using Cause = engine::Error::Cause;
    const engine::Expected<Found> found = ReadAll(path, bytes);
    const bool cut = !found && found.error().cause == Cause::Bound; // bytes holds the first MaxFileSize
    if (!found && !cut)
        return found.error();
    if (found && *found != Found::Read)
        return *found;
    // A file that was cut off is decoded too, only to learn how the decoding fails. record is
    // assigned on full success alone, so a failed read leaves it as it was.
    auto read = PlayerDataFormat::Deserialize(bytes);
    if (read && !cut) {
        record = std::move(*read);
        return Found::Read;
    }
    // Sound up to where this game stops reading: it may well be a record, only a
    // larger one than this game takes.
    if (cut) {
        // Running out of bytes (End) is expected in a cut file and counts as sound. A cut file
        // that decodes completely does not: its record ended early and unrelated bytes follow, so
        // the cause is Fault.
        const bool soundSoFar = !read && (read.error().cause == Cause::Bound || read.error().cause == Cause::End);
        return engine::Error { found.error().message, std::nullopt, soundSoFar ? Cause::Bound : Cause::Fault };
    }
    if (read.error().cause == Cause::Bound)
        return read.error();
    // Ended inside the record, or a fault: either way the file does not read.
    return engine::Error { read.error().message, read.error().offset, Cause::Fault };
}

engine::Error SaveFile::Refuse(const std::string& path, const engine::Error& error)
{
    return engine::Error { "the save file " + path + " holds more than this game reads (" + error.ToString()
        + "); it is left as it is: move it elsewhere to start over" };
}

engine::Expected<SaveFile::Loaded> SaveFile::Load()
{
    using Cause = engine::Error::Cause;
    m_saveUnreadable = false;
    FollowLinks();
    m_file.RemoveTemporary();
    m_fs.Unlink(m_backupStagingPath);

    Loaded loaded;
    std::vector<std::uint8_t> bytes;
    const std::string& save = Target();
    const engine::Expected<Found> fromSave = ReadRecord(save, bytes, loaded.record);
    if (fromSave && *fromSave == Found::Read) {
        loaded.source = Source::Save;
        return loaded;
    }
    // Returns before the backup is tried, since playing on from an older record would end in a
    // write over this file.
    if (!fromSave && fromSave.error().cause == Cause::Bound)
        return Refuse(save, fromSave.error());
    if (fromSave && *fromSave == Found::Empty) {
        // Nothing to keep, and left in place it would become the next backup.
        m_fs.Unlink(save);
    } else if (!fromSave) {
        const std::string why = fromSave.error().ToString();
        std::string aside = SetAside(save);
        if (aside.empty()) {
            m_saveUnreadable = true;
            engine::Debug::LogWarning("Save file " + save + " cannot be read (" + why
                + ") and could not be moved aside; trying the backup");
        } else {
            engine::Debug::LogWarning(
                "Save file " + save + " cannot be read (" + why + "); kept as " + aside + ", trying the backup");
        }
    }

    const std::string& backup = m_backupPath;
    const engine::Expected<Found> fromBackup = ReadRecord(backup, bytes, loaded.record);
    if (fromBackup && *fromBackup == Found::Missing)
        return loaded;
    // The bad save is gone or flagged by now, so the next write does not put it over this backup.
    if (fromBackup && *fromBackup == Found::Read) {
        engine::Debug::LogWarning("Save restored from the backup " + backup);
        loaded.source = Source::Backup;
        return loaded;
    }
    if (!fromBackup && fromBackup.error().cause == Cause::Bound)
        return Refuse(backup, fromBackup.error());
    // Unlike an empty save, which is deleted, an empty backup is set aside like a damaged one.
    const std::string why = fromBackup ? std::string("empty") : fromBackup.error().ToString();
    std::string aside = SetAside(backup);
    engine::Debug::LogWarning("Backup " + backup + " cannot be read (" + why + ")"
        + (aside.empty() ? std::string() : "; kept as " + aside) + "; a new player starts");
    return loaded;
}

std::string SaveFile::KeepAside(Source source)
{
    if (source == Source::None)
        return {};
    const std::string& file = source == Source::Save ? Target() : m_backupPath;
    std::string aside = SetAside(file);
    if (aside.empty() && source == Source::Save)
        m_saveUnreadable = true; // it stays, and must not become the backup
    return aside;
}

bool SaveFile::Delete()
{
    bool deleted = true;
    // A linked save loses the file it points at; the link stays for the next save.
    for (const std::string& file : { Target(), BackupPath() }) {
        int result = m_fs.Unlink(file);
        // A file that is already missing counts as deleted, and a failure on the save does not
        // stop the attempt on the backup.
        if (result < 0 && result != -ENOENT) {
            engine::Debug::LogWarning("Save file " + file + " not deleted (" + std::strerror(-result) + ")");
            deleted = false;
        }
    }
    m_saveUnreadable = false;
    return deleted;
}

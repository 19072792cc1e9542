#pragma once

#include "platform/FileSystem.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Replaces a whole file so that a crash, a kill or a full disk at any moment leaves
// the old content or the new one, never a part of either: the new content goes to
// `<file>.tmp` beside it, is flushed and closed, is renamed over the file, and the
// folder is flushed. A failing step removes the temporary file and leaves the old
// file as it was. Every file the game owns is written this way.
//
// A path that is a symbolic link is written through: the file it points at is the
// one replaced, with its temporary file beside it, and the link stays a link (a
// player who keeps the file elsewhere and links it in keeps that file up to date).
class AtomicFile {
public:
    explicit AtomicFile(std::string path, FileSystem& fileSystem = FileSystem::Posix());

    const std::string& Path() const { return m_path; }     // as given
    const std::string& Target() const { return m_target; } // the file written: the path, links followed
    const std::string& TemporaryPath() const { return m_temporaryPath; }
    // Follows the path's links again; they are followed once when this is made.
    void FollowLinks();

    // The whole replacement: true once the new content is in place and flushed.
    bool Write(std::span<const std::uint8_t> bytes);
    bool Write(std::string_view text);

    // The same in two halves, for a caller with a step of its own between them (the
    // save keeps a backup): the temporary file with the new content, then the
    // temporary file over the file. A failure of either removes the temporary file.
    bool WriteTemporary(std::span<const std::uint8_t> bytes);
    bool Replace();
    void RemoveTemporary();

    // What went wrong last: the step ("write", "rename", "folder fsync"), the path
    // it failed for, the errno, and whether the new content was in place already
    // (only the folder's flush comes after the rename). Set only by a failure.
    struct Failure {
        const char* step = "";
        const std::string* path = nullptr;
        int error = 0;
        bool replaced = false;
    };
    const Failure& LastFailure() const { return m_failure; }
    // "write failed for /data/window.json.tmp (No space left on device)"
    std::string FailureText() const;

    // The calls every writer of a file repeats: open and write again after a
    // signal, and write until everything is written. WriteAll reports a write that
    // makes no progress as a full disk.
    static int Open(FileSystem& fs, const std::string& path, int flags, mode_t mode);
    static bool WriteAll(FileSystem& fs, int fd, std::span<const std::uint8_t> bytes, int& error);
    static std::string FolderOf(const std::string& path);

private:
    bool Fail(const char* step, const std::string& path, int error, bool replaced = false);

    std::string m_path;
    std::string m_target;
    std::string m_temporaryPath;
    std::string m_folder;
    int m_linkError = 0; // the links go round in a circle: nothing can be written
    FileSystem& m_fs;
    Failure m_failure;
};

#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct FileWriteOptions {
    bool createFolders = false;     // make the missing folders above the file first
    bool sync = false;              // flush to the disk before the rename, for files a power cut must not empty
    std::optional<unsigned> mode;   // the file's permission bits exactly (past the umask); else 0666 under the umask
};

// Replaces `path` whole or not at all: the text goes to a temporary file in
// the same folder, which is flushed and then renamed over the old file, so a
// crash or a full disk leaves the old file or the new one, never half of one.
// On failure the old file is as it was, no temporary file is left, and
// `error` says what failed, as "cannot write <file>: <reason>" (the
// temporary file could not be made or filled) or "cannot replace <path>:
// <reason>" (the rename failed).
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text, std::string& error,
                         const FileWriteOptions& options = {});

// Sets an unreadable file aside under the first free "<name>.broken-<n>"
// (n from 1), so it is kept for a look while the program starts over beside
// it. Side files that belong to it (`sideSuffixes`, say "-wal") move with it
// to the same number. Returns the new path, or empty when it could not be moved.
std::filesystem::path MoveAside(const std::filesystem::path& path,
                                std::initializer_list<std::string_view> sideSuffixes = {});

}  // namespace engine

/*
 * Replaces files through a temporary sibling and a rename, and moves existing files out of the way
 * under a numbered name. A write runs in a fixed order: create, set permissions, fill, sync if
 * asked, close, rename. Until that rename succeeds the target is untouched, and a failure after
 * the temporary file exists goes through a helper that removes it.
 */
#include "engine/core/FileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

// A name no other writer of the same file picks: this process and a count,
// so two threads or two copies of the program never share a temporary file.
std::filesystem::path TemporaryFor(const std::filesystem::path& path) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temp = path;
    // The suffix goes after the full name, which keeps the temporary file in the target's folder
    // for the rename. In process 812 the first call for save.json gives save.json.tmp-812-0.
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    return temp;
}

std::string Reason(int code) { return std::error_code(code, std::generic_category()).message(); }

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text, std::string& error,
                         const FileWriteOptions& options) {
    if (options.createFolders && path.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);  // a failure shows in the open below
    }
    const std::filesystem::path temp = TemporaryFor(path);
    const mode_t mode = options.mode ? static_cast<mode_t>(*options.mode) : 0666;
    // O_EXCL refuses a name that already exists, so a failure here has created nothing and returns
    // without an unlink.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        error = "cannot write " + path.string() + ": " + Reason(errno);
        return false;
    }
    // For failures once the descriptor is closed. The error code comes in as an argument, read
    // from errno before unlink or close can change it.
    auto failClosed = [&](const std::string& what, int code) {
        ::unlink(temp.c_str());
        error = what + " " + path.string() + ": " + Reason(code);
        return false;
    };
    auto fail = [&](const std::string& what, int code) {
        ::close(fd);
        return failClosed(what, code);
    };
    // The umask trims the mode given to open: 0666 under umask 022 starts as 0644, and fchmod sets
    // it back to 0666.
    if (options.mode && ::fchmod(fd, mode) != 0) return fail("cannot write", errno);
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write may take only part of the text, so the loop goes on from `done`. A return of
        // zero sets no errno and is reported as a full disk instead of looping forever.
        if (n <= 0) return fail("cannot write", n < 0 ? errno : ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    if (options.sync && ::fsync(fd) != 0) return fail("cannot write", errno);
    // Close can report a delayed write error, so it is checked before the old file is replaced.
    if (::close(fd) != 0) return failClosed("cannot write", errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) return failClosed("cannot replace", errno);
    return true;
}

std::filesystem::path MoveAside(const std::filesystem::path& path, std::initializer_list<std::string_view> sideSuffixes) {
    std::error_code ec;
    std::filesystem::path target;
    for (int n = 1;; ++n) {
        target = path;
        target += ".broken-" + std::to_string(n);
        const bool taken = std::filesystem::exists(target, ec);
        if (ec) return {};
        if (!taken) break;
    }
    std::filesystem::rename(path, target, ec);
    if (ec) return {};
    for (std::string_view side : sideSuffixes) {
        std::filesystem::path from = path;
        from += side;
        if (!std::filesystem::exists(from, ec)) continue;
        // The suffix follows the number: data.db-wal moves to data.db.broken-1-wal.
        std::filesystem::path to = target;
        to += side;
        std::filesystem::rename(from, to, ec);
    }
    return target;
}

}  // namespace engine

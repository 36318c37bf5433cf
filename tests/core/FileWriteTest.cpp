// Replacing a file whole or not at all, and setting a broken file aside.
#include "engine/core/FileWrite.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Gives each test a fresh directory of its own, so a count of leftover files sees only what that
// test caused.
class FileWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, hence the writable string handed over through
        // data(). After success the same string holds the real name, which is why dir is assigned
        // from it only afterwards.
        std::string pattern = (fs::temp_directory_path() / "lantern-filewrite-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // With an error_code, a removal that fails is reported there instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Gives back the bytes unchanged. A file that cannot be opened reads as "", the same as an
    // empty one, so a case that must tell them apart also checks that the file exists.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The stream is a temporary, so it is flushed and closed when the statement ends and the next
    // line already sees the full content.
    static void Put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    // Everything in `folder` but what the case expects there.
    static int Others(const fs::path& folder, const fs::path& keep) {
        // Counts direct entries only. A folder that cannot be opened also yields 0, so a caller
        // has to know that it is a directory. Paths are compared as spelled, so `keep` must start
        // with the same `folder`.
        int n = 0;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec))
            if (e.path() != keep) ++n;
        return n;
    }
    fs::path dir;
};

// Files stop growing past this many bytes, and a write past it fails with
// EFBIG rather than a signal, for as long as the object lives.
struct FileSizeLimit {
    // The signal is ignored before the limit drops, because the default action of SIGXFSZ ends the
    // process. Only the soft limit changes: with the hard limit kept at its old value, the
    // destructor can raise it again without privileges.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r{bytes, saved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &r);
    }
    // Undone in reverse order, so there is no moment with the low limit in force and the old
    // signal action back.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }
    rlimit saved{};
    void (*previous)(int) = nullptr;
};

TEST_F(FileWriteTest, AFileIsReplacedWholeOrLeftAsItWas) {
    const std::string old = "the old text, longer than the new one";
    struct Case {
        const char* name;
        fs::path file;                           // under dir
        std::function<void(const fs::path&)> prepare;
        engine::FileWriteOptions options;
        const char* error;                       // empty: it writes; else how the failure begins
    };
    // The failures differ in where they arise. A missing parent, or a regular file standing where
    // the parent should be, is reported as "cannot write", the latter even with createFolders set.
    // A directory in the target's own place is reported as "cannot replace".
    const Case cases[] = {
        {"a new file", "a.txt", [](const fs::path&) {}, {}, ""},
        {"over an old file", "a.txt", [&](const fs::path& f) { Put(f, old); }, {}, ""},
        {"into folders it makes", "x/y/a.txt", [](const fs::path&) {}, {.createFolders = true, .sync = true, .mode = {}}, ""},
        {"a folder that is missing", "x/a.txt", [](const fs::path&) {}, {}, "cannot write "},
        {"a folder that is a file", "x/a.txt", [&](const fs::path& f) { Put(f.parent_path(), old); },
         {.createFolders = true, .sync = false, .mode = {}}, "cannot write "},
        {"a folder where the file goes", "a.txt",
         [&](const fs::path& f) {
             // The target itself becomes a directory with a file in it, so `existed` is true but
             // there is no earlier text to compare.
             fs::create_directories(f);
             Put(f / "inside", old);
         },
         {}, "cannot replace "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts again from an empty directory. Otherwise the x/y made by the third case would
        // still be there for the fourth, which needs x to be missing.
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path file = dir / c.file;
        c.prepare(file);
        // Taken after prepare, so these two values describe the state that a failed write has to
        // leave behind.
        const bool existed = fs::exists(file);
        const std::string before = fs::is_regular_file(file) ? Read(file) : "";
        std::string error;
        const bool ok = engine::WriteFileAtomically(file, "new", error, c.options);
        // An empty expected error means success, so this checks both directions with one line.
        EXPECT_EQ(ok, *c.error == '\0') << error;
        if (ok) {
            EXPECT_EQ(Read(file), "new");
            EXPECT_EQ(error, "");
        } else {
            // rfind with position 0 can match only at the start, which makes this a prefix test.
            // The system's reason after the colon is left open, as it varies.
            EXPECT_EQ(error.rfind(c.error + file.string() + ": ", 0), 0u) << error;
            EXPECT_EQ(fs::exists(file), existed);
            if (fs::is_regular_file(file)) {
                EXPECT_EQ(Read(file), before);
            }
        }
        // When x is missing or is a file there is no folder to list, so the check for leftovers is
        // skipped.
        if (fs::is_directory(file.parent_path())) {
            EXPECT_EQ(Others(file.parent_path(), file), 0) << "no temporary file left";
        }
    }
}

TEST_F(FileWriteTest, AWriteThatRunsOutOfRoomLeavesTheOldFileWhole) {
    const fs::path file = dir / "a.txt";
    Put(file, "old");
    std::string error;
    bool ok = true;
    {
        // Four bytes leave room for the 3 of "old" but not for the 27 of the new text, so the
        // write fails part way. The limit holds for the whole process, so the block ends it before
        // the expectations, whose output may itself go to a file.
        FileSizeLimit limit(4);
        ok = engine::WriteFileAtomically(file, "a text longer than the room", error);
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(error.rfind("cannot write " + file.string() + ": ", 0), 0u) << error;
    EXPECT_EQ(Read(file), "old");
    // The partly written file must be gone too, not just kept away from the target.
    EXPECT_EQ(Others(dir, file), 0);
}

TEST_F(FileWriteTest, AGivenModeHoldsWhateverTheUmask) {
    // The two writes use opposite masks. Under 0077 a file with no given mode ends up with owner
    // access only; under 0 nothing is masked out, so the 0600 of the second file can come only
    // from its option. The mask belongs to the process and is put back before ASSERT_TRUE, which
    // could leave the test early.
    const mode_t saved = ::umask(0077);
    std::string error;
    const bool opened = engine::WriteFileAtomically(dir / "shared", "x", error);
    ::umask(0);
    const bool privy = engine::WriteFileAtomically(dir / "private", "x", error,
                                                   {.createFolders = false, .sync = false, .mode = 0600});
    ::umask(saved);
    ASSERT_TRUE(opened && privy) << error;
    EXPECT_EQ(fs::status(dir / "shared").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(dir / "private").permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(FileWriteTest, ABrokenFileGoesAsideUnderTheFirstFreeNumberWithItsSideFiles) {
    struct Case {
        const char* name;
        std::vector<const char*> present;  // beside "f", which holds "broken"
        const char* expected;              // the name it gets; empty: it stays
    };
    // The lowest free number wins, not one past the highest: with only f.broken-2 present the file
    // becomes f.broken-1.
    const Case cases[] = {
        {"the first", {}, "f.broken-1"},
        {"past the taken ones", {"f.broken-1", "f.broken-2"}, "f.broken-3"},
        {"a gap is used", {"f.broken-2"}, "f.broken-1"},
        {"with its side file", {"f-wal"}, "f.broken-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        Put(dir / "f", "broken");
        // Each neighbour holds its own name as text, so a file that was overwritten or moved can
        // be recognised by its content.
        for (const char* name : c.present) Put(dir / name, name);
        // The suffixes are appended to both the old and the new name: f-wal has to end up as
        // f.broken-1-wal.
        const fs::path aside = engine::MoveAside(dir / "f", {"-wal", "-shm"});
        EXPECT_EQ(aside, dir / c.expected);
        EXPECT_FALSE(fs::exists(dir / "f"));
        EXPECT_EQ(Read(aside), "broken");
        for (const char* name : c.present) {
            if (std::string(name) == "f-wal") {
                EXPECT_EQ(Read(aside.string() + "-wal"), "f-wal") << "the side file goes with it";
                EXPECT_FALSE(fs::exists(dir / "f-wal"));
            } else {
                EXPECT_EQ(Read(dir / name), name) << "an older one is kept";
            }
        }
        EXPECT_FALSE(fs::exists(dir / "f.broken-1-shm")) << "a side file that is not there is not made";
    }
    // An empty path is the answer when there is no file to set aside.
    EXPECT_EQ(engine::MoveAside(dir / "missing"), fs::path()) << "nothing to move";
}

}  // namespace

#include "engine/core/ContentJson.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Runs `read` with no file handle free (the soft open-file limit at the lowest
// free number), then puts the limit back.
void WithNoHandleFree(const std::function<void()>& read) {
    rlimit was{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &was), 0);
    const int lowest = open("/dev/null", O_RDONLY);
    ASSERT_GE(lowest, 0);
    close(lowest);
    rlimit none{static_cast<rlim_t>(lowest), was.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    read();
    setrlimit(RLIMIT_NOFILE, &was);
}

// A file that cannot be read says why; only a resource running out (not the
// file's fault) is a ContentReadError, which the program reports apart from
// bad content.
TEST(ContentReadTest, AFileThatCannotBeReadSaysWhyAndRunningOutIsNoFaultOfTheContent) {
    const fs::path dir = fs::temp_directory_path() / ("lantern-content-read-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "good.json") << R"({"a": 1})";
    struct Case {
        const char* what;
        fs::path file;
        bool noHandleFree;
        const char* reason;
        bool unreadable;  // a ContentReadError
    };
    const Case cases[] = {
        {"a missing file", dir / "missing.json", false, "(No such file or directory)", false},
        {"no file handle free", dir / "good.json", true, "(Too many open files)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string message;
        bool unreadable = false;
        auto read = [&] {
            try {
                ReadContentFile(c.file);
            } catch (const ContentReadError& e) {
                message = e.what();
                unreadable = true;
            } catch (const ContentError& e) {
                message = e.what();
            }
        };
        if (c.noHandleFree) {
            WithNoHandleFree(read);
        } else {
            read();
        }
        EXPECT_EQ(message, c.file.string() + ": cannot be read " + c.reason);
        EXPECT_EQ(unreadable, c.unreadable);
    }
    EXPECT_EQ(ReadContentFile(dir / "good.json").at("a"), 1);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine

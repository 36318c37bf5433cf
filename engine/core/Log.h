#pragma once

#include "engine/core/EnumNames.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Anything a log line can be about (scene objects and components).
class LogContext {
public:
    virtual ~LogContext() = default;
    virtual std::string DescribeForLog() const = 0;
};

enum class LogLevel : int { Debug = 0, Warning = 1, Error = 2 };

// One line written to the log. `context` is the path of the object the line is
// about ("Root/Child (Type)"), empty when none was given.
struct LogEntry {
    LogLevel level = LogLevel::Debug;
    std::string message;
    std::string context;
    double time = 0.0;  // simulated seconds since start-up when the line was written
};

// The game's log. Lines go to every sink in the order the sinks were added.
// With no sink the line is dropped.
class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;

    static void Debug(std::string_view message, const LogContext* context = nullptr);
    static void Warning(std::string_view message, const LogContext* context = nullptr);
    static void Error(std::string_view message, const LogContext* context = nullptr);
    static void Write(LogLevel level, std::string_view message, const LogContext* context = nullptr);

    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // The clock stamped on each line; the world installs its own.
    static void SetTimeSource(std::function<double()> source);
};

// Collects every log line written while it lives (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    // Lines of the level whose message contains `text`.
    int Count(LogLevel level, std::string_view text = {}) const;
    bool Contains(LogLevel level, std::string_view text) const { return Count(level, text) > 0; }
    void Clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
    int sink_ = 0;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::LogLevel, {engine::LogLevel::Debug, "Debug"}, {engine::LogLevel::Warning, "Warning"},
                  {engine::LogLevel::Error, "Error"})

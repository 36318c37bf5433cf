/*
 * Turns each message into a LogEntry and hands it to the registered sinks. LogCapture is one such
 * sink, registered for as long as it lives. The sink list, clock and id counter are shared by the
 * whole process.
 */
#include "engine/core/Log.h"

#include <utility>

namespace engine {

namespace {
struct SinkEntry {
    int id;
    Log::Sink sink;
};
std::vector<SinkEntry>& Sinks() {
    // Built on first use, so a sink can be added during another file's static initialisation.
    static std::vector<SinkEntry> sinks;
    return sinks;
}
std::function<double()>& TimeSource() {
    static std::function<double()> source;
    return source;
}
int nextSinkId = 1;
}  // namespace

void Log::Debug(std::string_view message, const LogContext* context) { Write(LogLevel::Debug, message, context); }
void Log::Warning(std::string_view message, const LogContext* context) { Write(LogLevel::Warning, message, context); }
void Log::Error(std::string_view message, const LogContext* context) { Write(LogLevel::Error, message, context); }

void Log::Write(LogLevel level, std::string_view message, const LogContext* context) {
    auto& sinks = Sinks();
    // Leaves before the message is copied or the context described, which keeps unheard lines
    // cheap.
    if (sinks.empty()) return;
    LogEntry entry;
    entry.level = level;
    entry.message = std::string(message);
    if (context) entry.context = context->DescribeForLog();
    if (TimeSource()) entry.time = TimeSource()();
    // A sink may add or remove sinks; iterate over a snapshot.
    auto snapshot = sinks;
    // A sink removed by an earlier one during this loop still receives the current line.
    for (auto& s : snapshot) s.sink(entry);
}

int Log::AddSink(Sink sink) {
    // Ids count up from 1 and are not reused after a removal, so an old id cannot remove a newer
    // sink.
    int id = nextSinkId++;
    Sinks().push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(int id) {
    auto& sinks = Sinks();
    for (auto it = sinks.begin(); it != sinks.end(); ++it) {
        if (it->id == id) {
            sinks.erase(it);
            return;
        }
    }
}

void Log::SetTimeSource(std::function<double()> source) { TimeSource() = std::move(source); }

LogCapture::LogCapture() {
    // The sink holds `this`, so the destructor must remove it before the entries go away.
    sink_ = Log::AddSink([this](const LogEntry& e) { entries_.push_back(e); });
}

LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

int LogCapture::Count(LogLevel level, std::string_view text) const {
    int n = 0;
    for (const auto& e : entries_) {
        // An empty `text` is found at position 0 of every message, so the default counts all lines
        // of the level.
        if (e.level == level && e.message.find(text) != std::string::npos) ++n;
    }
    return n;
}

}  // namespace engine

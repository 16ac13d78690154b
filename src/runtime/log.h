#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dy {

enum class LogLevel : char { info = 'I', error = 'E' };

struct LogLine {
    double time;
    LogLevel level;
    std::string text;
};

// The diagnostic log: two levels, each line stamped with game time. Sinks (a file, the
// console, a test's capture) see every line as it is written.
class Log {
public:
    using Sink = std::function<void(const LogLine&)>;
    void info(std::string text) { write(LogLevel::info, std::move(text)); }
    void error(std::string text) { write(LogLevel::error, std::move(text)); }
    void write(LogLevel level, std::string text);
    // A sink added late still sees what was written before the first one came (a fault in
    // particles.json is found while the runtime is built, before any file is attached).
    void addSink(Sink s);
    void setClock(const double* gameTime) { clock_ = gameTime; }
    bool trace = false;  // one line for every step that runs
    static std::string format(const LogLine& l);

private:
    std::vector<Sink> sinks_;
    std::vector<LogLine> early_;
    const double* clock_ = nullptr;
};

}  // namespace dy

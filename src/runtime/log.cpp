#include "log.h"

#include <cstdio>

namespace dy {

void Log::write(LogLevel level, std::string text) {
    LogLine l{clock_ ? *clock_ : 0.0, level, std::move(text)};
    if (sinks_.empty() && early_.size() < 64) early_.push_back(l);
    for (auto& s : sinks_) s(l);
}

void Log::addSink(Sink s) {
    for (const LogLine& l : early_) s(l);
    sinks_.push_back(std::move(s));
}

std::string Log::format(const LogLine& l) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.3f %c ", l.time, static_cast<char>(l.level));
    return stamp + l.text;
}

}  // namespace dy

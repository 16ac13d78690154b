#include "log.h"

#include <cstdio>

namespace dy {

void Log::write(LogLevel level, std::string text) {
    LogLine l{clock_ ? *clock_ : 0.0, level, std::move(text)};
    for (auto& s : sinks_) s(l);
}

std::string Log::format(const LogLine& l) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.3f %c ", l.time, static_cast<char>(l.level));
    return stamp + l.text;
}

}  // namespace dy

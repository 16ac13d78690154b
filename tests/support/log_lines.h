#pragma once
// The diagnostic log kept in memory, and what tests ask of it.
#include <string>
#include <vector>

#include "runtime/log.h"

namespace dy::test {

class LogLines {
public:
    void listenTo(Log& log) {
        log.addSink([this](const LogLine& l) { lines.push_back(l); });
    }
    // Time of the nth line containing `text`; -1 if there is none.
    double timeOf(const std::string& text, size_t nth = 0) const {
        for (auto& l : lines)
            if (l.text.find(text) != std::string::npos && nth-- == 0) return l.time;
        return -1;
    }
    double lastTimeOf(const std::string& text) const {
        double t = -1;
        for (auto& l : lines)
            if (l.text.find(text) != std::string::npos) t = l.time;
        return t;
    }
    size_t countOf(const std::string& text) const {
        size_t n = 0;
        for (auto& l : lines) n += l.text.find(text) != std::string::npos;
        return n;
    }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (auto& l : lines)
            if (l.level == LogLevel::error) out.push_back(l.text);
        return out;
    }
    std::vector<LogLine> lines;
};

}  // namespace dy::test

#pragma once
#include <string>
#include <vector>

namespace dy {

// Where the game's data and font are, wherever the game was put: beside the binary (a
// build tree), under the install prefix the binary sits in (bin/ next to share/duckyard/),
// or in the source tree it was built from.
struct InstallPaths {
    std::string dataDir;
    std::string font;
};

// The folder holding the running binary; empty when the system does not say.
std::string executableDir();

// The first candidate that holds the game's scenes, and the first readable font; each
// empty when none does. `builtData` and `builtFont` are where the build put them.
InstallPaths findInstallPaths(const std::string& exeDir, const std::string& builtData, const std::string& builtFont);

// The places looked at, in order (for the error message when none holds anything).
std::vector<std::string> dataCandidates(const std::string& exeDir, const std::string& builtData);

}  // namespace dy

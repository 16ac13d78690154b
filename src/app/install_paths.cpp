#include "install_paths.h"

#include <filesystem>

namespace dy {

namespace fs = std::filesystem;

namespace {
constexpr const char* kFontName = "DejaVuSans-Bold.ttf";

bool holdsScenes(const std::string& dir) {
    std::error_code ec;
    return !dir.empty() && fs::is_directory(fs::path(dir) / "scenes", ec);
}
bool isFile(const std::string& f) {
    std::error_code ec;
    return !f.empty() && fs::is_regular_file(f, ec);
}
}  // namespace

std::string executableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

std::vector<std::string> dataCandidates(const std::string& exeDir, const std::string& builtData) {
    std::vector<std::string> v;
    if (!exeDir.empty()) {
        v.push_back((fs::path(exeDir) / "data").string());
        v.push_back((fs::path(exeDir) / ".." / "share" / "duckyard" / "data").lexically_normal().string());
    }
    v.push_back(builtData);
    return v;
}

InstallPaths findInstallPaths(const std::string& exeDir, const std::string& builtData, const std::string& builtFont) {
    InstallPaths p;
    for (const std::string& d : dataCandidates(exeDir, builtData))
        if (holdsScenes(d)) {
            p.dataDir = d;
            break;
        }
    std::vector<std::string> fonts;
    if (!exeDir.empty()) {
        fonts.push_back((fs::path(exeDir) / "fonts" / kFontName).string());
        fonts.push_back((fs::path(exeDir) / ".." / "share" / "duckyard" / "fonts" / kFontName).lexically_normal().string());
    }
    fonts.push_back(builtFont);
    for (const std::string& f : fonts)
        if (isFile(f)) {
            p.font = f;
            break;
        }
    return p;
}

}  // namespace dy

#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.h"

namespace dy {

// What the page's address may ask of the game. Only these parameters are read, and each
// becomes the command-line option of the same name, checked by the same parser; nothing
// from the address names a file. Others (a link's tracking tags) are ignored.
//   ?autoplay ?offline ?trace ?scene=N|NAME ?seed=S ?ads=... ?ends=... ?laps=N
//   ?ads-network=sim|none  --ad-network (the page has none unless asked: no test ads)
//   ?settings=NAME  a store configuration of the data by name (store-families), as --settings
//   ?steps=N  fixed frames of 1/60 s per animation frame, 1 to 64 (fast runs for tests)
//   ?log      every diagnostic line to the browser's console
//   ?texture-mb=N  the textures' memory budget (8 to 4096; the browser test sets it small
//            so that pictures let go and made again are drawn throughout the story)
struct PageOptions {
    Options game;
    int steps = 0;  // 0: one frame per animation frame, at the page's own pace
    bool log = false;
    double textureBudgetMB = 192;
    std::string settings;  // the name of a store configuration in the data; empty: none
};

// What the page plays with when its address names no ad network: no SDK, no test ads.
inline constexpr const char* kPageAdNetwork = "none";

// The page's options before its address has been read (or when the address is mistyped).
PageOptions defaultPageOptions();

// `pairs` are the address's parameters, decoded, in order. On a mistake returns the message.
std::optional<std::string> parsePageOptions(const std::vector<std::pair<std::string, std::string>>& pairs, PageOptions& out);

// "name<TAB>value" lines, as the page hands them over.
std::vector<std::pair<std::string, std::string>> splitPageQuery(const std::string& lines);

}  // namespace dy

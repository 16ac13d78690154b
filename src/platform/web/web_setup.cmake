# What the web build needs before the layers: Debian's emscripten has no CMake package for
# nlohmann/json, and the page's file system holds the data where the game looks for it.

# nlohmann/json is header-only; the web build sees the system's copy and nothing else of
# the system's include folder.
set(WEB_INCLUDE "${CMAKE_BINARY_DIR}/include")
file(MAKE_DIRECTORY "${WEB_INCLUDE}")
file(CREATE_LINK /usr/include/nlohmann "${WEB_INCLUDE}/nlohmann" SYMBOLIC)
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE "${WEB_INCLUDE}")
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)

# The data package is unpacked at /data, the font at /fonts (see web_page.cmake).
set(DUCKYARD_DATA_DIR "/data")
set(DUCKYARD_FONT "/fonts/DejaVuSans-Bold.ttf")

# C++ exceptions end a step that meets a missing object and carry scene-data errors; the
# page must catch them too (emscripten leaves that off by default).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

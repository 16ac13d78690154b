# The web build: the same runtime, game and scene data over src/platform/web, compiled by
# Debian's emscripten into one folder any static server can serve (DUCKYARD_WEB_OUT):
# index.html, duckyard.js, duckyard.wasm and duckyard.data (the scene data, art, sounds
# and font, unpacked into the page's file system before the game starts).
set(DUCKYARD_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "where the page is written")

# nlohmann/json is header-only; the web build sees the system's copy and nothing else of
# the system's include folder.
set(WEB_INCLUDE "${CMAKE_BINARY_DIR}/include")
file(MAKE_DIRECTORY "${WEB_INCLUDE}")
file(CREATE_LINK /usr/include/nlohmann "${WEB_INCLUDE}/nlohmann" SYMBOLIC)

# C++ exceptions end a step that meets bad data and carry scene-data errors; they must be
# caught on the web as well.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

file(GLOB RUNTIME_SRC CONFIGURE_DEPENDS src/runtime/*.cpp)
add_library(duckyard_runtime STATIC ${RUNTIME_SRC})
target_include_directories(duckyard_runtime PUBLIC src)
target_include_directories(duckyard_runtime SYSTEM PUBLIC "${WEB_INCLUDE}")

add_library(duckyard_headless STATIC src/platform/headless/headless_platform.cpp)
target_link_libraries(duckyard_headless PUBLIC duckyard_runtime)

# The threaded ad-network worker has a page twin (page_worker.cpp), picked by its header.
file(GLOB_RECURSE GAME_SRC CONFIGURE_DEPENDS src/game/*.cpp src/components/*.cpp src/scenes/*.cpp src/ads/*.cpp src/bot/*.cpp)
list(FILTER GAME_SRC EXCLUDE REGEX "src/ads/sim/sim_worker\\.cpp$")
add_library(duckyard_game STATIC ${GAME_SRC})
target_link_libraries(duckyard_game PUBLIC duckyard_runtime)

file(GLOB APP_SRC CONFIGURE_DEPENDS src/app/*.cpp)
add_library(duckyard_app STATIC ${APP_SRC})
target_link_libraries(duckyard_app PUBLIC duckyard_game duckyard_headless)
target_compile_definitions(duckyard_app PUBLIC DUCKYARD_DATA_DIR="/data" DUCKYARD_FONT="/fonts/DejaVuSans-Bold.ttf")

file(GLOB WEB_SRC CONFIGURE_DEPENDS src/platform/web/*.cpp)
set(WEB_JS "${CMAKE_SOURCE_DIR}/src/platform/web/web_page.js")
add_executable(duckyard ${WEB_SRC})
target_link_libraries(duckyard PRIVATE duckyard_app)
set_target_properties(duckyard PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${DUCKYARD_WEB_OUT}"
    LINK_DEPENDS "${WEB_JS}")
target_link_options(duckyard PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=33554432
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    -sEXPORTED_RUNTIME_METHODS=UTF8ToString
    -lGL
    "--js-library=${WEB_JS}"
    "--preload-file=${CMAKE_SOURCE_DIR}/data@/data"
    "--preload-file=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")

# The page around the game, and the boot picture it shows at once while the rest arrives.
file(GLOB_RECURSE WEB_DATA CONFIGURE_DEPENDS data/*)
set_property(TARGET duckyard APPEND PROPERTY LINK_DEPENDS "${WEB_DATA}")
foreach(page_file IN ITEMS "web/index.html" "data/sprites/screens/boot_bg.svg")
    get_filename_component(page_name "${page_file}" NAME)
    add_custom_command(OUTPUT "${DUCKYARD_WEB_OUT}/${page_name}"
        COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/${page_file}" "${DUCKYARD_WEB_OUT}/${page_name}"
        DEPENDS "${CMAKE_SOURCE_DIR}/${page_file}")
    list(APPEND PAGE_OUTPUTS "${DUCKYARD_WEB_OUT}/${page_name}")
endforeach()
add_custom_target(duckyard_page ALL DEPENDS ${PAGE_OUTPUTS})

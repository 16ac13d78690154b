# The web platform and the page: one folder any static server can serve (DUCKYARD_WEB_OUT):
# index.html, duckyard.js, duckyard.wasm, and the scene data, art, sounds and font in packs
# (packs.json, packs/*.pack) that the page puts into its file system: the first before the
# game starts, the others while it plays.
set(DUCKYARD_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "where the page is written")

# The four platform pieces see the runtime alone, as sdl/ does.
file(GLOB WEB_SRC CONFIGURE_DEPENDS src/platform/web/*.cpp)
add_library(duckyard_web STATIC ${WEB_SRC})
duckyard_layer(duckyard_web runtime platform/web)
target_link_libraries(duckyard_web PRIVATE duckyard_runtime)

# The page's entry point puts the game together over them, as src/main.cpp does over SDL.
set(WEB_JS "${CMAKE_SOURCE_DIR}/src/platform/web/web_page.js")
file(GLOB WEB_APP_SRC CONFIGURE_DEPENDS src/app/web/*.cpp)
add_executable(duckyard ${WEB_APP_SRC})
duckyard_layer(duckyard runtime platform components ads game scenes bot app)
target_link_libraries(duckyard PRIVATE duckyard_app duckyard_web ${DUCKYARD_LAYERS} duckyard_headless)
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
    -sFORCE_FILESYSTEM=1)

# The data packs, in the order the story reaches its scenes (the boot and loading screens
# are in the first pack). The script refuses a scene of data/scenes missing here. It runs
# on every build and rewrites a pack only when it changes.
set(WEB_STORY_ORDER "mainmenu;intro;scene1;scene2;scene3;scene4;mini1;scene5;scene6;scene7;scene8;scene9")
find_package(Python3 REQUIRED COMPONENTS Interpreter)
# Of the font only the letters the game writes (Latin and its punctuation), a tenth of the
# whole: it is most of the first pack, which the boot screen waits for.
find_program(PYFTSUBSET pyftsubset REQUIRED)
set(WEB_FONT_SOURCE "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
set(WEB_FONT "${CMAKE_BINARY_DIR}/font/DejaVuSans-Bold.ttf")
add_custom_command(OUTPUT "${WEB_FONT}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/font"
    COMMAND "${PYFTSUBSET}" "${WEB_FONT_SOURCE}" "--unicodes=U+0020-007E,U+00A0-00FF,U+2010-2027,U+20AC"
        "--layout-features=*" "--output-file=${WEB_FONT}"
    DEPENDS "${WEB_FONT_SOURCE}"
    VERBATIM)
add_custom_target(duckyard_font DEPENDS "${WEB_FONT}")
add_custom_target(duckyard_packs ALL
    COMMAND Python3::Interpreter "${CMAKE_SOURCE_DIR}/src/platform/web/web_packs.py" "${CMAKE_SOURCE_DIR}/data"
        "${WEB_FONT}" "${DUCKYARD_WEB_OUT}" "${WEB_STORY_ORDER}"
    DEPENDS "${CMAKE_SOURCE_DIR}/src/platform/web/web_packs.py"
    VERBATIM)
add_dependencies(duckyard_packs duckyard_font)

# The page around the game, its ad side, its privacy policy page, and the boot picture it
# shows at once while the rest arrives.
foreach(page_file IN ITEMS "web/index.html" "web/ad_page.js" "web/privacy.html" "data/sprites/screens/boot_bg.svg")
    get_filename_component(page_name "${page_file}" NAME)
    add_custom_command(OUTPUT "${DUCKYARD_WEB_OUT}/${page_name}"
        COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/${page_file}" "${DUCKYARD_WEB_OUT}/${page_name}"
        DEPENDS "${CMAKE_SOURCE_DIR}/${page_file}")
    list(APPEND PAGE_OUTPUTS "${DUCKYARD_WEB_OUT}/${page_name}")
endforeach()

# The publisher's ad settings (docs/ads.md), served beside the page as ad-settings.json. The
# shipped file asks for no ads and names no ids; a publisher builds with their own:
#   cmake --preset web -DDUCKYARD_WEB_AD_SETTINGS=/path/to/their-ad-settings.json
set(DUCKYARD_WEB_AD_SETTINGS "${CMAKE_SOURCE_DIR}/web/ad-settings.json" CACHE FILEPATH
    "the web ad settings the page is built with")
if(NOT EXISTS "${DUCKYARD_WEB_AD_SETTINGS}" OR IS_DIRECTORY "${DUCKYARD_WEB_AD_SETTINGS}")
    message(FATAL_ERROR "DUCKYARD_WEB_AD_SETTINGS: no file ${DUCKYARD_WEB_AD_SETTINGS}")
endif()
add_custom_command(OUTPUT "${DUCKYARD_WEB_OUT}/ad-settings.json"
    COMMAND ${CMAKE_COMMAND} -E copy "${DUCKYARD_WEB_AD_SETTINGS}" "${DUCKYARD_WEB_OUT}/ad-settings.json"
    DEPENDS "${DUCKYARD_WEB_AD_SETTINGS}")
list(APPEND PAGE_OUTPUTS "${DUCKYARD_WEB_OUT}/ad-settings.json")
add_custom_target(duckyard_page ALL DEPENDS ${PAGE_OUTPUTS})

# What makes the page an app a phone installs: its manifest and home-screen icons (drawn by
# tools/gen-icons.sh, committed), in the same folders as under web/.
file(GLOB APP_ICONS CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/icons/*.png")
foreach(app_file IN ITEMS "${CMAKE_SOURCE_DIR}/web/manifest.webmanifest" ${APP_ICONS})
    file(RELATIVE_PATH app_name "${CMAKE_SOURCE_DIR}/web" "${app_file}")
    add_custom_command(OUTPUT "${DUCKYARD_WEB_OUT}/${app_name}"
        COMMAND ${CMAKE_COMMAND} -E copy "${app_file}" "${DUCKYARD_WEB_OUT}/${app_name}"
        DEPENDS "${app_file}")
    list(APPEND APP_OUTPUTS "${DUCKYARD_WEB_OUT}/${app_name}")
endforeach()
add_custom_target(duckyard_app_files ALL DEPENDS ${APP_OUTPUTS})

# The service worker comes last: it lists and hashes whatever the folder then holds. It runs
# on every build (hashing the folder takes a moment) and rewrites sw.js only on a change.
add_custom_target(duckyard_worker ALL
    COMMAND ${CMAKE_COMMAND} "-DWEB_OUT=${DUCKYARD_WEB_OUT}" "-DTEMPLATE=${CMAKE_SOURCE_DIR}/web/sw.js.in"
        -P "${CMAKE_SOURCE_DIR}/src/platform/web/web_worker.cmake"
    DEPENDS "${CMAKE_SOURCE_DIR}/web/sw.js.in" "${CMAKE_SOURCE_DIR}/src/platform/web/web_worker.cmake"
    VERBATIM)
add_dependencies(duckyard_worker duckyard duckyard_page duckyard_app_files duckyard_packs)

# After the worker, so its own file is compressed too (and it lists no compressed copy).
add_custom_target(duckyard_precompress ALL
    COMMAND ${CMAKE_COMMAND} "-DWEB_OUT=${DUCKYARD_WEB_OUT}"
        -P "${CMAKE_SOURCE_DIR}/src/platform/web/web_precompress.cmake"
    DEPENDS "${CMAKE_SOURCE_DIR}/src/platform/web/web_precompress.cmake"
    VERBATIM)
add_dependencies(duckyard_precompress duckyard_worker)

# Writes the page's service worker (sw.js) from its template once everything else is in the
# page's folder: the list of every file there with its SHA-256, and the build's stamp, a
# hash of that list. Whatever the folder serves is stored for offline play, files added to
# the page later included; a change to any of them makes a new stamp.
#
#   cmake -DWEB_OUT=<page folder> -DTEMPLATE=<web/sw.js.in> -P web_worker.cmake
if(NOT IS_DIRECTORY "${WEB_OUT}" OR NOT EXISTS "${TEMPLATE}")
    message(FATAL_ERROR "web_worker.cmake: needs -DWEB_OUT=<page folder> and -DTEMPLATE=<sw.js.in>")
endif()

get_filename_component(WEB_OUT "${WEB_OUT}" ABSOLUTE)
file(GLOB_RECURSE served RELATIVE "${WEB_OUT}" LIST_DIRECTORIES false "${WEB_OUT}/*")
list(SORT served)
set(entries "")
set(manifest "")
foreach(name IN LISTS served)
    # The worker is not a file of the build it stores (the browser fetches it itself),
    # hidden files are no part of the page, and the .gz and .br copies are the same files
    # in another encoding, which the server picks for each request.
    if(name STREQUAL "sw.js" OR name MATCHES "(^|/)\\." OR name MATCHES "\\.(gz|br)$")
        continue()
    endif()
    file(SHA256 "${WEB_OUT}/${name}" hash)
    string(REPLACE "\\" "\\\\" quoted "${name}")
    string(REPLACE "\"" "\\\"" quoted "${quoted}")
    list(APPEND entries "\n  [\"${quoted}\", \"${hash}\"]")
    string(APPEND manifest "${name} ${hash}\n")
endforeach()
list(FIND served "index.html" index_at)
if(index_at LESS 0)
    message(FATAL_ERROR "web_worker.cmake: no index.html in ${WEB_OUT}")
endif()

list(JOIN entries "," DUCKYARD_FILES)
set(DUCKYARD_FILES "[${DUCKYARD_FILES}\n]")
string(SHA256 stamp "${manifest}")
string(SUBSTRING "${stamp}" 0 16 DUCKYARD_BUILD)
# Written only when it changes, so an unchanged build keeps its worker byte for byte.
configure_file("${TEMPLATE}" "${WEB_OUT}/sw.js" @ONLY)

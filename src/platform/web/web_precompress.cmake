# Writes a gzip copy (NAME.gz) and, where Debian's brotli is installed, a brotli copy
# (NAME.br) beside each file of the page that compresses: the text, the wasm and the data
# package. A server that finds one sends it with its Content-Encoding instead of
# compressing on every request (tools/web-serve does). Pictures that are compressed
# already (PNG) are left alone. A copy is rewritten only when its file is newer, and a copy
# whose file is gone is removed. Both encoders are run without names or times in their
# output, so a build gives the same bytes every time.
#
#   cmake -DWEB_OUT=<page folder> -P web_precompress.cmake
if(NOT IS_DIRECTORY "${WEB_OUT}")
    message(FATAL_ERROR "web_precompress.cmake: needs -DWEB_OUT=<page folder>")
endif()
find_program(GZIP gzip REQUIRED)
find_program(BROTLI brotli)

file(GLOB_RECURSE served LIST_DIRECTORIES false "${WEB_OUT}/*")
foreach(file IN LISTS served)
    if(file MATCHES "\\.(gz|br)$")
        string(REGEX REPLACE "\\.(gz|br)$" "" source "${file}")
        if(NOT EXISTS "${source}")
            file(REMOVE "${file}")
        endif()
        continue()
    endif()
    if(NOT file MATCHES "\\.(html|js|wasm|data|pack|svg|json|webmanifest|css|txt)$")
        continue()
    endif()
    if(NOT EXISTS "${file}.gz" OR "${file}" IS_NEWER_THAN "${file}.gz")
        execute_process(COMMAND "${GZIP}" -9 -n -c "${file}" OUTPUT_FILE "${file}.gz" RESULT_VARIABLE failed)
        if(failed)
            file(REMOVE "${file}.gz")
            message(FATAL_ERROR "web_precompress.cmake: gzip failed on ${file}")
        endif()
    endif()
    if(BROTLI AND (NOT EXISTS "${file}.br" OR "${file}" IS_NEWER_THAN "${file}.br"))
        execute_process(COMMAND "${BROTLI}" -q 11 -f -o "${file}.br" "${file}" RESULT_VARIABLE failed)
        if(failed)
            file(REMOVE "${file}.br")
            message(FATAL_ERROR "web_precompress.cmake: brotli failed on ${file}")
        endif()
        # brotli gives its output the file's own time, cut to the second: older than the
        # file, the copy would look stale to the server and to the next build.
        file(TOUCH_NOCREATE "${file}.br")
    endif()
endforeach()

# The whole game twice, one seed, a lossy ad network: the bot, the ads and every step must
# come out the same, so the traces and the dumps are identical byte for byte.
#   cmake -DGAME=path/to/duckyard -DOUT=dir -P whole_game_determinism.cmake
# A seed whose consent answers come while the boot screen waits: a slower one rightly
# leaves the run without ads, and then there are no faults to repeat.
set(ads "fill=0.5,load-fail=0.3,latency=0.4,slow=0.3,show-throw=0.2,init-fail=1,consent=required")
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
foreach(run a b)
    execute_process(
        COMMAND "${GAME}" --headless --autoplay --seconds 130 --seed 18 --ads "${ads}" --trace
                --log "${OUT}/${run}.log" --dump "${OUT}/${run}-60.json@60" --dump "${OUT}/${run}.json"
        RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "run ${run} ended with ${rc}")
    endif()
endforeach()

# Two empty runs would agree too: the run must have played, failed ads and all.
file(READ "${OUT}/a.log" log)
foreach(needed "step scene1." "load scene 3 \"scene2\"" "failed to load an ad" "Google Mobile Ads initialization failed.")
    string(FIND "${log}" "${needed}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the run never logged \"${needed}\"")
    endif()
endforeach()

foreach(file a.log a-60.json a.json)
    string(REGEX REPLACE "^a" "b" other "${file}")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT}/${file}" "${OUT}/${other}" RESULT_VARIABLE differ)
    if(differ)
        file(STRINGS "${OUT}/${file}" left)
        file(STRINGS "${OUT}/${other}" right)
        list(LENGTH left n)
        foreach(i RANGE ${n})
            list(GET left ${i} l)
            list(GET right ${i} r)
            if(NOT l STREQUAL r)
                message(FATAL_ERROR "${file} and ${other} differ at line ${i}:\n  ${l}\n  ${r}")
            endif()
        endforeach()
        message(FATAL_ERROR "${file} and ${other} differ")
    endif()
endforeach()

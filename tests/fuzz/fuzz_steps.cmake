# The steps every fuzz run script takes, included by run_*_fuzz.cmake. The
# scripts are called by CTest with:
#   -DCLANGXX=<clang++> -DSOURCE_DIR=<repo root> -DWORK_DIR=<scratch dir> -DSECONDS=<run time>

# Starts with an empty working folder and an empty seed corpus in it.
function(fuzz_start)
  file(REMOVE_RECURSE ${WORK_DIR})
  file(MAKE_DIRECTORY ${WORK_DIR}/corpus)
endfunction()

# fuzz_run(<what> COMMAND <command...>): runs the command (any further
# execute_process options after it); a failure stops the script with <what>.
function(fuzz_run what)
  execute_process(${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what}")
  endif()
endfunction()

# fuzz_write_seeds(<name> SOURCES <files...> [LIBS <-lx...>])
# Builds tests/fuzz/<name>_seeds.cpp with the given sources and has it write
# the seed corpus.
function(fuzz_write_seeds name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  fuzz_run("building the seed generator failed"
    COMMAND ${CLANGXX} -std=c++20 -O1 -g -I${SOURCE_DIR} ${SOURCE_DIR}/tests/fuzz/${name}_seeds.cpp ${ARG_SOURCES}
            ${ARG_LIBS} -o ${WORK_DIR}/${name}_seeds)
  fuzz_run("writing the seed corpus failed" COMMAND ${WORK_DIR}/${name}_seeds ${WORK_DIR}/corpus)
endfunction()

# fuzz_build_and_run(<name> SOURCES <files...> [LIBS <-lx...>] MAX_LEN <bytes>)
# Builds tests/fuzz/<name>_fuzz.cpp with the given sources under the fuzzer
# and the sanitizers, then runs it for SECONDS on the corpus, in WORK_DIR.
# The memory limit catches outsized allocations.
function(fuzz_build_and_run name)
  cmake_parse_arguments(ARG "" "MAX_LEN" "SOURCES;LIBS" ${ARGN})
  fuzz_run("building the fuzzer failed"
    COMMAND ${CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
            -I${SOURCE_DIR} ${SOURCE_DIR}/tests/fuzz/${name}_fuzz.cpp ${ARG_SOURCES} ${ARG_LIBS}
            -o ${WORK_DIR}/${name}_fuzz)
  fuzz_run("the fuzzer found a failing input (see ${WORK_DIR})"
    COMMAND ${WORK_DIR}/${name}_fuzz -max_total_time=${SECONDS} -max_len=${ARG_MAX_LEN} -rss_limit_mb=2048
            -malloc_limit_mb=1100 -print_final_stats=1 ${WORK_DIR}/corpus
    WORKING_DIRECTORY ${WORK_DIR})
endfunction()

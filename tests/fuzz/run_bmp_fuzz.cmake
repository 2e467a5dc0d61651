# Builds the bitmap fuzzer with clang and runs it for a short time on a
# generated seed corpus (arguments in fuzz_steps.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_steps.cmake)
fuzz_start()

set(reader ${SOURCE_DIR}/platform/gdi/bmp_codec.cpp)
fuzz_write_seeds(bmp SOURCES ${reader})
# Inputs up to 64 KiB.
fuzz_build_and_run(bmp SOURCES ${reader} MAX_LEN 65536)

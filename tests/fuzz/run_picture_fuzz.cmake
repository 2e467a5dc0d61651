# Builds the picture fuzzer (GIF decoder and file-information probe) with
# clang and runs it for a short time on a generated seed corpus (arguments
# in fuzz_steps.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_steps.cmake)
fuzz_start()

fuzz_write_seeds(picture SOURCES ${SOURCE_DIR}/platform/gdi/gif_codec.cpp LIBS -lgif)
# Inputs up to 64 KiB.
fuzz_build_and_run(picture
  SOURCES
    ${SOURCE_DIR}/platform/gdi/gif_codec.cpp
    ${SOURCE_DIR}/platform/gdi/image_format.cpp
    ${SOURCE_DIR}/platform/picture/picture_info.cpp
    ${SOURCE_DIR}/platform/picture/exif_block.cpp
  LIBS -lgif -lexif
  MAX_LEN 65536)

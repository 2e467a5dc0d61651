# Declarations shared by the tests of the lounge program and its pages;
# each folder that uses them includes this file.

# Media made by scripts into the fixture folder (cached there): the clips of
# the Video visit and the virtual camcorder's tapes.
set(lounge_video_visit_clips
  MARIVEL_VIDEO_CLIPS_SCRIPT="${PROJECT_SOURCE_DIR}/tests/lounge/app/make_video_visit_clips.sh"
  MARIVEL_VIDEO_CLIPS_DIR="${MARIVEL_FIXTURE_DIR}/video-visit-clips")
set(lounge_dv_tapes
  DV_TAPES_SCRIPT="${PROJECT_SOURCE_DIR}/tests/outside/dvdevice/make_test_tapes.sh"
  DV_TAPES_DIR="${MARIVEL_FIXTURE_DIR}/dv-tapes")

# lounge_page_test(<name> SOURCES <files...> LIBS <libs...>)
# A page's tests on the headless display: they read the default skin.
function(lounge_page_test name)
  marivel_test(${name} ${ARGN})
  add_dependencies(${name} default_skin)
endfunction()

# lounge_page_bench(<name> SOURCES <files...> LIBS <libs...> [DEFINES <defs...>])
# A benchmark of a page drawn with the default skin, which it finds below
# MARIVEL_TEST_BIN_DIR.
function(lounge_page_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;DEFINES" ${ARGN})
  marivel_benchmark(${name} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS})
  if(TARGET ${name})
    add_dependencies(${name} default_skin)
    target_compile_definitions(${name} PRIVATE MARIVEL_TEST_BIN_DIR="${CMAKE_BINARY_DIR}/bin" ${ARG_DEFINES})
  endif()
endfunction()

# lounge_program_test(<name> SOURCES <files...> LIBS <libs...>
#                     [COMPONENTS <targets...>] [DEFINES <defs...>] [MEDIA|LONG]
#                     [OWN_PROCESS <suites or cases...>])
# Tests that run the lounge program of this build (LOUNGE_PROGRAM): they are
# built after the program, the system core, the default skin and the
# components they drive.
function(lounge_program_test name)
  cmake_parse_arguments(ARG "MEDIA;LONG" "" "SOURCES;LIBS;COMPONENTS;DEFINES;OWN_PROCESS" ${ARGN})
  set(weight "")
  if(ARG_MEDIA)
    set(weight MEDIA)
  elseif(ARG_LONG)
    set(weight LONG)
  endif()
  set(own "")
  if(ARG_OWN_PROCESS)
    set(own OWN_PROCESS ${ARG_OWN_PROCESS})
  endif()
  marivel_test(${name} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS} ${weight} ${own})
  add_dependencies(${name} lounge corebridge coreobject default_skin ${ARG_COMPONENTS})
  target_compile_definitions(${name} PRIVATE LOUNGE_PROGRAM="$<TARGET_FILE:lounge>" ${ARG_DEFINES})
endfunction()

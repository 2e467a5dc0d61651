# marivel_lsan_suppressions(<target> AUDIO|VIDEO|OVERLAY [FONTS])
# Links tests/support/lsan_suppressions.cpp into <target>: the leak checker
# leaves alone what GLib, GStreamer and the media libraries keep until exit.
# AUDIO: sound engines (decoders, the PulseAudio device provider).
# VIDEO: the video libraries of the disc and clip players.
# OVERLAY: video with text overlays (Pango and fontconfig).
# FONTS: besides the set, text drawn with fontconfig's fonts.
function(marivel_lsan_suppressions target set)
  if(NOT set MATCHES "^(AUDIO|VIDEO|OVERLAY)$")
    message(FATAL_ERROR "marivel_lsan_suppressions: unknown set '${set}'")
  endif()
  if(ARGN STREQUAL "FONTS")
    target_compile_definitions(${target} PRIVATE MARIVEL_LSAN_FONTCONFIG)
  elseif(ARGN)
    message(FATAL_ERROR "marivel_lsan_suppressions: unknown option '${ARGN}'")
  endif()
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/lsan_suppressions.cpp)
  target_compile_definitions(${target} PRIVATE MARIVEL_LSAN_GSTREAMER_${set})
endfunction()

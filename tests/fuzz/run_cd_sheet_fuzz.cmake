# Builds the CD image sheet fuzzer (cue sheets and TOC files, through the
# reader the player and the ripper use, into libcdio) with clang and runs it
# for a set time on a seed corpus of typical sheets (arguments in
# fuzz_steps.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_steps.cmake)
fuzz_start()

# The first byte picks the kind: even a cue sheet, odd a TOC. The data
# files are named otherwise than the sheet ("f.cue" over "a.bin").
file(WRITE ${WORK_DIR}/corpus/cue_audio "0FILE \"a.bin\" BINARY\n  TRACK 01 AUDIO\n    TITLE \"One\"\n    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n    INDEX 00 00:00:40\n    INDEX 01 00:00:50\n")
file(WRITE ${WORK_DIR}/corpus/cue_loose "0REM x\nFILE \"a.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 0:0:0\nTRACK 02 AUDIO\nINDEX 01 00:000:050\n")
file(WRITE ${WORK_DIR}/corpus/cue_mixed "0REM x\nPERFORMER \"P\"\nTITLE \"T\"\nFILE \"d.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n  TRACK 02 MODE2/2352\n    PREGAP 00:02:00\n    INDEX 01 00:00:30\n  TRACK 03 AUDIO\n    FLAGS DCP\n    INDEX 01 00:00:60\n")
file(WRITE ${WORK_DIR}/corpus/cue_data2048 "0FILE \"d.bin\" BINARY\n  TRACK 01 MODE1/2048\n    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n    INDEX 01 00:00:60\n")
file(WRITE ${WORK_DIR}/corpus/toc_audio "1CD_DA\nTRACK AUDIO\nFILE \"a.bin\" 0 00:00:50\nTRACK AUDIO\nAUDIOFILE \"a.bin\" 00:00:50\n")
file(WRITE ${WORK_DIR}/corpus/toc_mode2 "1TRACK MODE2\nDATAFILE \"d.bin\"\n")
file(WRITE ${WORK_DIR}/corpus/toc_silence "1TRACK AUDIO\nSILENCE \"x\" #1000 00:01:00\n")
file(WRITE ${WORK_DIR}/corpus/toc_mixed "1CD_ROM\nCATALOG \"1234567890123\"\nTRACK MODE1_RAW\nDATAFILE \"d.bin\" 00:00:30\nTRACK AUDIO\nISRC \"ABCDE1234567\"\nFILE \"d.bin\" 00:00:30\n")
file(WRITE ${WORK_DIR}/corpus/toc_files "1TRACK MODE1_RAW\nDATAFILE \"d.bin\"\nTRACK AUDIO\nNO COPY\nFILE \"a.bin\" 0\n")
file(WRITE ${WORK_DIR}/corpus/toc_text "1CD_DA\nCD_TEXT {\n  LANGUAGE_MAP {\n    0 : EN\n  }\n  LANGUAGE 0 {\n    TITLE \"Disc\"\n    PERFORMER \"Band\"\n  }\n}\nTRACK AUDIO\nCD_TEXT {\n  LANGUAGE 0 {\n    TITLE \"One\"\n  }\n}\nFILE \"a.bin\" 0\n")

# Sheets up to 8 KiB (past the longest line libcdio's own readers take);
# the working folder holds the image's files.
fuzz_build_and_run(cd_sheet
  SOURCES
    ${SOURCE_DIR}/engines/playback/wmhost/library/cd_image_sheet.cpp
    ${SOURCE_DIR}/engines/playback/wmhost/library/cd_toc.cpp
    ${SOURCE_DIR}/platform/media/cdio_log.cpp
    ${SOURCE_DIR}/platform/sys/debug_output.cpp
  LIBS -lcdio
  MAX_LEN 8192)

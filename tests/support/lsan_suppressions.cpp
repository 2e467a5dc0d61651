// GLib and GStreamer keep process-wide allocations (type system, plugin
// registry, thread pools) until exit by design; the leak checker is told to
// leave those alone. Each test executable links this file through
// marivel_lsan_suppressions(), which names the set of libraries its media
// stack loads; the code under test keeps every allocation checked.
#if !defined(MARIVEL_LSAN_GSTREAMER_AUDIO) && !defined(MARIVEL_LSAN_GSTREAMER_VIDEO) && \
    !defined(MARIVEL_LSAN_GSTREAMER_OVERLAY)
#error "link lsan_suppressions.cpp through marivel_lsan_suppressions()"
#endif

// Visible by name even in tests built with hidden symbols: the runtime looks it up.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libglib-2.0.so\n"
         "leak:libgobject-2.0.so\n"
         "leak:libgstreamer-1.0.so\n"
         "leak:libgstbase-1.0.so\n"
         "leak:libgstapp-1.0.so\n"
         "leak:libgstaudio-1.0.so\n"
         "leak:libgstpbutils-1.0.so\n"
         "leak:libgstcoreelements.so\n"
         "leak:libgstplayback.so\n"
         "leak:libgstlibav.so\n"
         "leak:libavcodec.so\n"
         "leak:liborc-0.4.so\n"
         // libsrt (linked by FFmpeg and GStreamer's network elements) keeps its
         // logging set-up from load to exit.
         "leak:libsrt-gnutls.so\n"
#if defined(MARIVEL_LSAN_GSTREAMER_AUDIO)
         // The PulseAudio device provider the device monitor loads keeps its
         // client context when no sound server answers.
         "leak:libavutil.so\n"
         "leak:libmpg123.so\n"
         "leak:libpulse.so\n"
         "leak:libpulsecommon\n"
#elif defined(MARIVEL_LSAN_GSTREAMER_VIDEO)
         "leak:libgstvideo-1.0.so\n"
         "leak:libmpg123.so\n"
#else
         // The text renderer behind the picture overlays keeps its font caches.
         "leak:libgstvideo-1.0.so\n"
         "leak:libgstpango.so\n"
         "leak:libpango-1.0.so\n"
         "leak:libpangoft2-1.0.so\n"
         "leak:libfontconfig.so\n"
#endif
#if defined(MARIVEL_LSAN_FONTCONFIG)
         // fontconfig's configuration parser loses a few hundred bytes once
         // per process, in tests that draw text with the system's fonts.
         "leak:libfontconfig.so\n"
#endif
      ;
}

# The sanitizers' settings for every run of the tests (sourced by test.sh and
# stress.sh); settings already in the environment are kept.
#
# intercept_tls_get_addr=0: GCC 12's runtime intercepts __tls_get_addr and
# takes a dynamic TLS block that happens to start 16 bytes into a page for an
# old glibc's block header, reading the two words before it as the block's
# bounds. The leak checker's tracer then dies at the process's exit ("Tracer
# caught signal 11") and fails a case whose every check passed; it strikes at
# random, more often on a busy machine, in any process that loads modules
# with thread-local data (GStreamer's plugins among them). Without the
# interceptor the blocks are still scanned: glibc allocates them on the heap,
# reachable from each thread's own TLS.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1:intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

// Linked into every target of a sanitizer or fuzz build, so that a test run
// by hand behaves like one run by the scripts. ASAN_OPTIONS still adds to or
// overrides these.
//
// intercept_tls_get_addr=0: the GCC 12 and clang 14 runtimes take a dynamic
// TLS block that happens to start 16 bytes into a page for an old glibc
// header and read a start and size from before it. Mesa's LLVM (loaded by the
// software GL driver) has such blocks; when one lands there, the leak check at
// exit scans a wild range and dies ("Tracer caught signal 11"), which failed
// tests at random, depending only on where the heap put things.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

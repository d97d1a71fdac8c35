/*
 * Sanitizer defaults for the test binaries: the crash-handler test installs
 * its own SIGSEGV handler, which AddressSanitizer would otherwise keep for
 * itself.
 */
extern "C" const char *__asan_default_options() {
    return "allow_user_segv_handler=1";
}

// For test programs that start GStreamer under the leak checker: GLib allocates a block in its
// library initialiser that it keeps for the life of the process. That block, and only blocks
// allocated while shared libraries initialise, is not reported. The full unwinding on allocation
// is what lets the report see that the block comes from a library initialiser.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:_dl_init\n";
}
extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}
#endif

// SDL's own leaks are suppressed by the function that leaks (tests/lsan.supp), which
// needs whole allocation stacks: the fast unwinder stops inside the library. Read
// only by sanitizer builds; LSAN_OPTIONS still adds to it.
extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_options() {
    return "fast_unwind_on_malloc=0";
}

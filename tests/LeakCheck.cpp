// SPDX-License-Identifier: GPL-3.0-or-later
// Leak detection in every sanitized program the tests run: LeakSanitizer is on (the default
// with AddressSanitizer), reading tests/lsan.supp for memory that system libraries keep until
// exit on purpose. Built into the programs so that processes the tests start check too; an
// LSAN_OPTIONS in the environment still adds to or overrides it.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_options() {
    return "suppressions=" LSAN_SUPPRESSIONS ":print_suppressions=0";
}

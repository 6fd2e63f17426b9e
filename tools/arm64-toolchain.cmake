# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the game for 64-bit ARM Linux on a Debian x86-64 machine with the arm64 architecture
# added (tools/cross-arm64 sets that up): Debian's cross compiler, and the arm64 libraries
# installed side by side with the machine's own under /usr/lib/aarch64-linux-gnu.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# The arm64 pkg-config reads the arm64 .pc files only.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")
# Programs built here (the icon renderer, the tests) run under user-mode emulation; the arm64
# loader and libraries are found in the machine's own root, where multiarch put them.
# LeakSanitizer stops the world through ptrace, which the emulator lacks: leaks are checked by
# the x86-64 tests only.
find_program(VOCALES_QEMU_AARCH64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env ASAN_OPTIONS=detect_leaks=0 ${VOCALES_QEMU_AARCH64})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

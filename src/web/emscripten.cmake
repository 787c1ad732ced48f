# SPDX-License-Identifier: GPL-3.0-or-later
# How the core is compiled for WebAssembly (emscripten 3.1.6).
# Failures travel as exceptions: on at compile and link time.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The toolchain's libc++ lacks a few things the core uses; the fallbacks
# come before every source file, so the core's files stay as they are.
add_compile_options("SHELL:-include ${PROJECT_SOURCE_DIR}/src/web/compat/libcxx_fallbacks.h")
# The filters' SSE2 path runs as WebAssembly SIMD (Chromium, Firefox and
# Safari have it).
add_compile_options(-msimd128 -msse2)
# The pages' size counts: the module is optimised for it as well as speed.
add_link_options(-O3)

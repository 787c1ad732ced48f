# SPDX-License-Identifier: GPL-3.0-or-later
# How the core is compiled for WebAssembly (emscripten 3.1.6).
# Failures travel as exceptions: on at compile and link time.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The toolchain's libc++ lacks a few things the core uses; the fallbacks
# come before every source file, so the core's files stay as they are.
add_compile_options("SHELL:-include ${PROJECT_SOURCE_DIR}/src/web/compat/libcxx_fallbacks.h")
# Loops the compiler vectorises run as WebAssembly SIMD (Chromium, Firefox and
# Safari have it).
add_compile_options(-msimd128)
# The link optimises the whole module again, as the sources are.
add_link_options(-O3)

# SPDX-License-Identifier: GPL-3.0-or-later
# How the core is compiled for WebAssembly (emscripten 3.1.6).
# Failures travel as exceptions: on at compile and link time.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The toolchain's libc++ lacks a few things the core uses; the fallbacks
# come before every source file, so the core's files stay as they are.
add_compile_options("SHELL:-include ${PROJECT_SOURCE_DIR}/src/web/compat/libcxx_fallbacks.h")
# No WebAssembly SIMD: Safari before 16.4 cannot start a module that uses it,
# and the core's loops (on the software x87 format) gain nothing from it.
# The link optimises the whole module again, as the sources are.
add_link_options(-O3)

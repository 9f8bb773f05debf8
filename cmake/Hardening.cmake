# Hardening for GCC and Clang on ELF platforms, for every target of ours: stack canaries,
# checked libc calls (with optimisation only, where they work), control-flow protection where
# the compiler has it, a position-independent executable, and relocations made read-only
# before the program starts. -DQUINTARO_HARDENING=OFF leaves all of it out (sanitizer builds).
#
# QUINTARO_HARDENED tells tests/hardening whether to check the program for all of this.
option(QUINTARO_HARDENING "Build with stack protection, fortified libc calls, PIE and full RELRO" ON)
set(QUINTARO_HARDENED FALSE)
if(NOT QUINTARO_HARDENING OR NOT CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$"
   OR NOT CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
    return()
endif()
set(QUINTARO_HARDENED TRUE)

include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
include(CheckPIESupported)

check_cxx_compiler_flag(-fstack-protector-strong QUINTARO_HAS_STACK_PROTECTOR_STRONG)
if(QUINTARO_HAS_STACK_PROTECTOR_STRONG)
    add_compile_options(-fstack-protector-strong)
endif()

# _FORTIFY_SOURCE needs optimisation; some toolchains define it already, so replace theirs.
add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")

check_cxx_compiler_flag(-fcf-protection QUINTARO_HAS_CF_PROTECTION)
if(QUINTARO_HAS_CF_PROTECTION)
    add_compile_options(-fcf-protection)
endif()

check_pie_supported(OUTPUT_VARIABLE quintaro_pie_output LANGUAGES CXX)
if(CMAKE_CXX_LINK_PIE_SUPPORTED)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
else()
    message(WARNING "The linker cannot make a position-independent executable:\n${quintaro_pie_output}")
endif()

check_linker_flag(CXX "LINKER:-z,relro,-z,now" QUINTARO_HAS_RELRO_NOW)
if(QUINTARO_HAS_RELRO_NOW)
    add_link_options("LINKER:-z,relro,-z,now")
endif()

# The hardening that Debian's dpkg-buildflags gives a package (hardening=+all):
# PIE, full RELRO with immediate binding, the strong stack protector, stack
# clash and branch protection, fortified libc calls and format strings that
# cannot be attacker data.
# Fortify at level 3, one above Debian's: the reader's copies go into arrays
# whose room only __builtin_dynamic_object_size works out, so level 2 would leave
# every one of them unchecked. glibc before 2.34 takes 3 as 2.
# ELF only: MinGW's linker knows none of -z relro/now, and Windows has its own
# means.

option(TAVIMO_HARDENING "Build with Debian's hardening flags on Linux" ON)
if(NOT TAVIMO_HARDENING OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    return()
endif()

include(CheckPIESupported)
check_pie_supported(OUTPUT_VARIABLE pie_output LANGUAGES CXX)
if(NOT CMAKE_CXX_LINK_PIE_SUPPORTED)
    message(WARNING "The linker cannot make position independent executables:\n${pie_output}")
endif()
# CMake then compiles executables with -fPIE and links them with -pie. Qt's
# targets append -fPIC, which wins over -fPIE and which Qt built with
# reduce-relocations requires; a -pie link takes either.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
add_link_options(LINKER:-z,relro LINKER:-z,now)

# What Debian 13's dpkg-buildflags adds, where the compiler offers it: stack
# clash protection, and branch protection (-fcf-protection on x86, whose
# CET marks the linker keeps only while every object has them, and glibc's
# start files on Debian 12 and 13 have none; BTI and PAC on AArch64, which
# hardening-check's "Branch Protection" looks for).
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-fstack-clash-protection TAVIMO_HAS_STACK_CLASH_PROTECTION)
if(TAVIMO_HAS_STACK_CLASH_PROTECTION)
    add_compile_options(-fstack-clash-protection)
endif()
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i[3-6]86)$")
    set(branch_protection -fcf-protection)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    set(branch_protection -mbranch-protection=standard)
endif()
if(DEFINED branch_protection)
    check_cxx_compiler_flag(${branch_protection} TAVIMO_HAS_BRANCH_PROTECTION)
    if(TAVIMO_HAS_BRANCH_PROTECTION)
        add_compile_options(${branch_protection})
    endif()
    unset(branch_protection)
endif()

# _FORTIFY_SOURCE is left out where it would warn or get in the way: without
# optimisation (glibc warns, -Werror fails), under the sanitizers (the checked
# __*_chk calls bypass their interceptors), and where the flags or the
# compiler already define it (a second definition is a redefinition warning).
set(fortify ON)
if(TAVIMO_BUILD_FUZZ OR CMAKE_CXX_FLAGS MATCHES "-fsanitize=|_FORTIFY_SOURCE")
    set(fortify OFF)
else()
    # Some compilers (Ubuntu's) define it themselves when optimising.
    include(CheckCXXSourceCompiles)
    set(CMAKE_REQUIRED_FLAGS -O2)
    check_cxx_source_compiles([[
#ifdef _FORTIFY_SOURCE
#error _FORTIFY_SOURCE is already defined
#endif
int main() { return 0; }
]] TAVIMO_FORTIFY_UNDEFINED)
    unset(CMAKE_REQUIRED_FLAGS)
    if(NOT TAVIMO_FORTIFY_UNDEFINED)
        set(fortify OFF)
    endif()
endif()
if(fortify)
    add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=3>)
endif()
unset(fortify)

# Every compile flag of the project lives on this one interface target; each
# target of the project links it.
add_library(trb_flags INTERFACE)

if(MSVC)
    # The same warnings as far as MSVC has them; the sources are UTF-8. The
    # Windows build is neither built nor tested here.
    target_compile_options(trb_flags INTERFACE /W4 /permissive- /utf-8 /Zc:__cplusplus)
    if(TRB_WERROR)
        target_compile_options(trb_flags INTERFACE /WX)
    endif()
else()
    target_compile_options(trb_flags INTERFACE
        -Wall -Wextra -Wpedantic -Wshadow -Wold-style-cast -Wnon-virtual-dtor)
    if(TRB_WERROR)
        target_compile_options(trb_flags INTERFACE -Werror)
        # GCC 12 at -O3 (CMake's Release) warns of overlapping copies inside
        # std::string's own operator+ where there are none; the warning stays,
        # but does not fail the build.
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
           AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
            target_compile_options(trb_flags INTERFACE -Wno-error=restrict)
        endif()
    endif()
endif()

target_compile_definitions(trb_flags INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_DISABLE_DEPRECATED_BEFORE=0x060400)

if(TRB_SANITIZE AND NOT MSVC)
    target_compile_options(trb_flags INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(trb_flags INTERFACE -fsanitize=address,undefined)
endif()

# The fuzzing build: every target of the project gets libFuzzer's coverage
# instrumentation and the two sanitizers; only the fuzzers themselves link
# libFuzzer's main (fuzz/CMakeLists.txt). -O2 keeps them fast while the
# assertions of the record accessors stay on.
if(TRB_FUZZ)
    target_compile_options(trb_flags INTERFACE
        -O2 -g -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(trb_flags INTERFACE -fsanitize=address,undefined)
endif()

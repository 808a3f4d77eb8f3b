# Project-wide compile settings and helpers.

add_compile_options(-Wall -Wextra)
# Rounding is what the code says: no contraction of a*b+c into a fused multiply-add.
add_compile_options(-ffp-contract=off)

if(QVGOZ_FUZZ)
    # Everything instrumented for libFuzzer; the fuzz programs link its runtime.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
elseif(QVGOZ_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

set(CMAKE_CXX_FLAGS_DEBUG "-g -O1")

# qvgoz_add_gtest(<name> SOURCES ... LIBS ... [QT])
# One GoogleTest executable registered with CTest. QT gives it a QApplication main
# running on the offscreen platform; otherwise the plain GoogleTest main is used.
function(qvgoz_add_gtest name)
    cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
    if(ARG_QT)
        target_link_libraries(${name} PRIVATE qvgoz_qt_test_main)
    else()
        target_link_libraries(${name} PRIVATE GTest::gtest_main)
    endif()
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_compile_definitions(${name} PRIVATE
        QVGOZ_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
        QVGOZ_PLUGIN_DIR="${QVGOZ_PLUGIN_DIR}/"
        QVGOZ_BINARY_DIR="${CMAKE_BINARY_DIR}")
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1")
endfunction()

# qvgoz_glob_library(<name> [SHARED] [LIBS ...] [INCLUDE <dir>])
# A library made of every .cpp file of the current folder. While the folder has no
# sources yet it is an interface library, so that its headers can be used already.
# INCLUDE names the folder that the library's users put on their include path.
function(qvgoz_glob_library name)
    cmake_parse_arguments(ARG "SHARED" "INCLUDE" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT ARG_INCLUDE)
        set(ARG_INCLUDE ${CMAKE_CURRENT_SOURCE_DIR}/..)
    endif()
    if(sources)
        if(ARG_SHARED)
            add_library(${name} SHARED ${sources})
        else()
            add_library(${name} STATIC ${sources})
        endif()
        target_include_directories(${name} PUBLIC ${ARG_INCLUDE})
        target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${ARG_INCLUDE})
        target_link_libraries(${name} INTERFACE ${ARG_LIBS})
    endif()
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt, in name order.
function(qvgoz_add_subfolders)
    file(GLOB entries LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT entries)
    foreach(entry ${entries})
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${entry} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${entry}/CMakeLists.txt)
            add_subdirectory(${entry})
        endif()
    endforeach()
endfunction()

# Shared compile settings and small helpers for the subsystem folders.
add_library(spider_options INTERFACE)
target_compile_options(spider_options INTERFACE -Wall -Wextra)
if(SPIDER_WERROR)
  target_compile_options(spider_options INTERFACE -Werror)
endif()
if(SPIDER_SANITIZE)
  target_compile_options(spider_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                   -fno-sanitize-recover=undefined)
  target_link_options(spider_options INTERFACE -fsanitize=address,undefined)
endif()
target_include_directories(spider_options INTERFACE ${CMAKE_SOURCE_DIR}/src)
# Where built-in content is found when nothing else is configured (see engine/resources.h).
target_compile_definitions(spider_options INTERFACE SPIDER_DEFAULT_CONTENT_DIR="${CMAKE_SOURCE_DIR}/content")

# spider_library(NAME SOURCES ... DEPENDS ...): a static library of one subsystem.
function(spider_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC spider_options ${ARG_DEPENDS})
endfunction()

# spider_executable(NAME SOURCES ... DEPENDS ...)
function(spider_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE spider_options ${ARG_DEPENDS})
endfunction()

# spider_test(NAME SOURCES ... DEPENDS ... [LABELS ...]): a GoogleTest binary registered with
# CTest. The label "heavy" marks long searches that the sanitizer run leaves out (they run in
# the normal build, where they take seconds instead of minutes).
function(spider_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE spider_options ${ARG_DEPENDS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  set(test_properties ENVIRONMENT "SPIDER_CONTENT_DIR=${CMAKE_SOURCE_DIR}/content")
  if(ARG_LABELS)
    list(APPEND test_properties LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${test_properties})
endfunction()

# spider_benchmark(NAME SOURCES ... DEPENDS ...): a Google Benchmark binary under bench/.
function(spider_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE spider_options ${ARG_DEPENDS} benchmark::benchmark benchmark::benchmark_main)
  # All benchmarks land in one folder so the smoke run finds them (names start with bench_).
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

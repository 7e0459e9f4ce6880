# Native preset: the portable code's tests and benchmarks, built with the host compiler.
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
enable_testing()
set(VELTRUM_GTEST GTest::gtest)

file(GLOB VELTRUM_NATIVE_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/native/*.cpp)
add_executable(veltrum_tests ${VELTRUM_NATIVE_TESTS})
target_link_libraries(veltrum_tests PRIVATE veltrum_testsupport veltrum_fonts GTest::gtest GTest::gtest_main)
# The painter's text tests pin their fonts (tests/fonts/fonts.conf) and scan the program's texts.
target_compile_definitions(veltrum_tests PRIVATE VELTRUM_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_compile_options(veltrum_tests PRIVATE ${VELTRUM_WARNINGS})
add_test(NAME native COMMAND veltrum_tests)

file(GLOB VELTRUM_BENCHES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
add_executable(veltrum_bench ${VELTRUM_BENCHES})
target_link_libraries(veltrum_bench PRIVATE veltrum_testsupport veltrum_fonts benchmark::benchmark benchmark::benchmark_main)
target_compile_definitions(veltrum_bench PRIVATE VELTRUM_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_compile_options(veltrum_bench PRIVATE ${VELTRUM_WARNINGS})

# The fuzz targets built with the host compiler, each with a main that replays its corpus
# (make test): fuzz/replay_<target> FILE-OR-FOLDER...
include(${CMAKE_SOURCE_DIR}/fuzz/targets.cmake)
foreach(target ${VELTRUM_FUZZ_TARGETS})
  add_executable(replay_${target} ${CMAKE_SOURCE_DIR}/fuzz/${target}.cpp ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
  target_link_libraries(replay_${target} PRIVATE veltrum_testsupport)
  target_compile_options(replay_${target} PRIVATE ${VELTRUM_WARNINGS})
  set_target_properties(replay_${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endforeach()

# Native preset: the portable code's tests and benchmarks, built with the host compiler.
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
enable_testing()
set(VELTRUM_GTEST GTest::gtest)

file(GLOB VELTRUM_NATIVE_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/native/*.cpp)
add_executable(veltrum_tests ${VELTRUM_NATIVE_TESTS})
target_link_libraries(veltrum_tests PRIVATE veltrum_testsupport GTest::gtest GTest::gtest_main)
target_compile_options(veltrum_tests PRIVATE ${VELTRUM_WARNINGS})
add_test(NAME native COMMAND veltrum_tests)

file(GLOB VELTRUM_BENCHES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
add_executable(veltrum_bench ${VELTRUM_BENCHES})
target_link_libraries(veltrum_bench PRIVATE veltrum_testsupport benchmark::benchmark benchmark::benchmark_main)
target_compile_options(veltrum_bench PRIVATE ${VELTRUM_WARNINGS})

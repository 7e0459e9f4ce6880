# X11 preset: the program for Linux desktops on X11 (veltrum), built with the host compiler, and
# its tests and figures against a real X server (run on a private Xvfb by tools/xvfbenv).
find_package(X11 REQUIRED)
if(NOT X11_Xfixes_FOUND OR NOT X11_Xrandr_FOUND OR NOT X11_XTest_FOUND)
  message(FATAL_ERROR "the x11 platform needs libxfixes-dev, libxrandr-dev and libxtst-dev")
endif()
find_package(GTest REQUIRED)
set(VELTRUM_GTEST GTest::gtest)

add_library(veltrum_x11 STATIC
  src/platform/x11/x11_connection.cpp
  src/platform/x11/x11_event_loop.cpp
  src/platform/x11/x11_files.cpp
  src/platform/x11/x11_hot_keys.cpp
  src/platform/x11/x11_instances.cpp
  src/platform/x11/x11_screens.cpp
  src/platform/x11/x11_windows.cpp
)
target_include_directories(veltrum_x11 PUBLIC src)
target_link_libraries(veltrum_x11 PUBLIC veltrum_core X11::X11 X11::Xfixes X11::Xrandr)
target_compile_options(veltrum_x11 PRIVATE ${VELTRUM_WARNINGS})

# The toolkit's X11 backend: forms as X windows painted by the raster painter, put by MIT-SHM
# (libxext-dev).
if(NOT X11_Xext_FOUND)
  message(FATAL_ERROR "the x11 platform needs libxext-dev")
endif()
add_library(veltrum_ui_x11 STATIC src/ui/x11/x11_backend.cpp)
target_link_libraries(veltrum_ui_x11 PUBLIC veltrum_x11 veltrum_fonts X11::Xext)
target_compile_options(veltrum_ui_x11 PRIVATE ${VELTRUM_WARNINGS})

# The program: the lock engine and the shortcuts' text form over the X11 services.
add_executable(veltrum src/app/main_x11.cpp src/shortcuts/shortcut.cpp src/shortcuts/hot_key.cpp
  src/shared/texts.cpp)
target_link_libraries(veltrum PRIVATE veltrum_x11)
target_compile_options(veltrum PRIVATE ${VELTRUM_WARNINGS})
set_target_properties(veltrum PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

file(GLOB VELTRUM_X11_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/x11/*.cpp)
add_executable(veltrum_x11_tests ${VELTRUM_X11_TESTS})
target_include_directories(veltrum_x11_tests PRIVATE tests)
target_link_libraries(veltrum_x11_tests PRIVATE veltrum_x11 veltrum_ui_x11 veltrum_testsupport X11::Xtst GTest::gtest GTest::gtest_main)
target_compile_options(veltrum_x11_tests PRIVATE ${VELTRUM_WARNINGS})
target_compile_definitions(veltrum_x11_tests PRIVATE VELTRUM_X11_BINARY="$<TARGET_FILE:veltrum>"
                                                     VELTRUM_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_dependencies(veltrum_x11_tests veltrum)

# The figures of make bench: escapes, how soon the pointer comes back, CPU and memory.
add_executable(veltrum_x11_figures bench/x11/figures.cpp)
target_include_directories(veltrum_x11_figures PRIVATE tests)
target_link_libraries(veltrum_x11_figures PRIVATE veltrum_x11 X11::Xtst GTest::gtest GTest::gtest_main)
target_compile_options(veltrum_x11_figures PRIVATE ${VELTRUM_WARNINGS})
target_compile_definitions(veltrum_x11_figures PRIVATE VELTRUM_X11_BINARY="$<TARGET_FILE:veltrum>")
add_dependencies(veltrum_x11_figures veltrum)

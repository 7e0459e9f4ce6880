# Windows preset: the Win32 layer, Veltrum.exe and the Windows-side tests (run under Wine).
set(VELTRUM_WEBSITE "https://pemberlo.example" CACHE STRING "The maker's web site")
set(VELTRUM_SOCIAL_PAGE "https://social.pemberlo.example/veltrum" CACHE STRING
    "The maker's social-media page")

add_library(veltrum_win32 STATIC
  src/platform/win32/text.cpp
  src/platform/win32/caller_console.cpp
  src/platform/win32/console_launch.cpp
  src/platform/win32/win32_capture.cpp
  src/platform/win32/exit_guard.cpp
  src/platform/win32/win32_clock.cpp
  src/platform/win32/win32_files.cpp
  src/platform/win32/win32_hot_keys.cpp
  src/platform/win32/win32_key_watch.cpp
  src/platform/win32/win32_instances.cpp
  src/platform/win32/win32_key_names.cpp
  src/platform/win32/win32_printer.cpp
  src/platform/win32/win32_screens.cpp
  src/platform/win32/win32_shell.cpp
  src/platform/win32/win32_windows.cpp
  src/platform/win32/win32_dwm.cpp
  src/platform/win32/win32_display_devices.cpp
  src/platform/win32/win32_file_versions.cpp
  src/platform/win32/win32_internet.cpp
  src/platform/win32/win32_window_list.cpp
  src/platform/win32/win32_window_events.cpp
)
target_include_directories(veltrum_win32 PUBLIC src)
target_link_libraries(veltrum_win32 PUBLIC veltrum_core advapi32 shell32 user32 gdi32)
target_compile_definitions(veltrum_win32 PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)
target_compile_options(veltrum_win32 PRIVATE ${VELTRUM_WARNINGS})

# The Win32 backend of the form toolkit. Gradients and transparent blits come from gdi32; the
# common controls and theme libraries are loaded from the system folder at run time: no import of
# comctl32, msimg32 or uxtheme.
add_library(veltrum_ui_win32 STATIC
  src/ui/win32/form_focus.cpp
  src/ui/win32/form_host.cpp
  src/ui/win32/form_window.cpp
  src/ui/win32/gdi_painter.cpp
  src/ui/win32/native_controls.cpp
  src/ui/win32/native_messages.cpp
  src/ui/win32/scroll_box.cpp
  src/ui/win32/tray_icon.cpp
  src/ui/win32/win32_backend.cpp
)
target_link_libraries(veltrum_ui_win32 PUBLIC veltrum_win32 gdi32)
target_link_libraries(veltrum_ui_win32 PUBLIC wtsapi32)
target_compile_options(veltrum_ui_win32 PRIVATE ${VELTRUM_WARNINGS})

add_executable(Veltrum WIN32 src/app/main_win.cpp)
target_link_libraries(Veltrum PRIVATE veltrum_app veltrum_ui_win32)
target_compile_definitions(Veltrum PRIVATE VELTRUM_WEBSITE_URL="${VELTRUM_WEBSITE}")
target_compile_definitions(Veltrum PRIVATE VELTRUM_SOCIAL_PAGE_URL="${VELTRUM_SOCIAL_PAGE}")
target_compile_options(Veltrum PRIVATE ${VELTRUM_WARNINGS})
target_link_options(Veltrum PRIVATE -municode)
# The shipped program carries no symbols, and its sections sit on page boundaries in the file: the
# loader then maps them from the file (shared, paged in as used) instead of copying the image
# into private memory, which Wine does for every image aligned to 512 bytes.
target_link_options(Veltrum PRIVATE -s -Wl,--file-alignment,4096)
set_target_properties(Veltrum PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# The program's resources (version block, icon, manifest), compiled by windres. They sit in a
# library of their own so that the C++ warning flags never reach the resource compiler.
enable_language(RC)
string(REPLACE "." ";" veltrum_version "${PROJECT_VERSION}.0.0.0")
list(SUBLIST veltrum_version 0 4 veltrum_version)
list(JOIN veltrum_version "." veltrum_version_text)
list(JOIN veltrum_version "," veltrum_version_commas)
add_library(veltrum_resources OBJECT res/veltrum.rc)
target_include_directories(veltrum_resources PUBLIC res)
target_compile_definitions(veltrum_resources PRIVATE
  VELTRUM_VERSION=${veltrum_version_text} VELTRUM_FILEVERSION=${veltrum_version_commas})
set_source_files_properties(res/veltrum.rc PROPERTIES OBJECT_DEPENDS
  "${CMAKE_SOURCE_DIR}/res/resource.h;${CMAKE_SOURCE_DIR}/res/veltrum.ico;${CMAKE_SOURCE_DIR}/res/veltrum-locked.ico;${CMAKE_SOURCE_DIR}/res/veltrum.manifest")
target_link_libraries(Veltrum PRIVATE veltrum_resources)

# Veltrum.com, the console-subsystem launcher beside Veltrum.exe: a console waits for it and sees
# its output and exit code.
add_executable(VeltrumCom src/app/main_com.cpp)
target_link_libraries(VeltrumCom PRIVATE veltrum_app veltrum_win32 veltrum_resources)
target_compile_options(VeltrumCom PRIVATE ${VELTRUM_WARNINGS})
target_link_options(VeltrumCom PRIVATE -municode -s)
set_target_properties(VeltrumCom PROPERTIES OUTPUT_NAME Veltrum SUFFIX ".com"
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_dependencies(Veltrum VeltrumCom)

# GoogleTest from Debian's sources, built with the cross compiler.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
set(VELTRUM_GTEST gtest)

file(GLOB VELTRUM_WIN_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/win/*.cpp)
add_executable(veltrum_wintests ${VELTRUM_WIN_TESTS})
target_link_libraries(veltrum_wintests PRIVATE veltrum_ui_win32 veltrum_testsupport gtest gtest_main)
target_compile_options(veltrum_wintests PRIVATE ${VELTRUM_WARNINGS})
set_target_properties(veltrum_wintests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
# The resource tests read Veltrum.exe from beside the test executable.
target_include_directories(veltrum_wintests PRIVATE res)
target_link_libraries(veltrum_wintests PRIVATE version)
# The fetch's tests serve HTTP on the loopback address.
target_link_libraries(veltrum_wintests PRIVATE ws2_32)
add_dependencies(veltrum_wintests Veltrum)
# A library that does nothing, beside the test program: the library search tests try to load it.
add_library(veltrum_probe SHARED tests/win/probe/probe_dll.cpp)
set_target_properties(veltrum_probe PROPERTIES PREFIX "" OUTPUT_NAME veltrum_probe
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_options(veltrum_probe PRIVATE -static)
add_dependencies(veltrum_wintests veltrum_probe)

# Every control kind in the house colours, for a look at the backend (make test saves a picture).
add_executable(veltrum_gallery WIN32 tests/gallery/gallery_main.cpp)
target_link_libraries(veltrum_gallery PRIVATE veltrum_app veltrum_ui_win32)
target_compile_options(veltrum_gallery PRIVATE ${VELTRUM_WARNINGS})
target_link_options(veltrum_gallery PRIVATE -municode)
set_target_properties(veltrum_gallery PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# End-to-end: a driver that runs the real Veltrum.exe from outside, and the screenshot tour.
add_library(veltrum_e2e_driver STATIC tests/e2e/driver.cpp tests/e2e/picker_steps.cpp)
target_include_directories(veltrum_e2e_driver PUBLIC src tests)
target_compile_definitions(veltrum_e2e_driver PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)
target_link_libraries(veltrum_e2e_driver PUBLIC shell32 user32 gdi32 advapi32)
target_compile_options(veltrum_e2e_driver PRIVATE ${VELTRUM_WARNINGS})

add_executable(veltrum_e2e tests/e2e/shell_e2e_test.cpp tests/e2e/figures_e2e_test.cpp
  tests/e2e/picker_e2e_test.cpp tests/e2e/picker_figures_test.cpp tests/e2e/soak_figures_test.cpp
  tests/e2e/two_heads_e2e_test.cpp tests/e2e/advanced_e2e_test.cpp)
add_library(veltrum_e2e_icon OBJECT tests/e2e/driver.rc)
target_include_directories(veltrum_e2e_icon PRIVATE res)
target_link_libraries(veltrum_e2e PRIVATE veltrum_e2e_icon)
target_link_libraries(veltrum_e2e PRIVATE veltrum_e2e_driver psapi gtest gtest_main)
# The command-line tests name a copy's mutex as the program does.
target_link_libraries(veltrum_e2e PRIVATE veltrum_win32)
target_compile_options(veltrum_e2e PRIVATE ${VELTRUM_WARNINGS})
set_target_properties(veltrum_e2e PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_dependencies(veltrum_e2e Veltrum)
target_sources(veltrum_e2e PRIVATE tests/e2e/guard_e2e_test.cpp)
target_sources(veltrum_e2e PRIVATE tests/e2e/command_line_e2e_test.cpp)
target_sources(veltrum_e2e PRIVATE tests/e2e/display_change_e2e_test.cpp)
target_sources(veltrum_e2e PRIVATE tests/e2e/three_heads_e2e_test.cpp)

add_executable(veltrum_tour tests/e2e/tour_main.cpp tests/e2e/tour_picker.cpp)
target_link_libraries(veltrum_tour PRIVATE veltrum_e2e_icon)
target_link_libraries(veltrum_tour PRIVATE veltrum_e2e_driver)
target_compile_options(veltrum_tour PRIVATE ${VELTRUM_WARNINGS})
target_link_options(veltrum_tour PRIVATE -municode)
set_target_properties(veltrum_tour PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_dependencies(veltrum_tour Veltrum)

# The global shortcuts and their dialog, end to end.
target_sources(veltrum_e2e PRIVATE tests/e2e/shortcuts_e2e_test.cpp)

# A copy of the program whose web site is a server that the end-to-end tests and the tour run on
# the loopback address. The port follows from the build folder, so that builds side by side
# differ.
string(MD5 veltrum_site_hash "${CMAKE_BINARY_DIR}")
string(SUBSTRING "${veltrum_site_hash}" 0 4 veltrum_site_hash)
math(EXPR VELTRUM_TEST_SITE_PORT "20000 + 0x${veltrum_site_hash} % 20000")
add_executable(VeltrumSiteTest WIN32 src/app/main_win.cpp)
target_link_libraries(VeltrumSiteTest PRIVATE veltrum_app veltrum_ui_win32 veltrum_resources)
target_compile_definitions(VeltrumSiteTest PRIVATE
  VELTRUM_WEBSITE_URL="http://127.0.0.1:${VELTRUM_TEST_SITE_PORT}"
  VELTRUM_SOCIAL_PAGE_URL="${VELTRUM_SOCIAL_PAGE}")
target_compile_options(VeltrumSiteTest PRIVATE ${VELTRUM_WARNINGS})
target_link_options(VeltrumSiteTest PRIVATE -municode)
set_target_properties(VeltrumSiteTest PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_sources(veltrum_e2e PRIVATE tests/e2e/product_list_e2e_test.cpp)
target_link_libraries(veltrum_e2e PRIVATE ws2_32)
target_compile_definitions(veltrum_e2e PRIVATE VELTRUM_TEST_SITE_PORT=${VELTRUM_TEST_SITE_PORT})
add_dependencies(veltrum_e2e VeltrumSiteTest)
target_link_libraries(veltrum_tour PRIVATE ws2_32)
target_compile_definitions(veltrum_tour PRIVATE VELTRUM_TEST_SITE_PORT=${VELTRUM_TEST_SITE_PORT})
add_dependencies(veltrum_tour VeltrumSiteTest)

# Faults of a real desktop the program did not cause, end to end.
target_sources(veltrum_e2e PRIVATE tests/e2e/faults_e2e_test.cpp)

# Auto-lock rules acting on another program's window, end to end.
target_sources(veltrum_e2e PRIVATE tests/e2e/auto_lock_e2e_test.cpp)

# The two downloads under Wine (make dist-test): the installer and the portable zip's program,
# driven from outside like the end-to-end tests.
file(GLOB VELTRUM_DIST_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/dist/*.cpp)
add_executable(veltrum_dist_tests ${VELTRUM_DIST_TESTS} tests/e2e/wizard.cpp)
target_link_libraries(veltrum_dist_tests PRIVATE veltrum_e2e_driver gtest gtest_main version ole32 uuid)
target_compile_definitions(veltrum_dist_tests PRIVATE VELTRUM_VERSION_TEXT="${veltrum_version_text}")
target_compile_options(veltrum_dist_tests PRIVATE ${VELTRUM_WARNINGS})
set_target_properties(veltrum_dist_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_dependencies(veltrum_dist_tests Veltrum)
# The tour shows the installer's screens too (make run builds dist/ first).
target_sources(veltrum_tour PRIVATE tests/e2e/tour_installer.cpp tests/e2e/wizard.cpp)
target_compile_definitions(veltrum_tour PRIVATE VELTRUM_VERSION_TEXT="${veltrum_version_text}")
# make bench: the program beside two reference programs built here (an empty tray program, and
# the same with a naive 125 ms ClipCursor timer), measured under Wine by bench/wine-figures.
foreach(reference empty_tray naive_lock)
  add_executable(bench_${reference} WIN32 bench/wine/${reference}.cpp)
  target_compile_definitions(bench_${reference} PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN)
  target_link_libraries(bench_${reference} PRIVATE shell32 user32)
  target_link_options(bench_${reference} PRIVATE -municode -s)
  set_target_properties(bench_${reference} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endforeach()
add_executable(veltrum_wine_figures bench/wine/figures_main.cpp)
target_compile_definitions(veltrum_wine_figures PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)
target_link_libraries(veltrum_wine_figures PRIVATE psapi shell32 user32)
target_compile_options(veltrum_wine_figures PRIVATE ${VELTRUM_WARNINGS})
target_link_options(veltrum_wine_figures PRIVATE -municode)
set_target_properties(veltrum_wine_figures PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_dependencies(veltrum_wine_figures Veltrum bench_empty_tray bench_naive_lock)

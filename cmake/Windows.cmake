# The Windows build, cross-compiled with mingw-w64 (cmake/mingw-w64-x86_64.cmake): the core as
# on every system, the console and the file system of src/console/windows, and of the
# terminal layer only what draws with virtual-terminal sequences (Windows has no terminal
# database). One static .exe that needs no DLL beside Windows' own.

# The C library's thread-safe time calls under their POSIX names; no min and max macros from
# windows.h; its wide-character calls by default.
target_compile_definitions(prompt_designer_core PUBLIC
    _POSIX_THREAD_SAFE_FUNCTIONS=200112L NOMINMAX WIN32_LEAN_AND_MEAN UNICODE _UNICODE
    _WIN32_WINNT=0x0A00)

set(drawing_sources
    src/console/terminal/Bell.cpp
    src/console/terminal/CharacterSet.cpp
    src/console/terminal/CursorLook.cpp
    src/console/terminal/FrameWriter.cpp
    src/console/terminal/LookWriter.cpp
    src/console/terminal/PcPalette.cpp
    src/console/terminal/ScreenLeftBehind.cpp
    src/console/terminal/TerminalSettings.cpp)
file(GLOB windows_sources CONFIGURE_DEPENDS src/console/windows/*.cpp)
add_library(prompt_designer_windows STATIC ${drawing_sources} ${windows_sources})
target_link_libraries(prompt_designer_windows PUBLIC prompt_designer_core)

enable_language(RC)
add_executable(prompt-designer ${driver_sources}
    src/console/windows/resources/prompt-designer.rc)
# windres finds the manifest beside the resource script.
set_source_files_properties(src/console/windows/resources/prompt-designer.rc PROPERTIES
    COMPILE_FLAGS "-I${PROJECT_SOURCE_DIR}/src/console/windows/resources")
target_link_libraries(prompt-designer PRIVATE prompt_designer_windows)
# The C and C++ runtimes and the threads library linked in; code nothing calls and the symbols
# left out.
set(windows_static_link -static -static-libgcc -static-libstdc++ -Wl,--gc-sections -s)
target_link_options(prompt-designer PRIVATE ${windows_static_link})

# The .zip that `make package` makes: the program, the README and the licence.
install(TARGETS prompt-designer RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME prompt-designer)
set(CPACK_SYSTEM_NAME windows-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)

if(PROMPT_DESIGNER_TESTS)
    enable_testing()
    add_subdirectory(tests/windows)
endif()

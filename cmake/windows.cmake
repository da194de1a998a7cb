# The Windows build: SDL2, libpng and zlib linked statically from the cross-built prefix, the C and
# C++ runtimes too, so the .exe needs only the DLLs every Windows has. Included by the top-level
# CMakeLists.txt when the target is Windows.
enable_language(RC)

find_package(SDL2 CONFIG REQUIRED)
find_package(PNG REQUIRED)
set(SCHLITTENPOST_SDL2 SDL2::SDL2-static)
set(SCHLITTENPOST_PNG PNG::PNG)

# The game names its own main(); mingw's start-up code calls it for a GUI program too.
add_compile_definitions(SDL_MAIN_HANDLED)
add_link_options(-static -static-libgcc -static-libstdc++)

# Under Wine the build machine's files are on drive Z:, so paths compiled into the tests get it.
set(SCHLITTENPOST_HOST_PATH_PREFIX "Z:")

# The icon for Explorer and the taskbar, made from the same renderings of art/icon.svg that the
# Linux desktop uses, and the version information shown in the file's properties.
set(WINDOWS_ICON_SIZES 16 24 32 48 64 128 256)
set(WINDOWS_ICON ${CMAKE_BINARY_DIR}/schlittenpost.ico)
set(WINDOWS_ICON_PNGS)
foreach(size IN LISTS WINDOWS_ICON_SIZES)
    list(APPEND WINDOWS_ICON_PNGS
        ${CMAKE_SOURCE_DIR}/packaging/icons/${size}x${size}/apps/schlittenpost.png)
endforeach()
find_program(IMAGEMAGICK_CONVERT convert REQUIRED)
add_custom_command(OUTPUT ${WINDOWS_ICON}
    COMMAND ${IMAGEMAGICK_CONVERT} ${WINDOWS_ICON_PNGS} ${WINDOWS_ICON}
    DEPENDS ${WINDOWS_ICON_PNGS}
    COMMENT "Making the Windows icon")
set(WINDOWS_RESOURCE ${CMAKE_BINARY_DIR}/schlittenpost.rc)
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/schlittenpost.rc.in ${WINDOWS_RESOURCE} @ONLY)
set_source_files_properties(${WINDOWS_RESOURCE} PROPERTIES OBJECT_DEPENDS ${WINDOWS_ICON})
set(SCHLITTENPOST_WINDOWS_RESOURCE ${WINDOWS_RESOURCE})

# GoogleTest built from Debian's sources with the cross compiler: there is no mingw package of it.
if(SCHLITTENPOST_TESTS)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    # GoogleTest's own sources do not build cleanly under the game's -Werror.
    target_compile_options(gtest PRIVATE -Wno-error)
    target_compile_options(gtest_main PRIVATE -Wno-error)
endif()

# The tests run under Wine, in a prefix inside the build folder.
set(SCHLITTENPOST_WINEPREFIX ${CMAKE_BINARY_DIR}/wine)
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_SOURCE_DIR}/tests/windows/wine_run.sh ${SCHLITTENPOST_WINEPREFIX})
set(UNIT_TEST_PROPERTIES FIXTURES_REQUIRED wine)

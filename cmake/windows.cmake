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

# The .exe's header carries a time: the linker and strip take SOURCE_DATE_EPOCH when set, so it
# is the build's epoch (cmake/version.cmake) and two builds of one commit give the same .exe.
foreach(language C CXX)
    set(CMAKE_${language}_LINKER_LAUNCHER
        ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${SCHLITTENPOST_SOURCE_DATE_EPOCH})
endforeach()

# The tests run under Wine, in a prefix inside the build folder.
set(SCHLITTENPOST_WINEPREFIX ${CMAKE_BINARY_DIR}/wine)
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_SOURCE_DIR}/tests/windows/wine_run.sh ${SCHLITTENPOST_WINEPREFIX})

# schlittenpost-windows.zip: one folder with the .exe (without its symbols), media/ beside it,
# the licence and a short readme with the version, both with Windows line ends for Notepad;
# packed the same bytes every time (cmake/reproducible-zip.cmake).
set(WINDOWS_ZIP ${CMAKE_BINARY_DIR}/schlittenpost-windows.zip)
set(WINDOWS_STAGE ${CMAKE_BINARY_DIR}/zip)
set(WINDOWS_FOLDER ${WINDOWS_STAGE}/Schlittenpost)
configure_file(${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_BINARY_DIR}/texts/LICENSE.txt
    @ONLY NEWLINE_STYLE CRLF)
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/README.txt ${CMAKE_BINARY_DIR}/texts/README.txt
    @ONLY NEWLINE_STYLE CRLF)
file(GLOB WINDOWS_MEDIA CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/media/*.png)
file(MAKE_DIRECTORY ${WINDOWS_STAGE})
find_program(MINGW_STRIP ${MINGW_TRIPLET}-strip REQUIRED)
find_program(MINGW_OBJDUMP ${MINGW_TRIPLET}-objdump REQUIRED)
add_custom_command(OUTPUT ${WINDOWS_ZIP}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${WINDOWS_FOLDER} ${WINDOWS_ZIP}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${WINDOWS_FOLDER}
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${SCHLITTENPOST_SOURCE_DATE_EPOCH}
        ${MINGW_STRIP} -o ${WINDOWS_FOLDER}/schlittenpost.exe $<TARGET_FILE:schlittenpost>
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/media ${WINDOWS_FOLDER}/media
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/texts/LICENSE.txt
        ${CMAKE_BINARY_DIR}/texts/README.txt ${WINDOWS_FOLDER}
    COMMAND ${CMAKE_COMMAND} -DFROM=${WINDOWS_STAGE} -DFOLDER=Schlittenpost -DZIP=${WINDOWS_ZIP}
        -DEPOCH=${SCHLITTENPOST_SOURCE_DATE_EPOCH} -P ${CMAKE_SOURCE_DIR}/cmake/reproducible-zip.cmake
    WORKING_DIRECTORY ${WINDOWS_STAGE}
    DEPENDS schlittenpost ${WINDOWS_MEDIA} ${CMAKE_BINARY_DIR}/texts/LICENSE.txt
        ${CMAKE_BINARY_DIR}/texts/README.txt ${CMAKE_SOURCE_DIR}/cmake/reproducible-zip.cmake
    COMMENT "Packing schlittenpost-windows.zip")
add_custom_target(windows_zip ALL DEPENDS ${WINDOWS_ZIP})

# The Debian package, made by `cpack` (the `package` target) from what the Linux build installs.
# Besides the game it holds what Debian's checks (lintian) ask of a package: the changelog made
# from CHANGELOG.md, the manual page in section 6 (German and English), a machine-readable
# copyright file, and the AppStream metainfo with this release. Included by the top-level
# CMakeLists.txt for Linux, after GNUInstallDirs.

set(SCHLITTENPOST_MAINTAINER
    "Seed 97fb5437 maintainers <maintainers@users.noreply.c-seed-97fb5437.example>")
set(DEBIAN_DOCS ${CMAKE_BINARY_DIR}/debian)
find_program(GZIP gzip REQUIRED)

# Compressed as Debian wants it: at most, without the name or time of the file compressed.
function(debian_gzip input output)
    add_custom_command(OUTPUT ${output}
        COMMAND ${GZIP} -9nc ${input} > ${output}
        DEPENDS ${input} VERBATIM)
endfunction()

# The changelog of every release, remade whenever CHANGELOG.md changes.
set(DEBIAN_CHANGELOG ${DEBIAN_DOCS}/changelog)
add_custom_command(OUTPUT ${DEBIAN_CHANGELOG}
    COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/changelog.sh debian ${PROJECT_NAME}
        ${SCHLITTENPOST_MAINTAINER} > ${DEBIAN_CHANGELOG}
    DEPENDS ${CMAKE_SOURCE_DIR}/CHANGELOG.md ${CMAKE_SOURCE_DIR}/scripts/changelog.sh
    COMMENT "Making the Debian changelog from CHANGELOG.md" VERBATIM)
debian_gzip(${DEBIAN_CHANGELOG} ${DEBIAN_CHANGELOG}.gz)

# The manual pages, with the version and its release day; the English one in man6/, the German
# one in de/man6/.
set(MANUAL_LANGUAGES en de)
set(MANUAL_SOURCE_en ${CMAKE_SOURCE_DIR}/packaging/man/schlittenpost.6.in)
set(MANUAL_SOURCE_de ${CMAKE_SOURCE_DIR}/packaging/man/schlittenpost.de.6.in)
set(MANUAL_FOLDER_en ${CMAKE_INSTALL_MANDIR}/man6)
set(MANUAL_FOLDER_de ${CMAKE_INSTALL_MANDIR}/de/man6)
set(DEBIAN_COMPRESSED ${DEBIAN_CHANGELOG}.gz)
foreach(language IN LISTS MANUAL_LANGUAGES)
    set(page ${DEBIAN_DOCS}/man-${language}/schlittenpost.6)
    configure_file(${MANUAL_SOURCE_${language}} ${page} @ONLY)
    debian_gzip(${page} ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${MANUAL_FOLDER_${language}})
    list(APPEND DEBIAN_COMPRESSED ${page}.gz)
endforeach()
add_custom_target(debian_docs ALL DEPENDS ${DEBIAN_COMPRESSED})
install(FILES ${DEBIAN_CHANGELOG}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Debian's machine-readable copyright format around the licence in LICENSE, whose text becomes
# the licence paragraph (each line indented by one space, an empty line written as " .").
file(READ ${CMAKE_SOURCE_DIR}/LICENSE LICENSE_TEXT)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
if(NOT LICENSE_TEXT MATCHES "Copyright \\(c\\) ([^\n]+)")
    message(FATAL_ERROR "LICENSE has no line 'Copyright (c) YEAR HOLDER'")
endif()
set(COPYRIGHT_HOLDER ${CMAKE_MATCH_1})
string(STRIP "${LICENSE_TEXT}" LICENSE_TEXT)
string(REGEX REPLACE "\n\n" "\n.\n" LICENSE_TEXT "${LICENSE_TEXT}")
string(REPLACE "\n" "\n " LICENSE_TEXT "${LICENSE_TEXT}")
file(CONFIGURE OUTPUT ${DEBIAN_DOCS}/copyright @ONLY CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Schlittenpost

Files: *
Copyright: @COPYRIGHT_HOLDER@
License: Expat

License: Expat
 @LICENSE_TEXT@
")
install(FILES ${DEBIAN_DOCS}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The metainfo names this release and its day.
set(METAINFO example.c_seed_97fb5437.schlittenpost.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/packaging/${METAINFO} ${DEBIAN_DOCS}/${METAINFO} @ONLY)
install(FILES ${DEBIAN_DOCS}/${METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# `cpack` in the build folder makes the .deb; dpkg-shlibdeps (from build-essential's dpkg-dev)
# derives the SDL2 and libpng runtime dependencies from the program itself, which cpack finds
# with `file`. Its files, the
# package's own members and the ar archive around them carry SOURCE_DATE_EPOCH as their time,
# which cpack takes from its environment: the build's epoch unless the caller sets another.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_CONTACT ${SCHLITTENPOST_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Christmas arcade game: drop presents into the chimneys")
set(CPACK_PACKAGE_DESCRIPTION
    "Santa's sleigh hangs at the top of the window while a street of houses
scrolls past beneath it. Drop presents into the chimneys before the clock
runs out: a hit scores and adds play time, a miss costs time, and so does
a present for a house of bad kids.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# On Wayland, where the compositor leaves the title bar to the window (GNOME), SDL draws it
# through libdecor, which SDL's package brings; libdecor draws nothing without a plugin, and only
# recommends one. A window without a title bar cannot be moved or closed with the mouse.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libdecor-0-plugin-1-cairo | libdecor-0-plugin-1")
set(CPACK_STRIP_FILES ON)
set(CPACK_PROJECT_CONFIG_FILE ${DEBIAN_DOCS}/cpack-epoch.cmake)
file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} @ONLY CONTENT
"if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} @SCHLITTENPOST_SOURCE_DATE_EPOCH@)
endif()
")
include(CPack)

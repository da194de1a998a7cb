# Stamps the built site with the name of its build, after the program is linked:
#   cmake -DSITE=<site folder> -DPAGE=<packaging/web> -P stamp_site.cmake
# The name is a digest of every file of the site, of the two templates and of the game's version
# (cmake/version.cmake), so a build that changes any of them gets a new one. It writes the page
# (index.html), which asks for its files under that name, knows their sizes and says the version,
# and the service worker (sw.js), which keeps each build's files in a cache named after it and
# checks their digests before it keeps them. The page's canvas and still take the window's size
# from the game's scene/scene.h.

# A token such as "@SCREEN_WIDTH@" is text to find, not the variable of that name.
cmake_policy(SET CMP0053 NEW)
include(${CMAKE_CURRENT_LIST_DIR}/../version.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../cpp_constant.cmake)
cpp_constant(SCREEN_WIDTH scene/scene.h WIDTH)
cpp_constant(SCREEN_HEIGHT scene/scene.h HEIGHT)
set(GENERATED index.html sw.js)
set(BUILD_NAME_LENGTH 16)

file(REAL_PATH ${SITE} SITE)
file(REAL_PATH ${PAGE} PAGE)
file(GLOB names RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM names ${GENERATED})
# The compressed copies beside the files (pack_site.mjs) are other codings of the same files.
list(FILTER names EXCLUDE REGEX "\\.(br|gz)$")
if(NOT names)
    message(FATAL_ERROR "No built files in ${SITE}")
endif()
list(SORT names)

set(inventory "")
set(sizes "")
set(digests "")
foreach(name IN LISTS names)
    file(SHA256 ${SITE}/${name} digest)
    file(SIZE ${SITE}/${name} size)
    string(APPEND inventory "${name} ${size} ${digest}\n")
    list(APPEND sizes "\"${name}\": ${size}")
    list(APPEND digests "\"${name}\": \"${digest}\"")
endforeach()
foreach(template IN LISTS GENERATED)
    file(SHA256 ${PAGE}/${template} digest)
    string(APPEND inventory "${template} ${digest}\n")
endforeach()
string(APPEND inventory "version ${SCHLITTENPOST_VERSION}\n")
string(SHA256 build "${inventory}")
string(SUBSTRING ${build} 0 ${BUILD_NAME_LENGTH} build)
list(JOIN sizes ", " sizes)
list(JOIN digests ",\n  " digests)

function(stamp template)
    file(READ ${PAGE}/${template} text)
    string(REPLACE "@BUILD@" "${build}" text "${text}")
    string(REPLACE "@VERSION@" "${SCHLITTENPOST_VERSION}" text "${text}")
    string(REPLACE "@SIZES@" "{${sizes}}" text "${text}")
    string(REPLACE "@SCREEN_WIDTH@" "${SCREEN_WIDTH}" text "${text}")
    string(REPLACE "@SCREEN_HEIGHT@" "${SCREEN_HEIGHT}" text "${text}")
    string(REPLACE "@DIGESTS@" "{\n  ${digests},\n}" text "${text}")
    file(WRITE ${SITE}/${template} "${text}")
endfunction()

foreach(template IN LISTS GENERATED)
    stamp(${template})
endforeach()
message(STATUS "The web site is build ${build}")

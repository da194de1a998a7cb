# Names the pictures' package after its bytes, after the program is linked:
#   cmake -DSITE=<site folder> -P package_id.cmake
# emscripten's file packager writes a random UUID into the game's script (schlittenpost.js) as
# the package's name, so every link of the same sources would make another site. The name
# becomes one made of the SHA-256 digest of the package (schlittenpost.data), in the UUID's form:
# the same pictures, the same name, and other pictures another one, as the packager means it.

set(SCRIPT ${SITE}/schlittenpost.js)
set(PACKAGE ${SITE}/schlittenpost.data)
set(NAMED "\"package_uuid\":\"[0-9a-f-]+\"")

file(READ ${SCRIPT} text)
string(REGEX MATCHALL "${NAMED}" names "${text}")
list(LENGTH names count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "${SCRIPT} names its package ${count} times, not once: "
        "the file packager's form has changed")
endif()
file(SHA256 ${PACKAGE} digest)
set(id "")
set(from 0)
# The UUID's groups of 8, 4, 4, 4 and 12 hex digits.
foreach(length 8 4 4 4 12)
    string(SUBSTRING ${digest} ${from} ${length} group)
    string(APPEND id "-${group}")
    math(EXPR from "${from} + ${length}")
endforeach()
string(SUBSTRING ${id} 1 -1 id)
string(REGEX REPLACE "${NAMED}" "\"package_uuid\":\"${id}\"" text "${text}")
file(WRITE ${SCRIPT} "${text}")

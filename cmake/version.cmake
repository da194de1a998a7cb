# The version of the game, read before project(): VERSION holds it (MAJOR.MINOR.PATCH, one
# line) and CHANGELOG.md has a section for it with the day it is released
# (scripts/changelog.sh reads it). Sets for every target's packing:
#   SCHLITTENPOST_VERSION              e.g. 1.0.0, also project()'s version
#   SCHLITTENPOST_RELEASE_DATE         YYYY-MM-DD, from the version's changelog section
#   SCHLITTENPOST_SOURCE_DATE_EPOCH    the time stamped into packed files: SOURCE_DATE_EPOCH when
#                                      set, else the commit's time that git archive wrote into
#                                      cmake/commit-time of a source tarball, else the time of
#                                      the checked-out commit, else the release day
set(SCHLITTENPOST_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)
file(STRINGS ${SCHLITTENPOST_SOURCE_ROOT}/VERSION SCHLITTENPOST_VERSION LIMIT_COUNT 1)
if(NOT SCHLITTENPOST_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
    message(FATAL_ERROR "VERSION holds '${SCHLITTENPOST_VERSION}', not MAJOR.MINOR.PATCH")
endif()
execute_process(
    COMMAND bash ${SCHLITTENPOST_SOURCE_ROOT}/scripts/changelog.sh date ${SCHLITTENPOST_VERSION}
    OUTPUT_VARIABLE SCHLITTENPOST_RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_VARIABLE CHANGELOG_ERROR RESULT_VARIABLE CHANGELOG_RESULT)
if(NOT CHANGELOG_RESULT EQUAL 0)
    message(FATAL_ERROR "${CHANGELOG_ERROR}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${SCHLITTENPOST_SOURCE_ROOT}/VERSION ${SCHLITTENPOST_SOURCE_ROOT}/CHANGELOG.md)

# In a clone cmake/commit-time holds git's placeholder; git archive puts the commit's time in its
# place (export-subst in .gitattributes), so a tarball, which has no .git, knows it too. It comes
# before git: a tarball unpacked inside another repository must not take that one's commit.
file(STRINGS ${SCHLITTENPOST_SOURCE_ROOT}/cmake/commit-time ARCHIVED_COMMIT_TIME LIMIT_COUNT 1)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(SCHLITTENPOST_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
elseif(ARCHIVED_COMMIT_TIME MATCHES "^[0-9]+$")
    set(SCHLITTENPOST_SOURCE_DATE_EPOCH ${ARCHIVED_COMMIT_TIME})
else()
    execute_process(COMMAND git -C ${SCHLITTENPOST_SOURCE_ROOT} log -1 --format=%ct
        OUTPUT_VARIABLE SCHLITTENPOST_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE GIT_RESULT ERROR_QUIET)
    if(NOT GIT_RESULT EQUAL 0 OR SCHLITTENPOST_SOURCE_DATE_EPOCH STREQUAL "")
        execute_process(COMMAND date -u -d ${SCHLITTENPOST_RELEASE_DATE} +%s
            OUTPUT_VARIABLE SCHLITTENPOST_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE)
    endif()
endif()

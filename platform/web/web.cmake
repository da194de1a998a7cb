# The browser build: the game as site/ in the build folder (index.html, schlittenpost.js, .wasm,
# .data with the pictures), and the unit tests run by node with the host's files at hand.

# The browser's clock, sleeping by handing the page back to the browser; no window system to ask
# about held keys.
get_target_property(CORE_SOURCES schlittenpost_core SOURCES)
list(REMOVE_ITEM CORE_SOURCES platform/clock.cpp platform/held_keys.cpp platform/renderer_choice.cpp)
list(APPEND CORE_SOURCES platform/web/clock.cpp platform/web/held_keys.cpp
    platform/web/renderer_choice.cpp)
set_target_properties(schlittenpost_core PROPERTIES SOURCES "${CORE_SOURCES}")

set(WEB_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(WEB_PAGE_DIR ${CMAKE_SOURCE_DIR}/packaging/web)
set_target_properties(schlittenpost PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${WEB_SITE_DIR})
target_link_options(schlittenpost PRIVATE
    # The game's loops wait on the timer where the desktop sleeps: ASYNCIFY turns every such
    # wait into a return to the browser, which draws the frame and hands over the key events.
    -sASYNCIFY
    -sASYNCIFY_STACK_SIZE=65536
    --preload-file ${CMAKE_SOURCE_DIR}/media@/media
    -sALLOW_MEMORY_GROWTH
    # Returning from main() ends the program: the page hears of it through Module.onExit.
    -sEXIT_RUNTIME
    -sENVIRONMENT=web
    -sEXPORTED_RUNTIME_METHODS=ENV,FS
    -sMINIFY_HTML=0)
set_property(TARGET schlittenpost APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/media)
add_custom_command(TARGET schlittenpost POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${WEB_PAGE_DIR}/index.html ${WEB_SITE_DIR}/index.html
    COMMAND ${CMAKE_COMMAND} -E copy
            ${CMAKE_SOURCE_DIR}/packaging/icons/48x48/apps/schlittenpost.png ${WEB_SITE_DIR}/icon.png)

if(TARGET unit_tests)
    # Fixtures and pictures are read straight from the host's folders.
    target_link_options(unit_tests PRIVATE -sNODERAWFS -sALLOW_MEMORY_GROWTH -sENVIRONMENT=node)
    # The ten-hour soak measures glibc's heap, and runs natively already, under valgrind too.
    get_target_property(TEST_SOURCES unit_tests SOURCES)
    list(FILTER TEST_SOURCES EXCLUDE REGEX "test_soak\\.cpp$")
    set_target_properties(unit_tests PROPERTIES SOURCES "${TEST_SOURCES}")
    set_target_properties(game_memcheck PROPERTIES EXCLUDE_FROM_ALL ON)
endif()

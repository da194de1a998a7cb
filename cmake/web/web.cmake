# The browser build: the game as site/ in the build folder (index.html, schlittenpost.js, .wasm,
# .data with the pictures), and the unit tests run by node with the host's files at hand.

set(WEB_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(WEB_PAGE_DIR ${CMAKE_SOURCE_DIR}/packaging/web)
# The game's functions the page calls, as its contract with the game names them.
set(WEB_CONTRACT ${WEB_PAGE_DIR}/contract.js)
file(READ ${WEB_CONTRACT} contract)
string(REGEX MATCH "const PAGE_EXPORTS = \\[[^]]*\\]" PAGE_EXPORTS "${contract}")
string(REGEX MATCHALL "\"_[A-Za-z]+\"" PAGE_EXPORTS "${PAGE_EXPORTS}")
string(REPLACE "\"" "" PAGE_EXPORTS "${PAGE_EXPORTS}")
if(NOT PAGE_EXPORTS)
    message(FATAL_ERROR "${WEB_CONTRACT} names no PAGE_EXPORTS")
endif()
list(JOIN PAGE_EXPORTS "," PAGE_EXPORTS)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${WEB_CONTRACT})
set_target_properties(schlittenpost PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${WEB_SITE_DIR})

# The window's size and the sleigh's place, as the game's headers give them, for the page, the
# still of the street, the tests' pages and the bench's floor.
include(${CMAKE_SOURCE_DIR}/cmake/cpp_constant.cmake)
cpp_constant(SCREEN_WIDTH scene/scene.h WIDTH)
cpp_constant(SCREEN_HEIGHT scene/scene.h HEIGHT)
cpp_constant(SLEIGH_X world/sleigh.h x)
cpp_constant(SLEIGH_Y world/sleigh.h y)

# The game's loops wait on the timer where the desktop sleeps: ASYNCIFY turns every such wait into
# a return to the browser, which draws the frame and hands over the key events, and makes every
# function that can be on the stack at a wait able to return and resume. Its own analysis of the
# call graph finds them: a function that calls a wait, or calls one that may, or calls through a
# pointer (a virtual function, a call in a try block), wherever in the program it is, so a new
# function of the game needs no word here. Left out are the libraries that never call back into
# a wait: their calls through pointers (SDL's renderers, zlib's and libpng's callbacks, libc++'s
# streams, the C++ runtime) would otherwise count as possible waits, and instrumenting them
# would make the wasm a fifth larger (docs/performance.md has the figure). A wait reached through a
# callback of one of them (a std::function that waits, say) would stop the page; the tests'
# pages, linked with assertions, report it.
set(WEB_LIBRARIES_WITHOUT_WAITS "SDL_*" "SW_*" "png_*" "inflate*" "std::*" "__cxxabiv1::*"
    "__cxa_*" "__dynamic_cast" "operator new*")
set(WEB_NO_WAITS ${CMAKE_BINARY_DIR}/no_waits.txt)
list(JOIN WEB_LIBRARIES_WITHOUT_WAITS "\n" NO_WAITS_LINES)
# Written only when it changes, so that a new configure does not link the pages again.
file(CONFIGURE OUTPUT ${WEB_NO_WAITS} CONTENT "${NO_WAITS_LINES}\n" @ONLY)
function(web_link_options target)
    target_link_options(${target} PRIVATE
        -sASYNCIFY
        -sASYNCIFY_STACK_SIZE=65536
        -sASYNCIFY_REMOVE=@${WEB_NO_WAITS}
        -sALLOW_MEMORY_GROWTH)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${WEB_NO_WAITS})
endfunction()

web_link_options(schlittenpost)
target_link_options(schlittenpost PRIVATE
    --preload-file ${CMAKE_SOURCE_DIR}/media@/media
    # Returning from main() ends the program: the page hears of it through Module.onExit.
    -sEXIT_RUNTIME
    # The page runs the game in a worker and sends it the keys (platform/web/page_input.cpp).
    -sENVIRONMENT=worker
    -sEXPORTED_FUNCTIONS=_main,${PAGE_EXPORTS}
    -sEXPORTED_RUNTIME_METHODS=ENV,FS)
set_property(TARGET schlittenpost APPEND PROPERTY LINK_DEPENDS ${MEDIA_FILES})

# The page's script, the contract and the game's loader, the manifest and the icons beside the
# program. The page's script is its parts in one file: each file more it asked for would be one
# more request before its first paint is whole.
set(WEB_PAGE_PARTS contract.js loading.js input.js pads.js fullscreen.js app.js)
list(TRANSFORM WEB_PAGE_PARTS PREPEND ${WEB_PAGE_DIR}/)
set(WEB_PAGE_SCRIPTS ${WEB_PAGE_PARTS} ${WEB_PAGE_DIR}/loader.js)
set(WEB_PAGE_FILES ${WEB_PAGE_DIR}/manifest.webmanifest=manifest.webmanifest
    ${WEB_PAGE_DIR}/contract.js=contract.js
    ${WEB_PAGE_DIR}/loader.js=loader.js
    ${WEB_PAGE_DIR}/icon-192.png=icon-192.png
    ${WEB_PAGE_DIR}/icon-512.png=icon-512.png
    ${WEB_PAGE_DIR}/icon-maskable.png=icon-maskable.png
    ${CMAKE_SOURCE_DIR}/packaging/icons/48x48/apps/schlittenpost.png=icon.png)
set(WEB_PAGE_COPIES)
foreach(pair IN LISTS WEB_PAGE_FILES)
    string(REPLACE "=" ";" pair ${pair})
    list(GET pair 0 from)
    list(GET pair 1 to)
    add_custom_command(OUTPUT ${WEB_SITE_DIR}/${to}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${from} ${WEB_SITE_DIR}/${to}
        DEPENDS ${from} VERBATIM)
    list(APPEND WEB_PAGE_COPIES ${WEB_SITE_DIR}/${to})
endforeach()
add_custom_command(OUTPUT ${WEB_SITE_DIR}/page.js
    COMMAND ${CMAKE_COMMAND} -E cat ${WEB_PAGE_PARTS} > ${WEB_SITE_DIR}/page.js
    DEPENDS ${WEB_PAGE_PARTS})
list(APPEND WEB_PAGE_COPIES ${WEB_SITE_DIR}/page.js)

# The still of the street the page shows while the game loads, made from the game's own pictures:
# its first picture without the texts and the snow, the sleigh where the game starts it
# (world/sleigh.h). WebP at this quality is about 18 kB.
find_program(IMAGEMAGICK_CONVERT convert REQUIRED)
set(STILL ${WEB_SITE_DIR}/street.webp)
set(STILL_SLEIGH_AT +${SLEIGH_X}+${SLEIGH_Y})
set(STILL_QUALITY 65)
set(STILL_SOURCES ${CMAKE_SOURCE_DIR}/media/background.png ${CMAKE_SOURCE_DIR}/media/sleigh.png)
add_custom_command(OUTPUT ${STILL}
    COMMAND ${IMAGEMAGICK_CONVERT} ${STILL_SOURCES} -geometry ${STILL_SLEIGH_AT} -composite -strip
        -quality ${STILL_QUALITY} -define webp:method=6 ${STILL}
    DEPENDS ${STILL_SOURCES} VERBATIM)
add_custom_target(web_page ALL DEPENDS ${WEB_PAGE_COPIES} ${STILL})
add_dependencies(schlittenpost web_page)

# The bench's floor (bench/web/floor.html, bench/web.sh) hands frames of the window's size.
configure_file(${CMAKE_SOURCE_DIR}/bench/web/floor.html ${CMAKE_BINARY_DIR}/floor/floor.html @ONLY)

# The page and the service worker name the build they belong to, a digest of the whole site:
# written after each link, and a change of either template links again. Then the site's text and
# code are compressed beside their files for hosts that send them as they lie.
set(WEB_TEMPLATES ${WEB_PAGE_DIR}/index.html ${WEB_PAGE_DIR}/sw.js)
# The pictures' package is first named after its bytes (package_id.cmake), so that a link of the
# same sources gives the same site.
add_custom_command(TARGET schlittenpost POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DSITE=${WEB_SITE_DIR} -P ${CMAKE_CURRENT_LIST_DIR}/package_id.cmake
    COMMAND ${CMAKE_COMMAND} -DSITE=${WEB_SITE_DIR} -DPAGE=${WEB_PAGE_DIR}
        -P ${CMAKE_CURRENT_LIST_DIR}/stamp_site.cmake
    COMMAND ${NODE_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/pack_site.mjs ${WEB_SITE_DIR}
    VERBATIM)
# The page's scripts change with the page, the version with VERSION: the site is stamped again
# after them too.
set_property(TARGET schlittenpost APPEND PROPERTY LINK_DEPENDS ${WEB_TEMPLATES} ${WEB_PAGE_SCRIPTS}
    ${CMAKE_CURRENT_LIST_DIR}/package_id.cmake ${CMAKE_CURRENT_LIST_DIR}/stamp_site.cmake
    ${CMAKE_SOURCE_DIR}/VERSION)

# schlittenpost-web.zip: the site for any static host, its files at the top of the zip, packed the
# same bytes every time (cmake/reproducible-zip.cmake) from a copy, which takes the zip's times:
# the site's own files keep theirs, which the build compares.
set(WEB_ZIP ${CMAKE_BINARY_DIR}/schlittenpost-web.zip)
set(WEB_ZIP_STAGE ${CMAKE_BINARY_DIR}/zip)
add_custom_command(OUTPUT ${WEB_ZIP}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${WEB_ZIP_STAGE} ${WEB_ZIP}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${WEB_SITE_DIR} ${WEB_ZIP_STAGE}
    COMMAND ${CMAKE_COMMAND} -DFROM=${WEB_ZIP_STAGE} -DFOLDER=. -DZIP=${WEB_ZIP}
        -DEPOCH=${SCHLITTENPOST_SOURCE_DATE_EPOCH} -P ${CMAKE_SOURCE_DIR}/cmake/reproducible-zip.cmake
    DEPENDS schlittenpost ${WEB_PAGE_COPIES} ${STILL}
        ${CMAKE_SOURCE_DIR}/cmake/reproducible-zip.cmake
    COMMENT "Packing schlittenpost-web.zip" VERBATIM)
add_custom_target(web_zip ALL DEPENDS ${WEB_ZIP})

if(TARGET unit_tests)
    # Fixtures and pictures are read straight from the host's folders.
    target_link_options(unit_tests PRIVATE -sNODERAWFS -sALLOW_MEMORY_GROWTH -sENVIRONMENT=node)
    # The page's key codes are checked against the game's (tests/web/test_page_input.cpp).
    target_compile_definitions(unit_tests PRIVATE PAGE_CONTRACT="${WEB_CONTRACT}")
    # The ten-hour soak measures glibc's heap, and runs natively already, under valgrind too. The
    # game pads' tests plug in SDL's virtual pads, which the browser's SDL has not: the page
    # reads the pads there (tests/web/test_page_input.cpp). The window's tests resize a desktop's
    # window and switch it to full screen; the browser's window is the page's canvas, of the
    # scene's size, which the page scales.
    get_target_property(TEST_SOURCES unit_tests SOURCES)
    list(FILTER TEST_SOURCES EXCLUDE REGEX "test_(soak|game_pads|window)\\.cpp$")
    set_target_properties(unit_tests PROPERTIES SOURCES "${TEST_SOURCES}")
    set_target_properties(game_memcheck PROPERTIES EXCLUDE_FROM_ALL ON)
endif()

if(TARGET unit_tests)
    # One run of the whole wasm test program: node starting once per test case would cost
    # seconds each.
    add_test(NAME web_unit_tests COMMAND unit_tests)
    set_tests_properties(web_unit_tests PROPERTIES LABELS "web;web_unit" TIMEOUT 1200)

    # The page in Debian's chromium, driven by playwright-core (tests/web/): one test per case of
    # a script, named LABEL_CASE.
    function(add_browser_tests script label)
        foreach(name IN LISTS ARGN)
            add_test(NAME ${label}_${name}
                COMMAND node ${CMAKE_SOURCE_DIR}/tests/web/${script} ${name} ${WEB_SITE_DIR})
            set_tests_properties(${label}_${name} PROPERTIES LABELS "web;${label}" TIMEOUT 600)
        endforeach()
    endfunction()
    # The page and the game keep to their written contract (packaging/web/contract.js).
    add_test(NAME web_contract COMMAND node ${CMAKE_SOURCE_DIR}/tests/web/contract.mjs)
    set_tests_properties(web_contract PROPERTIES LABELS "web;web_page" TIMEOUT 60)
    # The game in the page.
    add_browser_tests(e2e.mjs web_e2e first_frame space_drops_present tap_drops_present
        escape_ends broken_picture game_over_ends)
    # The page around it: devices, full screen, keyboard, the input it passes on, installing,
    # offline, a new build, a site of mixed builds, loading, stalled lines, the server's
    # compression.
    add_browser_tests(page.mjs web_page devices fullscreen keyboard input installable offline update
        mixed_site slow_line stalls load_fails compressed)
    # The page's main paths in every engine a player's browser runs on (tests/web/every_engine.mjs:
    # its table says what an engine's driver cannot do, and such a case is skipped): Chromium's
    # Blink, Firefox's Gecko and WebKit, named web_ENGINE_CASE. WebKit's MiniBrowser needs the
    # suite's X display.
    set(BROWSER_ENGINES blink gecko webkit)
    set(EVERY_ENGINE_CASES street space tap escape missing_file offline)
    set(SKIPPED_CASE 77)
    foreach(engine IN LISTS BROWSER_ENGINES)
        foreach(name IN LISTS EVERY_ENGINE_CASES)
            add_test(NAME web_${engine}_${name}
                COMMAND node ${CMAKE_SOURCE_DIR}/tests/web/every_engine.mjs ${engine} ${name} ${WEB_SITE_DIR})
            set_tests_properties(web_${engine}_${name} PROPERTIES LABELS "web;web_engines"
                SKIP_RETURN_CODE ${SKIPPED_CASE} TIMEOUT 300)
        endforeach()
    endforeach()
    # The web zip unpacked under a path of one origin and shown in an iframe of another site, as
    # game portals show it: playing, a missing file, the service worker, full screen.
    foreach(name IN ITEMS plays fails offline fullscreen)
        add_test(NAME web_portal_${name}
            COMMAND node ${CMAKE_SOURCE_DIR}/tests/web/portal.mjs ${name} ${WEB_ZIP})
        set_tests_properties(web_portal_${name} PROPERTIES LABELS "web;web_portal" TIMEOUT 600)
    endforeach()

    # The tests' own pages, which run on the page itself: their assertions stop a page whose
    # wait is reached through a function left out of ASYNCIFY.
    # NAME: tests/web/NAME.cpp as NAME.js in the folder NAME/ of the build, beside NAME.html and
    # the game's pictures, linked with the further options given; tests/web/NAME.mjs drives it.
    function(web_test_page name)
        set(folder ${CMAKE_BINARY_DIR}/${name})
        add_executable(web_${name} ${CMAKE_SOURCE_DIR}/tests/web/${name}.cpp
            ${CMAKE_SOURCE_DIR}/tests/harness.cpp)
        target_include_directories(web_${name} PRIVATE ${CMAKE_SOURCE_DIR})
        target_link_libraries(web_${name} PRIVATE schlittenpost_testing)
        target_compile_definitions(web_${name} PRIVATE MEDIA_DIR="/page/media")
        set_target_properties(web_${name} PROPERTIES OUTPUT_NAME ${name} SUFFIX .js
            RUNTIME_OUTPUT_DIRECTORY ${folder})
        web_link_options(web_${name})
        target_link_options(web_${name} PRIVATE -sASSERTIONS -sENVIRONMENT=web ${ARGN}
            --preload-file ${CMAKE_SOURCE_DIR}/media@/page/media)
        # The page with the window's size (@SCREEN_WIDTH@, @SCREEN_HEIGHT@).
        configure_file(${CMAKE_SOURCE_DIR}/tests/web/${name}.html ${folder}/${name}.html @ONLY)
        add_test(NAME web_e2e_${name}
            COMMAND node ${CMAKE_SOURCE_DIR}/tests/web/${name}.mjs ${folder})
        set_tests_properties(web_e2e_${name} PROPERTIES LABELS "web;web_e2e" TIMEOUT 600)
    endfunction()

    # One seeded scene drawn into the tests' offscreen surface and into the canvas through the
    # window, as the game draws without a GPU; the test compares the two frames. Drawn without
    # waiting for the timer, its frames wait in the frame pacer.
    web_test_page(frame_scene)
    # A short game on the browser's clock to its end: the timer's waits in play and in the game
    # over's own loop. Its end is the page's news.
    web_test_page(wait_paths -sEXIT_RUNTIME)

    # Game pads on the page: the south button, Back, two pads, unplugging, the focus, a pad of
    # another mapping.
    add_browser_tests(pads.mjs web_pads south_drops_present back_ends two_pads_unplugged_focus
        other_mapping_ignored)
endif()

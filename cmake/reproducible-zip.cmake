# Packs a folder into a zip that is the same bytes whenever its files are, wherever and whenever
# it is packed:
#     cmake -DFROM=STAGE -DFOLDER=NAME -DZIP=OUT.zip -DEPOCH=SECONDS -P reproducible-zip.cmake
# packs STAGE/NAME as NAME/... into OUT.zip (NAME "." packs STAGE's files at the top). The names
# go in sorted, without entries for folders; every file is rw-r--r-- and carries EPOCH as its time
# (a zip keeps local time, so in UTC); no owner, no extra time fields (zip -X). The files in STAGE
# get those modes and times.
foreach(argument FROM FOLDER ZIP EPOCH)
    if(NOT DEFINED ${argument})
        message(FATAL_ERROR "reproducible-zip.cmake needs -D${argument}=...")
    endif()
endforeach()
find_program(ZIP_PROGRAM zip REQUIRED)
find_program(TOUCH_PROGRAM touch REQUIRED)

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${FROM} ${FROM}/${FOLDER}/*)
list(SORT files)
set(list_file ${ZIP}.files)
list(JOIN files "\n" listed)
file(WRITE ${list_file} "${listed}\n")
foreach(file IN LISTS files)
    file(CHMOD ${FROM}/${file} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()
execute_process(COMMAND ${TOUCH_PROGRAM} -d @${EPOCH} ${files}
    WORKING_DIRECTORY ${FROM} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${ZIP_PROGRAM} -q -X -D -9 ${ZIP} -@
    INPUT_FILE ${list_file} WORKING_DIRECTORY ${FROM} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${list_file})

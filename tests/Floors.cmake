# The engine's floors: no file includes one of a floor above its own. The libraries' link
# order catches a call that reaches up; this catches an include (of an inline helper, say)
# that would build anyway.
add_test(NAME Floors.NoIncludeReachesUp
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/support/CheckFloors.cmake)

# LinuxCNC's interpreter (rs274) reads the conversion of every fixture in fixtures/interpreter,
# for both kinds of controller, and of every CAM program in fixtures/cam, read as CAM output,
# for both kinds of controller; and it runs both conversions of each, which must move the
# machine along the same path. The checks skip themselves when rs274 is not installed; `make
# test` installs it.
find_package(Python3 COMPONENTS Interpreter)
if(NOT Python3_Interpreter_FOUND)
  message(STATUS "python3 not found: the interpreter checks are not registered")
  return()
endif()

set(INTERPRETER_CHECK ${CMAKE_CURRENT_SOURCE_DIR}/interpreter/check_conversion.py)
set(SAME_PATH_CHECK ${CMAKE_CURRENT_SOURCE_DIR}/interpreter/check_same_path.py)
set(INTERPRETER_TOOLS ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/interpreter/tool.tbl)

# Name: the test's name; Script: the check; Fixture: the input; the rest: options for tornaline-cli.
function(add_rs274_check Name Script Fixture)
  add_test(NAME ${Name}
           COMMAND ${Python3_EXECUTABLE} ${Script} $<TARGET_FILE:tornaline-cli> ${Fixture} ${INTERPRETER_TOOLS} ${ARGN})
  set_tests_properties(${Name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
endfunction()

function(add_interpreter_check Name Fixture)
  add_rs274_check(${Name} ${INTERPRETER_CHECK} ${Fixture} ${ARGN})
endfunction()

function(add_same_path_check Name Fixture)
  add_rs274_check(${Name} ${SAME_PATH_CHECK} ${Fixture} ${ARGN})
endfunction()

file(GLOB INTERPRETER_FIXTURES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/interpreter/*.nc)
foreach(Fixture ${INTERPRETER_FIXTURES})
  get_filename_component(Name ${Fixture} NAME_WE)
  add_interpreter_check(Interpreter.${Name} ${Fixture})
  add_interpreter_check(Interpreter.${Name}.grbl ${Fixture} --dialect grbl)
  add_same_path_check(Interpreter.${Name}.samepath ${Fixture})
endforeach()

file(GLOB CAM_FIXTURES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/cam/*.nc)
foreach(Fixture ${CAM_FIXTURES})
  get_filename_component(Name ${Fixture} NAME_WE)
  add_interpreter_check(Interpreter.cam.${Name}.linuxcnc ${Fixture} --reading cam --dialect linuxcnc)
  add_interpreter_check(Interpreter.cam.${Name}.grbl ${Fixture} --reading cam --dialect grbl)
  add_same_path_check(Interpreter.cam.${Name}.samepath ${Fixture} --reading cam)
endforeach()

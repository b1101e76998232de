# LinuxCNC's interpreter (rs274) reads the conversion of every fixture in fixtures/interpreter.
# The check skips itself when rs274 is not installed; `make test` installs it.
find_package(Python3 COMPONENTS Interpreter)
if(NOT Python3_Interpreter_FOUND)
  message(STATUS "python3 not found: the interpreter checks are not registered")
  return()
endif()

file(GLOB INTERPRETER_FIXTURES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/interpreter/*.nc)
foreach(Fixture ${INTERPRETER_FIXTURES})
  get_filename_component(Name ${Fixture} NAME_WE)
  add_test(NAME Interpreter.${Name}
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/interpreter/check_conversion.py
                   $<TARGET_FILE:tornaline-cli> ${Fixture}
                   ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/interpreter/tool.tbl)
  set_tests_properties(Interpreter.${Name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
endforeach()

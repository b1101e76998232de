# LinuxCNC's interpreter (rs274) reads the conversion of every fixture in fixtures/interpreter,
# for each kind of controller (stock grbl 1.1 with the rotary on Y included, and LinuxCNC with
# the rotary as B, reversed and unwound), and of every CAM program in fixtures/cam, read as CAM
# output, likewise, and with and without roughing layers. The fixtures that LinuxCNC itself reads
# as the program does (SAME_PATH_FIXTURES) are read by rs274 too, and the first forward pass must run their path
# move by move; and both conversions of every fixture must move the machine along the same
# path (the ".dialects" checks). Every fixture and the shipped example, read both ways for each
# kind of controller, must give a conversion rs274 reads whole unless the run warns that the
# controller refuses lines of it (".every-output"), and every golden file must be read whole
# (".golden"). The checks skip themselves when rs274 is not installed; `make test` installs it.
find_package(Python3 COMPONENTS Interpreter)
if(NOT Python3_Interpreter_FOUND)
  message(STATUS "python3 not found: the interpreter checks are not registered")
  return()
endif()

set(INTERPRETER_CHECK ${CMAKE_CURRENT_SOURCE_DIR}/interpreter/check_conversion.py)
set(EVERY_OUTPUT_CHECK ${CMAKE_CURRENT_SOURCE_DIR}/interpreter/check_every_output.py)
set(GOLDEN_CHECK ${CMAKE_CURRENT_SOURCE_DIR}/interpreter/check_golden.py)
set(SAME_PATH_CHECK ${CMAKE_CURRENT_SOURCE_DIR}/interpreter/check_same_path.py)
set(INTERPRETER_TOOLS ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/interpreter/tool.tbl)

# Name: the test's name; Script: the check; Fixture: the input; the rest: options for tornaline-cli.
function(add_rs274_check Name Script Fixture)
  add_test(NAME ${Name}
           COMMAND ${Python3_EXECUTABLE} ${Script} $<TARGET_FILE:tornaline-cli> ${Fixture} ${INTERPRETER_TOOLS} ${ARGN})
  set_tests_properties(${Name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
endfunction()

# Not in the list: fixtures with words LinuxCNC reads otherwise (G70, absolute I J without
# G90.1, "$" lines, zero-radius arcs, M190) or offsets, whose program coordinates differ.
set(SAME_PATH_FIXTURES
    interpreter/arcs-both-ways interpreter/incremental interpreter/leading-arc interpreter/retract-between-cuts
    cam/inch-relative-ij cam/r-arcs-modal cam/leading-arc cam/comment-inside-words cam/incremental-start)

# Fixtures that set an offset between their first move and their first cut: the reverse passes
# end where that cut starts in the new frame, not where the forward passes start it.
set(OFFSET_BEFORE_CUT_FIXTURES interpreter/spindle-coolant-dwell-offsets)

# "--same-path" when the fixture (its folder and name) is in SAME_PATH_FIXTURES, and
# "--offset-before-cut" when it is in OFFSET_BEFORE_CUT_FIXTURES.
function(same_path_option Folder Name Out)
  set(Options "")
  if("${Folder}/${Name}" IN_LIST SAME_PATH_FIXTURES)
    list(APPEND Options --same-path)
  endif()
  if("${Folder}/${Name}" IN_LIST OFFSET_BEFORE_CUT_FIXTURES)
    list(APPEND Options --offset-before-cut)
  endif()
  set(${Out} ${Options} PARENT_SCOPE)
endfunction()

function(add_interpreter_check Name Fixture)
  add_rs274_check(${Name} ${INTERPRETER_CHECK} ${Fixture} ${ARGN})
endfunction()

function(add_dialects_check Name Fixture)
  add_rs274_check(${Name} ${SAME_PATH_CHECK} ${Fixture} ${ARGN})
endfunction()

file(GLOB INTERPRETER_FIXTURES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/interpreter/*.nc)
foreach(Fixture ${INTERPRETER_FIXTURES})
  get_filename_component(Name ${Fixture} NAME_WE)
  same_path_option(interpreter ${Name} SamePath)
  add_interpreter_check(Interpreter.${Name} ${Fixture} ${SamePath})
  add_interpreter_check(Interpreter.${Name}.grbl ${Fixture} ${SamePath} --dialect grbl)
  add_interpreter_check(Interpreter.${Name}.grbl-y ${Fixture} ${SamePath} --dialect grbl-y --unwind)
  add_interpreter_check(Interpreter.${Name}.b-reversed ${Fixture} ${SamePath} --rotary-axis B --reverse-rotary --unwind)
  add_dialects_check(Interpreter.${Name}.dialects ${Fixture})
endforeach()

# The shipped example, as a new user converts it first. LinuxCNC reads its centres otherwise.
set(EXAMPLE_VASE ${CMAKE_SOURCE_DIR}/docs/examples/vase.nc)
add_interpreter_check(Interpreter.example-vase ${EXAMPLE_VASE})
add_interpreter_check(Interpreter.example-vase.grbl ${EXAMPLE_VASE} --dialect grbl)
add_interpreter_check(Interpreter.example-vase.grbl-y ${EXAMPLE_VASE} --dialect grbl-y --unwind)

file(GLOB CAM_FIXTURES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/cam/*.nc)
foreach(Fixture ${CAM_FIXTURES})
  get_filename_component(Name ${Fixture} NAME_WE)
  same_path_option(cam ${Name} SamePath)
  add_interpreter_check(Interpreter.cam.${Name}.linuxcnc ${Fixture} ${SamePath} --reading cam --dialect linuxcnc)
  add_interpreter_check(Interpreter.cam.${Name}.grbl ${Fixture} ${SamePath} --reading cam --dialect grbl)
  add_interpreter_check(Interpreter.cam.${Name}.grbl-y ${Fixture} ${SamePath} --reading cam --dialect grbl-y)
  add_interpreter_check(Interpreter.cam.${Name}.b-reversed ${Fixture} ${SamePath} --reading cam --rotary-axis B
                        --reverse-rotary)
  add_dialects_check(Interpreter.cam.${Name}.dialects ${Fixture} --reading cam)
endforeach()

# Roughing: the same checks with a stock and its layers, the step set by a stepover that gives
# an odd number of passes (15), so every layer ends with a forward pass and goes back to the
# start point; the A axis must still turn only at the clearance plane. Not run: the fixtures
# whose profile goes below the rotary axis, which a stock refuses.
set(ROUGHING_OPTIONS --stock-diameter 100 --roughing-depth 7 --stepover 21.8)
add_interpreter_check(Interpreter.example-vase.roughing ${EXAMPLE_VASE} ${ROUGHING_OPTIONS})
set(BELOW_AXIS_FIXTURES interpreter/leading-arc cam/incremental-start cam/leading-arc cam/r-arcs-modal)
foreach(Fixture ${INTERPRETER_FIXTURES})
  get_filename_component(Name ${Fixture} NAME_WE)
  if(NOT "interpreter/${Name}" IN_LIST BELOW_AXIS_FIXTURES)
    set(Offset "")
    if("interpreter/${Name}" IN_LIST OFFSET_BEFORE_CUT_FIXTURES)
      set(Offset --offset-before-cut)
    endif()
    add_interpreter_check(Interpreter.${Name}.roughing ${Fixture} ${Offset} ${ROUGHING_OPTIONS})
    add_interpreter_check(Interpreter.${Name}.roughing.grbl ${Fixture} ${Offset} ${ROUGHING_OPTIONS} --dialect grbl)
    # The layers' way back to the start point must not turn a rotary wired to Y either.
    add_interpreter_check(Interpreter.${Name}.roughing.grbl-y ${Fixture} ${Offset} ${ROUGHING_OPTIONS} --dialect grbl-y
                          --unwind)
    add_interpreter_check(Interpreter.${Name}.roughing.b-reversed ${Fixture} ${Offset} ${ROUGHING_OPTIONS} --rotary-axis B
                          --reverse-rotary --unwind)
  endif()
endforeach()
foreach(Fixture ${CAM_FIXTURES})
  get_filename_component(Name ${Fixture} NAME_WE)
  if(NOT "cam/${Name}" IN_LIST BELOW_AXIS_FIXTURES)
    add_interpreter_check(Interpreter.cam.${Name}.roughing ${Fixture} --reading cam ${ROUGHING_OPTIONS})
    add_interpreter_check(Interpreter.cam.${Name}.roughing.grbl ${Fixture} --reading cam ${ROUGHING_OPTIONS}
                          --dialect grbl)
  endif()
endforeach()

# The fragment read as the part's outline: the tool tip's path over it is what the passes, the
# layers and each controller's lines take, for every shape of tool.
foreach(Tool ball flat v)
  set(OUTLINE_OPTIONS --tool ${Tool} --tool-diameter 6 --outline)
  add_interpreter_check(Interpreter.example-vase.outline-${Tool} ${EXAMPLE_VASE} ${OUTLINE_OPTIONS})
  add_interpreter_check(Interpreter.example-vase.outline-${Tool}.grbl ${EXAMPLE_VASE} ${OUTLINE_OPTIONS} --dialect grbl)
  add_interpreter_check(Interpreter.example-vase.outline-${Tool}.grbl-y ${EXAMPLE_VASE} ${OUTLINE_OPTIONS}
                        --dialect grbl-y --unwind)
  add_interpreter_check(Interpreter.example-vase.outline-${Tool}.roughing ${EXAMPLE_VASE} ${OUTLINE_OPTIONS}
                        ${ROUGHING_OPTIONS})
  add_interpreter_check(Interpreter.arcs-both-ways.outline-${Tool}
                        ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/interpreter/arcs-both-ways.nc ${OUTLINE_OPTIONS})
endforeach()

# Spiral finishing: the helix of a cylinder between shoulders (steps straight down and up) and of
# a profile that turns back under an arc (its highest line followed), for each controller, after
# roughing layers and with the rotary unwound: the rotary turns one way along the helix and
# only at the clearance plane elsewhere, X advances the pitch a turn, the tip stays on the
# profile, every move runs at the fragment's feed along the part's surface, and the summary's
# time of the helix is the sum of its moves' (check_spiral.py).
set(SPIRAL_CHECK ${CMAKE_CURRENT_SOURCE_DIR}/interpreter/check_spiral.py)
set(SPIRAL_SHOULDERS ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/spiral/cylinder-between-shoulders.nc)
set(SPIRAL_TURNS_BACK ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/spiral/turns-back.nc)
set(SHOULDERS_SPIRAL 400 --finish spiral --pitch 2 --stock-diameter 30 --clearance 20)
set(TURNS_BACK_SPIRAL 300 --finish spiral --pitch 1.5 --stock-diameter 50 --clearance 30)
foreach(Dialect linuxcnc grbl grbl-y)
  set(Unwind "")
  if(Dialect STREQUAL "grbl-y")
    set(Unwind --unwind)
  endif()
  add_rs274_check(Interpreter.spiral.shoulders.${Dialect} ${SPIRAL_CHECK} ${SPIRAL_SHOULDERS} ${SHOULDERS_SPIRAL}
                  --dialect ${Dialect} ${Unwind})
  add_rs274_check(Interpreter.spiral.turns-back.${Dialect} ${SPIRAL_CHECK} ${SPIRAL_TURNS_BACK} ${TURNS_BACK_SPIRAL}
                  --dialect ${Dialect} ${Unwind})
  add_rs274_check(Interpreter.spiral.turns-back.roughing.${Dialect} ${SPIRAL_CHECK} ${SPIRAL_TURNS_BACK}
                  ${TURNS_BACK_SPIRAL} --roughing-depth 4 --step-angle 30 --header F300 --dialect ${Dialect} --unwind)
endforeach()
# A pitch so long that the tolerance, not the rotary's 2 degrees, bounds the moves over the arc.
add_rs274_check(Interpreter.spiral.turns-back.long-pitch ${SPIRAL_CHECK} ${SPIRAL_TURNS_BACK} 300 --finish spiral
                --pitch 400 --stock-diameter 50 --clearance 30)
# The shipped example's roughing layers and its helix, through every check of a conversion.
add_interpreter_check(Interpreter.example-vase.spiral ${EXAMPLE_VASE} ${ROUGHING_OPTIONS} --finish spiral --pitch 2)
add_interpreter_check(Interpreter.example-vase.spiral.grbl-y ${EXAMPLE_VASE} ${ROUGHING_OPTIONS} --finish spiral
                      --pitch 2 --dialect grbl-y --unwind)
add_rs274_check(Interpreter.spiral.shoulders.b-reversed ${SPIRAL_CHECK} ${SPIRAL_SHOULDERS} ${SHOULDERS_SPIRAL}
                --rotary-axis B --reverse-rotary --unwind)

# Every input fixture (the golden files' fragment among them, not their expected outputs) and
# the example the documentation ships.
file(GLOB_RECURSE EVERY_INPUT CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/*.nc)
list(FILTER EVERY_INPUT EXCLUDE REGEX "/golden/[^/]*\\.[^/]*\\.nc$")
list(APPEND EVERY_INPUT ${CMAKE_CURRENT_SOURCE_DIR}/../docs/examples/vase.nc)
foreach(Fixture ${EVERY_INPUT})
  file(RELATIVE_PATH Name ${CMAKE_CURRENT_SOURCE_DIR}/.. ${Fixture})
  string(REGEX REPLACE "^tests/fixtures/" "" Name ${Name})
  string(REGEX REPLACE "\\.nc$" "" Name ${Name})
  set(Offset "")
  if("${Name}" IN_LIST OFFSET_BEFORE_CUT_FIXTURES)
    set(Offset --offset-before-cut)
  endif()
  string(REPLACE "/" "." Name ${Name})
  add_rs274_check(Interpreter.every-output.${Name} ${EVERY_OUTPUT_CHECK} ${Fixture} ${Offset})
endforeach()

file(GLOB GOLDEN_OUTPUTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/golden/*.*.nc)
foreach(Golden ${GOLDEN_OUTPUTS})
  get_filename_component(Name ${Golden} NAME)
  string(REGEX REPLACE "\\.nc$" "" Name ${Name})
  add_test(NAME Interpreter.golden.${Name} COMMAND ${Python3_EXECUTABLE} ${GOLDEN_CHECK} ${Golden} ${INTERPRETER_TOOLS})
  set_tests_properties(Interpreter.golden.${Name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
endforeach()

# The edges of LinuxCNC's tolerance for arcs of two radii: the warning where rs274 refuses, only there.
add_test(NAME Interpreter.arc-tolerance
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/interpreter/check_arc_tolerance.py
                 $<TARGET_FILE:tornaline-cli> ${INTERPRETER_TOOLS})
set_tests_properties(Interpreter.arc-tolerance PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)

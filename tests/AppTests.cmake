# The window's tests: Qt Test programs that drive the real form under the offscreen platform.
if(NOT TARGET tornaline_window)
  return()
endif()
find_package(Qt6 COMPONENTS Widgets Test)
if(NOT Qt6Test_FOUND)
  message(WARNING "Qt 6 Test not found: the window's tests are not built")
  return()
endif()

file(GLOB APP_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/app/*Test.cpp)
foreach(Source ${APP_TESTS})
  get_filename_component(Name ${Source} NAME_WE)
  add_executable(${Name} ${Source})
  set_target_properties(${Name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${Name} PRIVATE tornaline_window Qt6::Test)
  target_compile_definitions(${Name} PRIVATE
    TORNALINE_PROGRAM_FOLDER="$<TARGET_FILE_DIR:tornaline>")
  add_dependencies(${Name} tornaline tornaline-help)
  add_test(NAME app.${Name} COMMAND ${Name})
  set_tests_properties(app.${Name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
endforeach()

# The picture of the window in the README (run it under xvfb-run).
add_executable(tornaline-window-screenshot ${CMAKE_CURRENT_SOURCE_DIR}/app/WindowScreenshot.cpp)
target_link_libraries(tornaline-window-screenshot PRIVATE tornaline_window)

# The part view's speed (bench/partview/run.sh).
add_executable(tornaline-partview-bench ${CMAKE_SOURCE_DIR}/bench/partview/PartViewBench.cpp)
target_link_libraries(tornaline-partview-bench PRIVATE tornaline_window)

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  add_test(NAME app.DesktopFile COMMAND ${DESKTOP_FILE_VALIDATE} ${CMAKE_SOURCE_DIR}/app/tornaline.desktop)
  # It passes with hints and warnings too; the file should draw none.
  set_tests_properties(app.DesktopFile PROPERTIES FAIL_REGULAR_EXPRESSION "error|warning|hint")
endif()

# The window's conversion timed against the command line's (bench/window/run.sh).
add_executable(tornaline-window-bench ${CMAKE_SOURCE_DIR}/bench/window/WindowBench.cpp)
target_link_libraries(tornaline-window-bench PRIVATE tornaline_window)

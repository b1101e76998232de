# The .deb of `make package`: made once (cpack, a few seconds), then its files, its version,
# Debian's lintian, and its AppStream metadata and desktop entry, each read from that one file.
# Only for the whole package (the window built) and not under the sanitizers, whose programs
# are no package's.
if(NOT TARGET tornaline OR TORNALINE_SANITIZE)
  return()
endif()

set(PACKAGE_CHECK ${CMAKE_CURRENT_SOURCE_DIR}/package/package.sh)
add_test(NAME package.Build COMMAND ${PACKAGE_CHECK} build ${CMAKE_BINARY_DIR} ${CMAKE_CPACK_COMMAND})
set_tests_properties(package.Build PROPERTIES FIXTURES_SETUP TornalinePackage)

foreach(Step files version lintian metadata)
  add_test(NAME package.${Step} COMMAND ${PACKAGE_CHECK} ${Step} ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${PROJECT_VERSION})
  set_tests_properties(package.${Step} PROPERTIES FIXTURES_REQUIRED TornalinePackage)
endforeach()
set_tests_properties(package.Build package.files package.version package.lintian package.metadata
                     PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)

# The browser build against the command line: under node, every fixture converted by both must
# give the same bytes; in headless chromium, the page must convert, download, refuse and keep
# its fields, take drops anywhere and every pick anew, offer the CAM reading, install, work
# with the server gone, offer its next version, and fit a phone. Registered when `make web`
# has built the page (`make test` does it first).
set(TORNALINE_WEB_SITE ${CMAKE_SOURCE_DIR}/build-web/site CACHE PATH "The folder in which `make web` builds the page")
find_program(NODE_EXECUTABLE NAMES node nodejs)
if(NOT TORNALINE_SANITIZE AND NODE_EXECUTABLE AND EXISTS ${TORNALINE_WEB_SITE}/engine.wasm)
  add_test(NAME Web.SameBytesAsCommandLine
           COMMAND ${NODE_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/web/same-bytes.js $<TARGET_FILE:tornaline-cli>
                   ${TORNALINE_WEB_SITE} ${CMAKE_CURRENT_SOURCE_DIR}/fixtures ${CMAKE_SOURCE_DIR}/docs/examples)
  set_tests_properties(Web.SameBytesAsCommandLine PROPERTIES TIMEOUT 600)
  find_program(CHROMIUM_EXECUTABLE chromium)
  if(CHROMIUM_EXECUTABLE AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/web/node_modules/puppeteer-core)
    add_test(NAME Web.BrowserConvertsAndDownloads
             COMMAND ${NODE_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/web/browser.js $<TARGET_FILE:tornaline-cli>
                     ${TORNALINE_WEB_SITE} ${CMAKE_SOURCE_DIR}/docs/examples/vase.nc
                     ${CMAKE_CURRENT_BINARY_DIR}/web-screenshot.png)
    set_tests_properties(Web.BrowserConvertsAndDownloads PROPERTIES TIMEOUT 300 ENVIRONMENT CHROMIUM=${CHROMIUM_EXECUTABLE})
  endif()
endif()

# What a Debian package holds beyond the programs (the manual pages, the AppStream metadata,
# the copyright and changelog), and the .deb itself: `make package`, or `cpack -G DEB` in the
# build folder. Its dependencies come from the programs' shared libraries (dpkg-shlibdeps).
set(TORNALINE_PACKAGE_MAINTAINER "Tornaline developers <tornaline@example.org>" CACHE STRING
    "The Maintainer of the .deb: a name and a mail address")
# The metadata names each screenshot by its path in the repository under this address. The
# project has no public host yet: the reserved .invalid domain stands in until it has one.
set(TORNALINE_SCREENSHOT_BASE "https://tornaline.invalid/" CACHE STRING
    "The web address the repository's files are published at, ending in /")

set(PackagingFolder ${CMAKE_CURRENT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${PackagingFolder}/man)
find_program(GZIP gzip REQUIRED)

# The dates written into the package are those of the commit, so a rebuild gives the same bytes.
set(SavedEpoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${TORNALINE_SOURCE_EPOCH})
string(TIMESTAMP TORNALINE_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP TORNALINE_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
string(TIMESTAMP TORNALINE_MAN_DATE "%B %Y" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${SavedEpoch}")

# Manual pages, compressed as Debian keeps them (gzip -9n: no name or time inside).
set(ManPages "")
find_program(HELP2MAN help2man)
if(HELP2MAN)
  # Made from --help at build time, so the page lists the options the program has.
  set(CliPage ${PackagingFolder}/man/tornaline-cli.1)
  add_custom_command(
    OUTPUT ${CliPage}.gz
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${TORNALINE_SOURCE_EPOCH} ASAN_OPTIONS=detect_leaks=0
            ${HELP2MAN} --no-info --include=${CMAKE_SOURCE_DIR}/packaging/tornaline-cli.h2m
            "--name=turn a 2D G-code profile into a program that cuts it around a rotary axis"
            --output=${CliPage} $<TARGET_FILE:tornaline-cli>
    COMMAND ${GZIP} -9nf ${CliPage}
    DEPENDS tornaline-cli ${CMAKE_SOURCE_DIR}/packaging/tornaline-cli.h2m
    COMMENT "Writing the manual page tornaline-cli.1"
    VERBATIM)
  list(APPEND ManPages ${CliPage}.gz)
else()
  message(WARNING "help2man not found: tornaline-cli.1 is not made (apt-get install help2man)")
endif()

if(TARGET tornaline)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/tornaline.1.in ${PackagingFolder}/man/tornaline.1 @ONLY)
  add_custom_command(
    OUTPUT ${PackagingFolder}/man/tornaline.1.gz
    COMMAND ${GZIP} -9nc ${PackagingFolder}/man/tornaline.1 > ${PackagingFolder}/man/tornaline.1.gz
    DEPENDS ${PackagingFolder}/man/tornaline.1
    VERBATIM)
  list(APPEND ManPages ${PackagingFolder}/man/tornaline.1.gz)

  set(TORNALINE_METAINFO ${PackagingFolder}/org.tornaline.tornaline.metainfo.xml)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/tornaline.metainfo.xml.in ${TORNALINE_METAINFO} @ONLY)
  install(FILES ${TORNALINE_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

set(TORNALINE_MAINTAINER ${TORNALINE_PACKAGE_MAINTAINER})
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${PackagingFolder}/changelog @ONLY)
add_custom_command(
  OUTPUT ${PackagingFolder}/changelog.gz
  COMMAND ${GZIP} -9nc ${PackagingFolder}/changelog > ${PackagingFolder}/changelog.gz
  DEPENDS ${PackagingFolder}/changelog
  VERBATIM)
add_custom_target(tornaline-packaging ALL DEPENDS ${ManPages} ${PackagingFolder}/changelog.gz)

install(FILES ${ManPages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${PackagingFolder}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tornaline)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tornaline)
set(CPACK_PACKAGE_VERSION ${TORNALINE_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tornaline developers")
set(CPACK_PACKAGE_CONTACT ${TORNALINE_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn a 2D G-code profile into a program that cuts it around a rotary axis")
# Debian shows the lines as they are: each under 80 characters, "." for an empty one.
set(CPACK_PACKAGE_DESCRIPTION
    "Tornaline is for CNC routers and mills that carry a rotary A axis. Given a
short G-code program that traces a flat profile, it writes a new program that
cuts that profile again and again around the rotary axis: the fragment's X
stays X, its Y becomes Z, a forward pass at angle 0, a reverse pass at the
next angle, and so on until the total angle is reached.
.
The package holds the window (tornaline), with a preview of the profile and
of the turned part, and the command-line tool (tornaline-cli). Both write for
LinuxCNC and Mach, the grbl family (grblHAL, FluidNC) or stock grbl 1.1 with
the rotary on its Y port.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What no library names: Qt's platform plugins (the window shows on no screen without one), and
# the opener of the help and of the output's folder.
if(TARGET tornaline)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

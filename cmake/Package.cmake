# The Debian package of the program and its tools, made by cpack from what
# `cmake --install` installs; scripts/package-deb.sh builds it.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tramrok)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tarnel timetable browser authors <rozklad@example.org>")
# Where the package puts its files: where the configuration said (/usr for
# the package script), which the menu entry names as well.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries' packages from what the binaries link (dpkg-shlibdeps); the
# Polish texts of Qt's own dialogs and buttons are loaded at start-up.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "bus timetable browser of one city")
# The extended description; cpack puts the summary above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Pick a stop to see the lines that call there; pick a line to see its
departures from that stop on working days, Saturdays, Sundays and holidays,
and its route with the minutes to every stop. It finds direct connections
and prints the timetable sheet of a line at a stop. The interface and its
help are in Polish.

The timetable comes from two files in the working directory; trbdat makes
them from a GTFS feed or a JSON description. The demo network of the
fictional city of Tarnel is included, and the menu entry opens it.")
include(CPack)

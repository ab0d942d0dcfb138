# `cmake --install` and the Debian package (cpack -G DEB): the program, its assets, the
# menu entry, the icons artgen drew, the AppStream metainfo and the manual page. The version is
# project()'s, which the program's --version, the package and the metainfo all take.
#
# CPack rather than Debian's own packaging files: the package is made from the build that was
# just tested (CI reuses the default build instead of building once more from a clean tree),
# and there is no second place (debian/changelog) that would have to repeat the version.
# The maker's reverse domain, as the phone build's package has it.
set(WOBBET_APP_ID "com.tallowfen.wobbetadventure" CACHE STRING "The menu entry's and the metainfo's id")
set(WOBBET_RELEASE_DATE "2027-01-03" CACHE STRING "The release date the metainfo gives for this version")
set(WOBBET_PROJECT_LICENSE "LicenseRef-proprietary" CACHE STRING "The game's licence (SPDX), for the metainfo")
set(WOBBET_PACKAGE_MAINTAINER "Wobbet Adventure developers <wobbet@users.noreply.invalid>"
  CACHE STRING "The Debian package's maintainer")
set(_package ${PROJECT_SOURCE_DIR}/hosts/desktop/package)
set(_out ${CMAKE_BINARY_DIR}/package)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS wobbet RUNTIME DESTINATION ${WOBBET_INSTALL_BINDIR} COMPONENT game)
# The icons go into the icon theme below; the game never reads them.
install(DIRECTORY ${WOBBET_ASSET_DIR}/ DESTINATION ${WOBBET_INSTALL_DATADIR}/assets COMPONENT game
  PATTERN desktop EXCLUDE)
install(DIRECTORY ${WOBBET_ASSET_DIR}/desktop/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT game)
install(FILES ${_package}/wobbet.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
  RENAME ${WOBBET_APP_ID}.desktop COMPONENT game)
configure_file(${_package}/wobbet.metainfo.xml.in ${_out}/${WOBBET_APP_ID}.metainfo.xml @ONLY)
install(FILES ${_out}/${WOBBET_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)

# Debian wants the manual page and the changelog compressed, without a time stamp.
find_program(WOBBET_GZIP gzip REQUIRED)
configure_file(${_package}/changelog.in ${_out}/changelog @ONLY)
add_custom_command(OUTPUT ${_out}/wobbet.6.gz ${_out}/changelog.gz
  COMMAND ${WOBBET_GZIP} -9nc ${CMAKE_BINARY_DIR}/hosts/desktop/wobbet.6 > ${_out}/wobbet.6.gz
  COMMAND ${WOBBET_GZIP} -9nc ${_out}/changelog > ${_out}/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/hosts/desktop/wobbet.6 ${_out}/changelog
  COMMENT "Compressing the manual page and the changelog")
add_custom_target(wobbet_package_files ALL DEPENDS ${_out}/wobbet.6.gz ${_out}/changelog.gz)
add_dependencies(wobbet_package_files wobbet_man)
install(FILES ${_out}/wobbet.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
install(FILES ${_package}/copyright ${_out}/changelog.gz ${PROJECT_SOURCE_DIR}/README.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT game)
install(FILES ${_package}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME wobbet COMPONENT game)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wobbet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/deb)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL game)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_PACKAGE_NAME wobbet)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${WOBBET_PACKAGE_MAINTAINER}")
# dpkg-shlibdeps reads the libraries the program links; nothing is listed by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The about page's links open with xdg-open.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS xdg-utils)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "touch-driven top-down stealth and puzzle game")
# CPack puts the summary in front of this and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Wobbet Adventure: a hero who walks where you tap and throws balls, monsters
that see and hear, traps, gates, bridges, teleports, stars and a boss, over
fifty-one levels on five stage maps. The mouse stands in for the fingers.")
include(CPack)

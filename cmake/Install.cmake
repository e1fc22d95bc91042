# Shipping the game like a Linux desktop game: the version both programs print, the install
# layout (programs in bin/, assets in share/okey101/, the desktop entry, icons, AppStream metainfo
# and man pages in their standard places), and the Debian package made by CPack.
include(GNUInstallDirs)

set(OKEY_APP_ID "io.github.okey101.Okey101" CACHE STRING "Application id (desktop entry, icon and metainfo names)")
set(OKEY_HOMEPAGE "https://github.com/okey101/okey101" CACHE STRING "Home page named in the metainfo")
set(OKEY_SCREENSHOTS_URL "https://okey101.github.io/screenshots" CACHE STRING
    "Where the metainfo's screenshots (table.png, menu.png) are published")
set(OKEY_DEVELOPER_NAME "Okey 101 developers" CACHE STRING "Developer named in the metainfo")
set(OKEY_PROJECT_LICENSE "LicenseRef-proprietary" CACHE STRING "SPDX licence expression of the game")
set(OKEY_PACKAGE_CONTACT "Okey 101 developers <okey101@users.noreply.github.com>" CACHE STRING
    "Maintainer of the Debian package")

set(OKEY_GEN_DIR ${CMAKE_BINARY_DIR}/generated)

# --- The version: project version and short commit, refreshed on every build -----------------
add_custom_target(okey_build_info
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUTPUT=${OKEY_GEN_DIR}/okey_build_info.h
          -DVERSION=${PROJECT_VERSION} -P ${CMAKE_SOURCE_DIR}/cmake/BuildInfo.cmake
  BYPRODUCTS ${OKEY_GEN_DIR}/okey_build_info.h
  COMMENT "Build information" VERBATIM)
add_library(okey_version STATIC ${CMAKE_SOURCE_DIR}/app/version/BuildInfo.cpp)
add_dependencies(okey_version okey_build_info)
target_include_directories(okey_version PUBLIC ${CMAKE_SOURCE_DIR} PRIVATE ${OKEY_GEN_DIR})
target_link_libraries(okey_version PRIVATE okey_warnings)
foreach(t okey101 okey101-tool)
  if(TARGET ${t})
    target_link_libraries(${t} PRIVATE okey_version)
  endif()
endforeach()

# The installed game finds its assets relative to its own folder.
file(RELATIVE_PATH OKEY_INSTALLED_ASSETS ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/okey101)
set_property(SOURCE ${CMAKE_SOURCE_DIR}/engine/platform/Platform.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS OKEY_INSTALLED_ASSETS="${OKEY_INSTALLED_ASSETS}")

# --- Desktop entry, metainfo and man pages from packaging/ and the language files -------------
set(OKEY_DESKTOP_FILE ${OKEY_GEN_DIR}/${OKEY_APP_ID}.desktop)
set(OKEY_METAINFO_FILE ${OKEY_GEN_DIR}/${OKEY_APP_ID}.metainfo.xml)
set(OKEY_MAN_PAGES ${OKEY_GEN_DIR}/okey101.6 ${OKEY_GEN_DIR}/okey101-tool.6)
file(GLOB OKEY_PACKAGING_TEMPLATES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/*.in)
add_custom_command(
  OUTPUT ${OKEY_DESKTOP_FILE} ${OKEY_METAINFO_FILE} ${OKEY_MAN_PAGES}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUTPUT_DIR=${OKEY_GEN_DIR}
          -DAPP_ID=${OKEY_APP_ID} -DPROJECT_VERSION=${PROJECT_VERSION} -DHOMEPAGE=${OKEY_HOMEPAGE}
          -DSCREENSHOTS_URL=${OKEY_SCREENSHOTS_URL}
          -DDEVELOPER_NAME=${OKEY_DEVELOPER_NAME} -DPROJECT_LICENSE=${OKEY_PROJECT_LICENSE} -P ${CMAKE_SOURCE_DIR}/cmake/DesktopFiles.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/DesktopFiles.cmake ${OKEY_PACKAGING_TEMPLATES}
          ${CMAKE_SOURCE_DIR}/assets/Localization/en-US.json ${CMAKE_SOURCE_DIR}/assets/Localization/tr-TR.json
  COMMENT "Desktop entry, metainfo and man pages" VERBATIM)

# --- The icon, painted by the companion tool at the hicolor sizes ------------------------------
set(OKEY_ICON_SIZES 48 128 256)
set(OKEY_ICONS)
if(TARGET okey101-tool)
  foreach(size ${OKEY_ICON_SIZES})
    set(png ${OKEY_GEN_DIR}/icons/${size}/${OKEY_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${OKEY_GEN_DIR}/icons/${size}
      COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:okey101-tool> icon ${size} ${png}
      DEPENDS okey101-tool
      COMMENT "Application icon, ${size} px" VERBATIM)
    list(APPEND OKEY_ICONS ${png})
  endforeach()
endif()
add_custom_target(okey_desktop_files ALL DEPENDS ${OKEY_DESKTOP_FILE} ${OKEY_METAINFO_FILE} ${OKEY_MAN_PAGES} ${OKEY_ICONS})

# --- Install rules --------------------------------------------------------------------------
foreach(t okey101 okey101-tool)
  if(TARGET ${t})
    install(TARGETS ${t} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/okey101)
install(FILES ${OKEY_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${OKEY_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${OKEY_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
foreach(size ${OKEY_ICON_SIZES})
  if(TARGET okey101-tool)
    install(FILES ${OKEY_GEN_DIR}/icons/${size}/${OKEY_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endif()
endforeach()

# --- The Debian package (cpack -G DEB) -------------------------------------------------------
set(CPACK_PACKAGE_NAME okey101)
set(CPACK_PACKAGE_VENDOR "${OKEY_DEVELOPER_NAME}")
set(CPACK_PACKAGE_CONTACT "${OKEY_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Turkish tile game Okey 101 against three computer players")
set(CPACK_PACKAGE_DESCRIPTION "Okey 101 is the Turkish tile game of Okey in its 101 variant: draw and\n\
discard tiles, arrange the rack into runs, groups or pairs, open with at least\n\
101 points and empty the rack before the three computer players do. Rooms,\n\
bets, gold, levels and tile decks; Turkish and English texts.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${OKEY_HOMEPAGE}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# dpkg-shlibdeps names the exact libraries the programs link (SDL2 and SDL2_ttf, ICU,
# OpenSSL, ...). Named here: the font the text is drawn with (a file, not a link), and libcurl,
# which the game opens at its first request rather than linking it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libcurl4")
include(CPack)

# The install, run-from-elsewhere, validators and package check (tests/install/install_test.sh).
if(OKEY_BUILD_TESTS AND TARGET okey101 AND TARGET okey101-tool)
  add_test(NAME install_and_package
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh ${CMAKE_BINARY_DIR} ${OKEY_APP_ID} ${PROJECT_VERSION})
  set_tests_properties(install_and_package PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_RENDER_DRIVER=software;SDL_AUDIODRIVER=dummy" TIMEOUT 600)
endif()

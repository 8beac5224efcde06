# A Debian package for a station PC: `cpack -G DEB --config build/CPackConfig.cmake`.
# The program and the files it looks for beside itself go to
# /usr/lib/tongshui, with /usr/bin/tongshui pointing at it; a station whose
# operator cannot write there keeps its settings in his own folder (see
# session/station_folder.h).
include(GNUInstallDirs)

set(TS_PROGRAM_DIR lib/tongshui)
install(TARGETS tongshui RUNTIME DESTINATION ${TS_PROGRAM_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/assets/main.jpg ${CMAKE_SOURCE_DIR}/assets/客户模板.xlsx
              ${CMAKE_SOURCE_DIR}/assets/订单模板.doc ${CMAKE_SOURCE_DIR}/assets/自定义送水单.frf
        DESTINATION ${TS_PROGRAM_DIR})
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
file(CREATE_LINK ../lib/tongshui/tongshui ${CMAKE_BINARY_DIR}/packaging/tongshui SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/packaging/tongshui DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/tongshui.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/tongshui.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tongshui)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "tongshui developers <tongshui@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Bottled-water delivery station: orders, delivery, tickets, buckets and accounts")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the program links come from dpkg-shlibdeps; the rest it
# loads at run time: the database drivers, the Chinese font and
# translations, the sound of the recordings.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, libqt6sql6-psql, qt6-translations-l10n, fonts-noto-cjk, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good")
include(CPack)

# cmake --install: the application folder under <prefix>/lib/tavrel-viewer/,
# a launcher link in <prefix>/bin, a desktop entry and an icon.
include(GNUInstallDirs)
set(TAVREL_INSTALL_APP_DIR ${CMAKE_INSTALL_LIBDIR}/tavrel-viewer)
install(TARGETS tavrel-viewer RUNTIME DESTINATION ${TAVREL_INSTALL_APP_DIR}/bin)
install(FILES ${TAVREL_APP_DIR}/Info.plist DESTINATION ${TAVREL_INSTALL_APP_DIR})
install(FILES ${TAVREL_APP_DIR}/Resources/App.icns DESTINATION ${TAVREL_INSTALL_APP_DIR}/Resources)
if(TAVREL_EXIFTOOL)
  install(CODE "
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TAVREL_INSTALL_APP_DIR}/Resources/exiftool\")
    file(CREATE_LINK \"${TAVREL_EXIFTOOL}\"
         \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TAVREL_INSTALL_APP_DIR}/Resources/exiftool/exiftool\" SYMBOLIC)")
endif()
install(CODE "
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(CREATE_LINK \"../${TAVREL_INSTALL_APP_DIR}/bin/tavrel-viewer\"
       \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tavrel-viewer\" SYMBOLIC)")
install(FILES ${CMAKE_SOURCE_DIR}/resources/tavrel-viewer.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/tavrel-viewer.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

# "cmake --install" (and "make install"): the program in bin/, its data files
# and the help book in share/Zenvora/ (where it looks for them when they are
# not beside it), and what a desktop needs to list it in its menu: the
# desktop entry, the program icon at each of its sizes in the hicolor theme
# and the AppStream metainfo. desktop/ holds the entry and the metainfo,
# named after the application's id.
include(GNUInstallDirs)
set(ZENVORA_APP_ID com.quorrin.Zenvora)

install(TARGETS zenvora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/${PROJECT_NAME})
install(FILES ${ZENVORA_HELP_BOOK} DESTINATION ${CMAKE_INSTALL_DATADIR}/${PROJECT_NAME})
install(FILES ${CMAKE_SOURCE_DIR}/desktop/${ZENVORA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/${ZENVORA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48 128)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/programicon_${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${ZENVORA_APP_ID}.png)
endforeach()

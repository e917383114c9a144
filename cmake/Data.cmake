# The help book: the pages in help/ packed at build time into a zip archive
# named after the application, beside the program.
find_program(ZENVORA_ZIP_PROGRAM zip REQUIRED)
file(GLOB ZENVORA_HELP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/help/*.html ${CMAKE_SOURCE_DIR}/help/*.hh?)
set(ZENVORA_HELP_BOOK ${CMAKE_BINARY_DIR}/${PROJECT_NAME}.zip)
add_custom_command(OUTPUT ${ZENVORA_HELP_BOOK}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${ZENVORA_HELP_BOOK}
  COMMAND ${ZENVORA_ZIP_PROGRAM} -q -X -j ${ZENVORA_HELP_BOOK} ${ZENVORA_HELP_SOURCES}
  DEPENDS ${ZENVORA_HELP_SOURCES}
  COMMENT "Building the help book ${PROJECT_NAME}.zip")
add_custom_target(zenvora_help ALL DEPENDS ${ZENVORA_HELP_BOOK})

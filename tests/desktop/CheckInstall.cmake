# Installs BUILD_DIR into PREFIX and checks that what the desktop entry names is there: the
# program of its Exec line, its icon in the hicolor theme, and the metainfo that points at it.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${result})")
endif()

set(entry ${PREFIX}/${DATADIR}/applications/org.tessaline.Tessaline.desktop)
if(NOT EXISTS ${entry})
  message(FATAL_ERROR "no desktop entry at ${entry}")
endif()
file(STRINGS ${entry} exec REGEX "^Exec=")
file(STRINGS ${entry} icon REGEX "^Icon=")
string(REGEX REPLACE "^Exec=([^ ]+).*" "\\1" program "${exec}")
string(REGEX REPLACE "^Icon=" "" icon "${icon}")

foreach(path
    bin/${program}
    ${DATADIR}/icons/hicolor/scalable/apps/${icon}.svg
    ${DATADIR}/metainfo/org.tessaline.Tessaline.metainfo.xml)
  if(NOT EXISTS ${PREFIX}/${path})
    message(FATAL_ERROR "${path} is not installed under ${PREFIX}")
  endif()
endforeach()

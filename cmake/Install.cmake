# What `cmake --install` puts under the prefix, by component:
#   agent     bin/quenda-cloud-print, the report library in lib/quenda/ (the agent takes it
#             when its data folder has none), the desktop entry and the icon under share/
#   business  the static libraries of the business layer in lib/quenda/ and their headers in
#             include/quenda/, laid out as in the source tree
#   tools     bin/grid_screens (pictures of the grid on the test servers)
# Libraries that a preset does not build are left out (the agent preset builds two targets).
include(GNUInstallDirs)
set(QUENDA_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/quenda)
set(QUENDA_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/quenda)

# The library folder as seen from the program folder, for programs that find their files beside
# themselves wherever the prefix was moved.
file(RELATIVE_PATH QUENDA_LIBDIR_FROM_BINDIR /${CMAKE_INSTALL_BINDIR} /${QUENDA_INSTALL_LIBDIR})

# A library of the calling folder with the headers of that folder and its sub-folders (never of
# tests/ or testing/, the fixtures of the tests).
function(quenda_install_library name)
  install(TARGETS ${name} ARCHIVE DESTINATION ${QUENDA_INSTALL_LIBDIR} COMPONENT business OPTIONAL)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/ DESTINATION ${QUENDA_INSTALL_INCLUDEDIR}/${folder} COMPONENT business
          FILES_MATCHING PATTERN "*.h" PATTERN "tests" EXCLUDE PATTERN "testing" EXCLUDE)
endfunction()

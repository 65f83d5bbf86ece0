# Installs the desktop entry (run by `cmake --install`): Exec names the launcher by its name
# where the prefix's bin folder is one that every PATH holds, else by its full path.
file(READ "${ZB_DESKTOP_ENTRY}" entry)
set(bin "${CMAKE_INSTALL_PREFIX}/${ZB_BINDIR}")
if(NOT bin MATCHES "^/(usr/(local/)?)?bin$")
  string(REGEX REPLACE "\nExec=zenobar" "\nExec=${bin}/zenobar" entry "${entry}")
endif()
set(destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${ZB_DATADIR}/applications")
file(MAKE_DIRECTORY "${destination}")
file(WRITE "${destination}/zenobar.desktop" "${entry}")
message(STATUS "Installing: ${destination}/zenobar.desktop")

# Runs at install time, when the prefix is known for certain (cmake --install --prefix may change
# it): the menu entry names the installed program by its full path, so a prefix whose bin folder
# is not on the PATH still starts it from the menu.
# Needs NURIDOC_ENTRY_IN (the template), NURIDOC_STAGE (a folder of the build), NURIDOC_BINDIR_REL
# and NURIDOC_DATADIR_REL (the bin and data folders under the prefix).
set(NURIDOC_BINDIR "${CMAKE_INSTALL_PREFIX}/${NURIDOC_BINDIR_REL}")
set(staged "${NURIDOC_STAGE}/nuridoc.desktop")
configure_file("${NURIDOC_ENTRY_IN}" "${staged}" @ONLY)
file(INSTALL "${staged}" DESTINATION "${CMAKE_INSTALL_PREFIX}/${NURIDOC_DATADIR_REL}/applications")

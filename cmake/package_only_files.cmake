# Run by CPack while it installs into the package's tree (CPACK_INSTALL_SCRIPTS; file(INSTALL)
# puts DESTDIR, the tree, before the destination): the files that only the Debian package holds.
# lintian takes a static position-independent program for a shared library; the overrides say why
# it is not one. An installation with cmake --install has no use for them.
file(INSTALL ${CPACK_SPORTRESULTS_LINTIAN_OVERRIDES}
     DESTINATION ${CPACK_PACKAGING_INSTALL_PREFIX}/share/lintian/overrides
     RENAME sportresults)

# Read by CPack for each generator it runs (CPACK_PROJECT_CONFIG_FILE). The Debian package
# installs under /usr; the source archive holds the source tree as it is, at its top.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()

# libvterm, the terminal emulator that the end-to-end harness and the screen fuzz target read the
# programs' screen through: VTERM_INCLUDE_DIR and VTERM_LIBRARY.
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
  pkg_check_modules(PC_VTERM QUIET vterm)
endif()
find_path(VTERM_INCLUDE_DIR vterm.h HINTS ${PC_VTERM_INCLUDE_DIRS})
find_library(VTERM_LIBRARY vterm HINTS ${PC_VTERM_LIBRARY_DIRS})
if(NOT VTERM_INCLUDE_DIR OR NOT VTERM_LIBRARY)
  message(FATAL_ERROR "The end-to-end tests and the screen fuzz target need libvterm (Debian: libvterm-dev)")
endif()

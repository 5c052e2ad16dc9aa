#pragma once

// The locale's codeset on Windows, where the C library has no nl_langinfo: the Windows host
// writes the console in UTF-16 from the screen's UTF-8, so the screen's codeset is UTF-8 whatever
// the C library's locale. Only the Windows build has this folder on its include path.

#define CODESET 14

inline const char* nl_langinfo(int) {
  return "UTF-8";
}

#pragma once

// What a fuzz target holds to: a broken rule prints what broke and aborts, which libFuzzer
// reports as a finding with the input that caused it. The abort follows whether the message
// could be written or not.

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      (void)std::fprintf(stderr, "%s:%d: broken: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)

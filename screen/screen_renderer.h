#pragma once

// What the console asks of the screen's output, whichever form it takes: the terminal form
// (terminal_renderer.h) mirrors the screen model on a terminal, the plain-lines form
// (line_renderer.h) writes lines for a pipe or a file. Each text written to the screen is shown
// by its own encoding: UTF-8 when it is UTF-8 text (see utf8.h), else code page 852. The console
// knows its form from its mode, so the forms share this interface without a call through a
// table.

#include <concepts>
#include <cstddef>

template <typename Renderer>
concept ScreenRenderer = requires(Renderer renderer, unsigned char byte, const unsigned char* bytes,
                                  std::size_t count) {
  // One code page 852 screen byte.
  { renderer.put(byte) } -> std::same_as<void>;
  // One text written to the screen: its characters when it is UTF-8 text, else its bytes one by
  // one as `put` shows them.
  { renderer.putText(bytes, count) } -> std::same_as<void>;
  // The end of a statement: what is held goes out in one piece.
  { renderer.flush() } -> std::same_as<void>;
};

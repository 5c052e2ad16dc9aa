/*
 * Edits the keyboard line in a fixed buffer and records for each key the bytes that make the
 * screen follow. Deleting lowers only length_, while longest_ keeps the end of what can still be
 * restored, until reset.
 */
#include "console/line_editor.h"

#include "console/key_decoder.h"

namespace {
// Does not check for room: Esc on a full line needs three bytes per character.
void add(LineEditor::Echo& echo, unsigned char byte) {
  echo.bytes[echo.count++] = byte;
}
}  // namespace

void LineEditor::reset() {
  length_ = 0;
  longest_ = 0;
}

// Needs a line that is not empty.
void LineEditor::removeLast(Echo& echo) {
  --length_;
  add(echo, '\b');
  add(echo, ' ');
  add(echo, '\b');
}

void LineEditor::restoreNext(Echo& echo) {
  add(echo, buffer_[length_++]);
}

bool LineEditor::press(unsigned char key, Echo& echo) {
  echo.count = 0;
  if (key >= 32) {
    if (length_ == MaxCharacters) return false;
    buffer_[length_++] = key;
    // Typing over deleted characters keeps those beyond: "abc", two Backspaces, x, then Ctrl-D
    // gives "axc".
    if (length_ > longest_) longest_ = length_;
    add(echo, key);
    return false;
  }
  switch (key) {
    case key::Backspace:
    case key::CtrlS:
      if (length_ > 0) removeLast(echo);
      break;
    case key::Esc:
    case key::CtrlA:
      while (length_ > 0) removeLast(echo);
      break;
    case key::CtrlD:
      if (length_ < longest_) restoreNext(echo);
      break;
    case key::CtrlF:
      while (length_ < longest_) restoreNext(echo);
      break;
    case key::Enter:
      add(echo, '\r');
      add(echo, '\n');
      return true;
    default:
      break;
  }
  return false;
}

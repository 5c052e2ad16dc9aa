/*
 * Hands the held bytes to the sink in one call and empties the frame, even without a sink.
 */
#include "screen/screen_frame.h"

void ScreenFrame::start(FrameSink sink) {
  sink_ = sink;
  used_ = 0;
}

void ScreenFrame::send() {
  if (used_ > 0 && sink_ != nullptr) sink_(bytes_.data(), used_);
  used_ = 0;
}

unsigned char* ScreenFrame::sendUpTo(const unsigned char* end) {
  used_ = static_cast<std::size_t>(end - bytes_.data());
  send();
  return bytes_.data();
}

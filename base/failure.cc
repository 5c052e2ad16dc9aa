/*
 * Holds the one failure slot that the whole program shares.
 */
#include "base/failure.h"

std::uint16_t pendingFailure = 0;

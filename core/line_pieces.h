// SPDX-License-Identifier: GPL-3.0-or-later
// A long text handed on a piece of whole lines at a time, so the event
// loop can run between pieces.
#pragma once

#include <cstddef>

#include "text.h"

namespace korvane {

// Where the piece of `text` that starts at `from` ends: just after the
// first line end at least `pieceSize` code units on (at the end of the
// text when there is none), so a CR LF is never split between pieces.
std::size_t WholeLinePieceEnd(TextView text, std::size_t from, std::size_t pieceSize);

}  // namespace korvane

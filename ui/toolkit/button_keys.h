// SPDX-License-Identifier: GPL-3.0-or-later
// Enter presses the button that has the focus, in every window, as Space
// does: outside a dialog Qt leaves Enter on a button unanswered.
#pragma once

namespace korvane {

// Once, at start-up, after the application is made.
void PressFocusedButtonsOnEnter();

}  // namespace korvane

#pragma once
// Where the mouse is and whether its button is down, as the events handed to the widgets
// and the tracking polls left it.

#include "base/PMPoint.h"

namespace MouseState {
void NoteEvent(const PMPoint& where, bool buttonDown);
PMPoint GetLocation();
bool IsButtonDown();
}  // namespace MouseState

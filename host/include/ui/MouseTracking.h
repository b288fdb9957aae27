#pragma once
// The mouse as a tracking loop polls it. The headless user answers from its mouse
// samples (HeadlessUser::QueueMouseSamples): each poll of the button takes the next
// sample, and once none is left the button is up, so a loop always ends. Every poll is
// recorded.

#include "base/BaseTypes.h"
#include "base/PMPoint.h"

class IEvent;

// Whether the left button is still down; takes the next mouse sample.
bool16 IsMouseButtonDown();
// Where the mouse is (global coordinates): the last sample taken, else the last event's point.
PMPoint GetGlobalMouseLocation();
// After a button press: whether the user drags, that is moves the mouse more than 3
// points from the press while the button stays down (polling the samples). A release
// first answers false. `isPatientUser` is set when the button is held without moving.
bool16 IsUserStartingDrag(IEvent* event, bool16& isPatientUser);

#pragma once
// Text frames that follow their text (ITextFrameAutoSizing): sized again whenever a
// command has composed their story's text anew.

class ITextModel;
class IPMUnknown;

namespace TextFrameAutoSizing {
// Sizes the story's auto-sized frame (the last of its thread) to its text. Inside a
// command: the spline's new bounds are journaled with it.
void FollowText(const ITextModel* story);
// The same for the frame whose multi-column item this is.
void FollowText(const IPMUnknown* multiColumnItem);
}  // namespace TextFrameAutoSizing

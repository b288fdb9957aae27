#pragma once
// The stand-in's font metric: every character has a fixed advance, a fraction of the point
// size by its kind, so composition is the same on every machine and a bigger frame never
// shows less text. No kerning, hyphenation or justification.

#include "base/BaseTypes.h"

namespace TextMetric {

// The size text has when nothing sets one.
constexpr double kDefaultPointSize = 12.0;
// Automatic leading: this times the largest point size of the line.
constexpr double kAutoLeadingFactor = 1.2;

// Advance of `c` at `pointSize`, scaled by `horizontalScale` (percent); bold text
// (`bold`) is a tenth wider. Zero for characters that take no room (markers, breaks).
double CharWidth(textchar c, double pointSize, double horizontalScale = 100.0, bool bold = false);
// Height of a line of text at `pointSize`.
double LineHeight(double pointSize);
// True for characters after which a line may break (they hang into the margin).
bool IsBreakingSpace(textchar c);

}  // namespace TextMetric

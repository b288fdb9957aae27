#pragma once
// The screen the headless host shows its windows on: one fixed size, so that every run
// places its windows alike.

#include "base/PMPoint.h"
#include "base/PMReal.h"

#include <cmath>

namespace UIScreen {
constexpr double kWidth = 1920;
constexpr double kHeight = 1080;

// The top left of a window of this size centred on the screen, on whole points.
inline PMPoint CenterOnScreen(const PMReal& width, const PMReal& height)
{
    return PMPoint(std::floor((kWidth - ToDouble(width)) / 2), std::floor((kHeight - ToDouble(height)) / 2));
}
}  // namespace UIScreen

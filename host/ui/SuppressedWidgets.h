#pragma once
// Suppressed UI applied to a widget tree as its dialog opens or its panel shows: what a
// provider hides is hidden, what it disables disabled.

class IControlView;

namespace SuppressedWidgets {
void Apply(IControlView* root);
}  // namespace SuppressedWidgets

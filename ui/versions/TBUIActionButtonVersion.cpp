/*
 * Keeps the action buttons of one table row and owns them from AddOrUpdate until the list is
 * destroyed. Buttons are added or updated by label, then sorted, then laid out; LayOut judges by
 * the first button alone, so SortByLeft has to come before it. HitTest records the press that
 * GetPressedButton reads later.
 */
#include "TBUIActionButtonVersion.h"

#include <algorithm>

namespace {

constexpr double kActionButtonTolerance = 1e-8;

}  // namespace

TBUIActionButtonVersionList::~TBUIActionButtonVersionList()
{
    for (TBUIActionButtonVersion* button : fButtons) delete button;
    fButtons.clear();
}

void TBUIActionButtonVersionList::AddOrUpdate(const PMString& label, const PMRect& bounds, int16 isDefault)
{
    // Brought to 0 or 1 so that the comparison with the stored flag below holds for other nonzero
    // values.
    const int16 flag = isDefault ? 1 : 0;
    for (TBUIActionButtonVersion* button : fButtons) {
        if (!button || button->fLabel.Compare(kFalse, label) != 0) continue;
        button->fBounds = bounds;
        if (button->fDefault != flag) {
            for (TBUIActionButtonVersion* each : fButtons)
                if (each) each->fDefault = 0;
            button->fDefault = flag;
        }
        return;
    }
    fButtons.push_back(new TBUIActionButtonVersion(label, bounds, flag));
}

void TBUIActionButtonVersionList::SortByLeft()
{
    std::stable_sort(fButtons.begin(), fButtons.end(), [](const TBUIActionButtonVersion* a,
                                                          const TBUIActionButtonVersion* b) {
        // Lefts within the tolerance count as equal, and the stable sort keeps such buttons in
        // their present order.
        return ToDouble(a->GetBounds().Left()) < ToDouble(b->GetBounds().Left()) - kActionButtonTolerance;
    });
}

void TBUIActionButtonVersionList::LayOut(const PMReal& minimumLeft, const PMReal& gap)
{
    if (fButtons.empty() || !fButtons[0]) return;
    if (!(ToDouble(fButtons[0]->fBounds.Left()) < ToDouble(minimumLeft) - kActionButtonTolerance)) return;
    // With minimum 5 and gap 5, buttons at -30 to 20 and 25 to 60 move to 5 to 55 and 60 to 95.
    PMReal x = minimumLeft;
    for (TBUIActionButtonVersion* button : fButtons) {
        if (!button) continue;
        const PMReal width = button->fBounds.Right() - button->fBounds.Left();
        button->fBounds.Left() = x;
        button->fBounds.Right() = x + width;
        x += width + gap;
    }
}

TBUIActionButtonVersion* TBUIActionButtonVersionList::GetButton(int32 index) const
{
    return index >= 0 && index < CountButtons() ? fButtons[static_cast<size_t>(index)] : nullptr;
}

bool16 TBUIActionButtonVersionList::HitTest(const PMReal& x)
{
    // All presses are cleared first, so a miss leaves none pressed and a hit leaves one.
    for (TBUIActionButtonVersion* button : fButtons)
        if (button) button->fPressed = 0;
    const double at = ToDouble(x);
    for (TBUIActionButtonVersion* button : fButtons) {
        if (!button) continue;
        if (ToDouble(button->fBounds.Left()) <= at + kActionButtonTolerance &&
            at <= ToDouble(button->fBounds.Right()) + kActionButtonTolerance) {
            button->fPressed = 1;
            return kTrue;
        }
    }
    return kFalse;
}

TBUIActionButtonVersion* TBUIActionButtonVersionList::GetPressedButton() const
{
    for (TBUIActionButtonVersion* button : fButtons)
        if (button && button->fPressed) return button;
    return nullptr;
}

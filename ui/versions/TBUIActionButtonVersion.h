#pragma once
// The action buttons of a row of the versions panel's errors table: one per action the versions
// model proposes for the row's container, keyed by the action's description. The renderer lays
// them out at every drawing and the mouse handling hit-tests what the last drawing left, so a
// click always meets the buttons as the user saw them.

#include "base/K2Vector.h"
#include "base/PMRect.h"
#include "base/PMString.h"

class TBUIActionButtonVersion {
public:
    TBUIActionButtonVersion(const PMString& label, const PMRect& bounds, int16 isDefault)
        : fLabel(label), fBounds(bounds), fDefault(isDefault ? 1 : 0)
    {
    }
    virtual ~TBUIActionButtonVersion() = default;

    const PMString& GetLabel() const { return fLabel; }
    const PMRect& GetBounds() const { return fBounds; }
    int16 IsPressed() const { return fPressed; }
    int16 IsDefault() const { return fDefault; }

private:
    friend class TBUIActionButtonVersionList;
    PMString fLabel;
    // Left and right are the button's extent; top and bottom are both the row's top.
    PMRect fBounds;
    int16 fPressed = 0;
    int16 fDefault = 0;
};

class TBUIActionButtonVersionList {
public:
    TBUIActionButtonVersionList() = default;
    virtual ~TBUIActionButtonVersionList();
    TBUIActionButtonVersionList(const TBUIActionButtonVersionList&) = delete;
    TBUIActionButtonVersionList& operator=(const TBUIActionButtonVersionList&) = delete;

    // The button of that label (ignoring case) gets the bounds, and the default flag (alone in
    // the list) when it changes; a label not there yet becomes a new button, not pressed.
    void AddOrUpdate(const PMString& label, const PMRect& bounds, int16 isDefault);
    void SortByLeft();
    // When the first button starts left of `minimumLeft`, the buttons are placed one after the
    // other from there, each keeping its width, `gap` apart.
    void LayOut(const PMReal& minimumLeft, const PMReal& gap);
    int32 CountButtons() const { return static_cast<int32>(fButtons.size()); }
    TBUIActionButtonVersion* GetButton(int32 index) const;
    // Presses the first button whose extent holds x (edges included), none else: whether one
    // was hit.
    bool16 HitTest(const PMReal& x);
    TBUIActionButtonVersion* GetPressedButton() const;

private:
    K2Vector<TBUIActionButtonVersion*> fButtons;
};

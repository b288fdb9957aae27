#pragma once
// Keeps the model's hidden table-attribute character out of the user's text selections:
// each change of the active selection moves a selection that covers it off it.

#include "ui/ActiveSelectionObserver.h"

class TBUISelectionObserver : public ActiveSelectionObserver {
public:
    explicit TBUISelectionObserver(IPMUnknown* boss) : ActiveSelectionObserver(boss, IID_IOBSERVER) {}

protected:
    void HandleSelectionChanged(const SelectionMessage*) override { ExcludeTableAttributeCharacter(); }

private:
    void ExcludeTableAttributeCharacter();
};

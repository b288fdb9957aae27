#pragma once
// The cell options dialog's observer: the base's OK and Cancel only.

#include "ui/CDialogObserver.h"

class TBUITableCellAttributesDialogObserver : public CDialogObserver {
public:
    explicit TBUITableCellAttributesDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}
};

#pragma once
// The move dialog (508) as it opens: the target version chooser (the active versions, or the
// mixed entry disabled for several versions) and, for one slot, a row per header field (up to
// five) with the slot's part and the parts of every slot to choose from. Also the reading of
// the dialog's input that the controller shares.

#include "base/K2Vector.h"
#include "base/PMString.h"
#include "ui/CDialogObserver.h"

class ITBVersionData;

class TBUIVersionsMoveDialogObserver : public CDialogObserver {
public:
    explicit TBUIVersionsMoveDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}

    void AutoAttach() override;

    // The version names and the slot names handed to the dialog; false without its data.
    static bool ReadMoveLists(IPMUnknown* dialog, K2Vector<PMString>& versions, K2Vector<PMString>& slots);
    // Part `number` (from 1) of a slot name cut at "::::"; false when it has none.
    static bool GetSlotNamePart(int32 number, const PMString& slot, PMString& value);
    static ITBVersionData* QueryFrontVersionData();

private:
    void FillMoveDialog();
    void FillVersionChooser(const PMString& first, bool several);
    void FillFieldValueList(const WidgetID& list, int32 number, const PMString& current);
};

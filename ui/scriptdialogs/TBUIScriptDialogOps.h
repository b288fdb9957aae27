#pragma once
// What a shown script dialog does on its boss: build the widgets of its description, put the
// initial Panorama entries in, keep the description in step with the widgets, run the
// script's callbacks and validation, and apply what the script changed meanwhile. Each
// operation queries what it needs on the boss and does nothing (or answers nil or 0) without it.

#include "ITBGenericDlgData.h"

#include "base/BaseTypes.h"
#include "objectmodel/IDs.h"

#include <string>
#include <vector>

class AbstractDialogObserver;
class IPMUnknown;
class TBUIWidgetClass;

class TBUIScriptDialogOps {
public:
    // The first widget ID a build hands out; the dialog's resource uses none from here on.
    static constexpr uint32 kScriptDialogFirstWidgetID = 0xE544B;

    static void BuildDialogWidgets(IPMUnknown* boss);
    static void PlaceDefaultButton(IPMUnknown* boss, ITBGenericDlgData::TBUIControl* control);
    // Ignoring case.
    static TBUIWidgetClass* FindWidgetByName(IPMUnknown* boss, const std::string& name);
    static void AttachToDialogWidgets(AbstractDialogObserver* observer);
    static void DetachFromDialogWidgets(AbstractDialogObserver* observer);
    static void ApplyInitialCustomDraws(IPMUnknown* boss);
    static void ApplyCustomDrawControl(IPMUnknown* boss, const ITBGenericDlgData::TBUIControl* control);
    // 1-based rows; an empty list leaves the selection.
    static void SelectCustomRows(IPMUnknown* boss, const std::vector<int32>& rows, bool16 refresh);
    static void RefreshCustomWidget(IPMUnknown* boss);
    static void StoreWidgetValues(IPMUnknown* boss);
    static void StoreWidgetValue(IPMUnknown* boss, const TBUIWidgetClass* widget);
    static void SetDialogTitle(IPMUnknown* boss);
    static void ApplyScriptDialog(IPMUnknown* boss);
    static void CancelScriptDialog(IPMUnknown* boss);
    static void DeleteDialogWidgets(IPMUnknown* boss);

    // A widget's callback, then the changes it made; a callback already running (a change it
    // made itself, told back) is not run again.
    static void RunWidgetCallback(IPMUnknown* boss, TBUIWidgetClass* widget);
    static void ApplyPendingUpdates(IPMUnknown* boss);
    static void ApplyEnabledUpdate(IPMUnknown* boss, TBUIWidgetClass* widget,
                                   const ITBGenericDlgData::TBUIUpdateControl* update);
    static void ApplyVisibleUpdate(IPMUnknown* boss, TBUIWidgetClass* widget,
                                   const ITBGenericDlgData::TBUIUpdateControl* update);
    // The widget that keeps the dialog open, or 0. A validation that fails keeps it open too.
    static WidgetID ValidateScriptDialog(IPMUnknown* boss);
};

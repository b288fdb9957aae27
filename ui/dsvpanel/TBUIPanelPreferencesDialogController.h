#pragma once
// The panel preferences dialog: the panels' tool tips, the size of their image previews and
// the configuration tab setting, all kept in the workspace's preferences. A change is one
// undoable set-preferences command, after which every panel is rebuilt; a control the user
// left as it was shown keeps the stored value, even one the list can only approximate.

#include "base/K2Vector.h"
#include "base/PMString.h"
#include "ui/CDialogController.h"

class ITBPreferences;

class TBUIPanelPreferencesDialogController : public CDialogController {
public:
    explicit TBUIPanelPreferencesDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;

    // The texts and pixel sizes of the preview list's custom entries, 180 to 500 by 20.
    static void FillPreviewSizeLists(K2Vector<PMString>& texts, K2Vector<int16>& sizes);
    // The tool tip list's entry that shows a stored value, and the value an entry stores
    // (-1: none, the value is kept).
    static int32 ToolTipEntryFor(int16 flags);
    static int16 ToolTipValueOf(int32 entry);
    // The preview list's entry that shows a stored size, and the size an entry stores (-1:
    // none, entry 3 and no selection keep the size).
    static int32 PreviewEntryFor(int16 size);
    static int16 PreviewSizeOf(int32 entry);
};

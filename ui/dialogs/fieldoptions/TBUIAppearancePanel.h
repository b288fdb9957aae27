#pragma once
// The appearance tab of the field options dialog: the field's cell-drawing script, chosen from
// presets and the host's named interface colours or written, previewed on a one-cell table
// with the last run's error below it.

#include "base/PMString.h"
#include "ITBUIFieldDefinitionPanelDataExchange.h"
#include "ITBUITableRenderer.h"
#include "objectmodel/CPMUnknown.h"
#include "ui/AbstractDialogObserver.h"
#include "ui/CPanelCreator.h"

class ITBUIUtils;

class TBUIAppearancePanelCreator : public CPanelCreator {
public:
    explicit TBUIAppearancePanelCreator(IPMUnknown* boss) : CPanelCreator(boss) {}

    RsrcID GetPanelRsrcID() const override;
};

class TBUIAppearancePanelDataExchange : public CPMUnknown<ITBUIFieldDefinitionPanelDataExchange> {
public:
    explicit TBUIAppearancePanelDataExchange(IPMUnknown* boss) : CPMUnknown<ITBUIFieldDefinitionPanelDataExchange>(boss)
    {
    }

    // A script stored enciphered is shown as stored and cannot be edited or replaced.
    int16 InitializePanelFields(ITBUIFieldFormatDlgData* data) override;
    WidgetID ValidatePanelFields(ITBUIFieldFormatDlgData*) override { return WidgetID(0); }
    int16 ApplyPanelFields(ITBUIFieldFormatDlgData* data) override;
};

class TBUIAppearancePanelObserver : public AbstractDialogObserver {
public:
    explicit TBUIAppearancePanelObserver(IPMUnknown* boss) : AbstractDialogObserver(boss) {}

    // Fills the presets, previews the script and selects the entry that matches it.
    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;

    // The script entry `position` of the drop-down stands for; empty for the layout's own
    // entries, the separators, the last entry and a colour the host no longer has.
    PMString ScriptForPosition(int32 position) const;

private:
    void FillPresets(ITBUIUtils* utils);
    void SelectMatchingEntry(ITBUIUtils* utils) const;
    void RefreshPreview(ITBUIUtils* utils) const;
    PMString FieldName() const;

    int32 fFirstColour = 7;
    int32 fEndColour = 7;
};

// Draws the preview row: the cell's ground, the script clipped to the cell on a sample field
// of content "123456789", then that text after what the script claimed by moving "x".
class TBUIAppearanceRowRenderer : public CPMUnknown<ITBUITableRenderer> {
public:
    explicit TBUIAppearanceRowRenderer(IPMUnknown* boss) : CPMUnknown<ITBUITableRenderer>(boss) {}

    void AttachController(ITBUITableController*) override {}
    void EndDraw() override {}
    void DrawRow(TBTableRow* row, ITBTableController* model, int32 firstColumn, int32 columnOffset, int32 rowIndex,
                 PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context,
                 const RectRegion* updateRegion) override;
};

namespace TBUIAppearanceScripts {
// The preset scripts in drop-down order (square, rectangle, circle, conditional), with the
// field's name put in as a Lua string; their keys alike.
int32 CountPresets();
const char* PresetKey(int32 index);
PMString PresetScript(int32 index, const PMString& fieldName);
// The translucent fill of the whole cell in a colour of components 0 to 1.
PMString ColourScript(double red, double green, double blue);
// A Lua error with its chunk-name prefix, or with the line first and the script's start
// after it, as "line N: ..."; other texts unchanged.
PMString ShortenLuaError(const PMString& error);
}  // namespace TBUIAppearanceScripts

#pragma once
// The picture tab of the field options dialog: where an image field's images come from, the
// extensions and substitute image, scaling, alignment, clipping, inline placement, offsets,
// rotation and content colour taken from other fields.

#include "ITBUIFieldDefinitionPanelDataExchange.h"
#include "objectmodel/CPMUnknown.h"
#include "ui/AbstractDialogObserver.h"
#include "ui/CPanelCreator.h"

class ITBUIUtils;

class TBUIPicturePanelCreator : public CPanelCreator {
public:
    explicit TBUIPicturePanelCreator(IPMUnknown* boss) : CPanelCreator(boss) {}

    RsrcID GetPanelRsrcID() const override;
};

class TBUIPicturePanelDataExchange : public CPMUnknown<ITBUIFieldDefinitionPanelDataExchange> {
public:
    explicit TBUIPicturePanelDataExchange(IPMUnknown* boss) : CPMUnknown<ITBUIFieldDefinitionPanelDataExchange>(boss) {}

    // A stored field name that no field has any more is listed after "-" and selected, so
    // that OK keeps it.
    int16 InitializePanelFields(ITBUIFieldFormatDlgData* data) override;
    // A scale percentage that is not a number of 0 or more is refused with an alert.
    WidgetID ValidatePanelFields(ITBUIFieldFormatDlgData* data) override;
    // The connection settings are those the dialog data holds now: the HTTP settings
    // dialog's changes survive.
    int16 ApplyPanelFields(ITBUIFieldFormatDlgData* data) override;
};

class TBUIPicturePanelObserver : public AbstractDialogObserver {
public:
    explicit TBUIPicturePanelObserver(IPMUnknown* boss) : AbstractDialogObserver(boss) {}

    // Attaching lays the tab out for the location shown.
    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;

private:
    void ChooseImageFolder(ITBUIUtils* utils);
    void ChooseSubstituteImage(ITBUIUtils* utils);
    void EditConnectionSettings();
};

// Shared by the data exchange and the observer.
namespace TBUIPictureLayout {
// Scaling value (not entry) 0 to 7; other values change nothing.
void ApplyScale(ITBUIUtils* utils, int32 scaling);
// Location entry 0 to 4; other entries change nothing.
void ApplyLocation(ITBUIUtils* utils, int32 entry);
void ApplyAlignmentEnabling(ITBUIUtils* utils);
// Entry of a drop-down for a stored value and back; -1 outside the map.
int32 ScaleEntry(int32 value);
int32 ScaleValue(int32 entry);
int32 AlignEntry(int32 value);
int32 AlignValue(int32 entry);
int32 LocationEntry(int32 value);
int32 LocationValue(int32 entry);
int32 ClippingEntry(int32 value);
int32 ClippingValue(int32 entry);
}  // namespace TBUIPictureLayout

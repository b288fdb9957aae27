#pragma once
// Keeps the field type tab live while the dialog is open: shows the group of the chosen
// kind of field, refreshes the sample from what the widgets say, fills and extends the
// example formats, opens the dialogs the tab's buttons name, and keeps the widgets whose
// meaning depends on others enabled or disabled accordingly.

#include "ui/AbstractDialogObserver.h"

class ITBUIFieldFormatDlgData;
class ITBUIUtils;

class TBUIFieldTypePanelObserver : public AbstractDialogObserver {
public:
    explicit TBUIFieldTypePanelObserver(IPMUnknown* boss) : AbstractDialogObserver(boss) {}

    // Attaches to the watched widgets, then brings the groups, the sample and the imported
    // text widgets in line with what the tab was filled with.
    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;

private:
    // The dialog data of the enclosing dialog (one reference), or nil.
    ITBUIFieldFormatDlgData* QueryDialogData() const;

    void StoreAndUpdateSample();
    void UpdateSample();
    void ShowGroupsForType();
    void UpdateSampleGroupVisibility();
    void CopyExampleMask();
    void AddExampleFormat();
    void NewAdvancedFormat();
    void UpdateHTMLEnabling(const WidgetID& changed);
    void EditTextHTMLFlags();
    void UpdateImportedTextEnabling();
    void ChooseImportedTextFolder();
    void RevealImportedTextFolder();
    void UpdateRuleDependencies();
    void TabularSourceTypeChanged();
    void TabularSourceFormatChanged();
    void EditTabularSource();
    void OpenTabularOptions();
    void RefreshTabularPreview();
};

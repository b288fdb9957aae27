#pragma once
// The create merged document dialog's widgets: the records pagination mode with its limits,
// the multiple-items layout, the finishing options and the preview placed into the template
// page by page. Its settings, preview state and undo baseline are the unit's, shared by every
// opening (one such dialog is open at a time).

#include "base/UID.h"
#include "ui/CDialogObserver.h"

class ITBUIUtils;

class TBUICreateMergedDocumentDialogObserver : public CDialogObserver {
public:
    explicit TBUICreateMergedDocumentDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;

private:
    void AttachWidgets(bool attach);
    void ShowLimitPair(ITBUIUtils* utils);
    void FillWidgets(ITBUIUtils* utils);
    void UpdateEnabling(ITBUIUtils* utils);
    void RefreshPreview(ITBUIUtils* utils);
    void PreviewChanged(ITBUIUtils* utils);
    void Navigate(ITBUIUtils* utils, const WidgetID& button);

    UIDRef fTemplate;
};

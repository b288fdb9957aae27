#pragma once
// The data matrix table dialog's widgets: filled at opening from the definition, the front
// document's cell styles and the project's field names; a level's box enables its field and
// direction, a direction button toggles the level, and while the preview is on every value
// change re-populates it.

#include "ui/CDialogObserver.h"

#include "base/K2Vector.h"
#include "base/PMString.h"

class TBUITableDataMatrixDialogController;

class TBUITableDataMatrixDialogObserver : public CDialogObserver {
public:
    explicit TBUITableDataMatrixDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;

private:
    void Open(TBUITableDataMatrixDialogController* controller);
    void ShowDirections();
    void UpdateDependents(uint32 box);
    void PreviewSwitched(TBUITableDataMatrixDialogController* controller);
    void RefreshPreview(TBUITableDataMatrixDialogController* controller);

    K2Vector<PMString> fFieldNames;
};

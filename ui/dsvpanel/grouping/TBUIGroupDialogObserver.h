#pragma once
// The grouping dialog's observer: routes the clicks of its two lists and its controls to
// the editing operations, each of which changes the working copy on the dialog and the
// controls, then refreshes the details and the enabled states.

#include "ITBDSVGroupOptions.h"
#include "ui/CDialogObserver.h"

class TBUIGroupDialogObserver : public CDialogObserver {
public:
    explicit TBUIGroupDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;

    bool16 AddSelectedField();
    bool16 RemoveSelectedLevel();
    void SetLevelAscending(bool16 ascending);
    void DisplayCheckBoxChanged();
    void DisplayFieldChanged();
    void SortCheckBoxChanged();
    void SortFieldChanged();

private:
    // Writes `criteria` back to the working copy under its field.
    void StoreLevel(const ITBDSVGroupOptions::GroupCriteria& criteria);
    void Follow(bool attach);

    // The available fields' next order: 0 by name ascending, 1 descending, 2 column order.
    int32 fSortPosition = 0;
};

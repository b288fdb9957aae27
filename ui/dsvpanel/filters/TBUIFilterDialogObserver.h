#pragma once
// The filter dialog's observer: adds and removes condition rows, follows the search
// radios, keeps a row's operator list and value box in step with its field and operator,
// stores the working copy as a saved subset (Save As, named in the name-subset dialog),
// deletes the subset being edited, and in the table filter mode empties the filter
// (Remove...). OK and Cancel are the base's.

#include "ui/CDialogObserver.h"

class TBUIFilterDialogObserver : public CDialogObserver {
public:
    explicit TBUIFilterDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;

private:
    void AddCondition();
    void RemoveCondition();
    void SaveAsSubset();
    void DeleteSubset();
    void RemoveFromTable();
    void CloseFilterDialog();
};

#pragma once
// The computed field palette follows the selection: at a field marker that carries rule
// field data it shows the marker's data source, record and field, the command that computes
// the field and the command's result for that record. Editing the command stores it in the
// marker at once; the update widget stores it and updates the selected document content.

#include "base/PMString.h"
#include "ui/ActiveSelectionObserver.h"

class ITBUIUtils;

class TBUIComputedFieldPanelObserver : public ActiveSelectionObserver {
public:
    explicit TBUIComputedFieldPanelObserver(IPMUnknown* boss) : ActiveSelectionObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;

protected:
    void HandleSelectionChanged(const SelectionMessage* message) override;

private:
    void RefreshFromSelection();
    void UpdatePreview();
    void ApplyCommand(bool updateDocument);
};

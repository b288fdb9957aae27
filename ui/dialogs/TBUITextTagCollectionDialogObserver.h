#pragma once
// The text tags dialog's list and buttons: New and Edit run the text tag dialog on the
// working copy, Delete takes the selected rows' tags out of it, Load replaces it by a file's
// tags and Save writes it to a file.

#include "ui/CDialogObserver.h"

class ITBTableController;

class TBUITextTagCollectionDialogObserver : public CDialogObserver {
public:
    explicit TBUITextTagCollectionDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;

    void BuildTagList(bool16 refresh);
    void UpdateButtonStates();
    void EditTag(bool16 isNew);
    void NewTag() { EditTag(kTrue); }
    void DeleteSelectedTag();
    void LoadTagsFromFile();
    void SaveTagsToFile();
    // The list's row model, one reference; nil without the list.
    ITBTableController* QueryTagListModel() const;
    void EnableButton(const WidgetID& widget, bool16 enable);

private:
    void AttachWidgets(bool attach);
    void RefreshList();
};

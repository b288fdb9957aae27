#pragma once
// The actions of the record panel's flyout and Window menu items, on what the panel shows:
// its data source, the record and field of its current row, its search hits, the front
// document and the document selection. The work is the model's services' and the dialog
// service's; every object is looked up afresh from the widget of each call.

#include "actions/CActionComponent.h"
#include "base/UID.h"

class IControlView;
class IPanelControlData;
class ITBField;
class ITBProject;
class ITBRecord;
class ITBUIDialogs;
class ITBUIRecordPanelSearchResults;

class TBUIRecordPanelActionComponent : public CActionComponent {
public:
    explicit TBUIRecordPanelActionComponent(IPMUnknown* boss) : CActionComponent(boss) {}

    void DoAction(IActiveContext* context, ActionID action, const PMPoint& mousePoint, IPMUnknown* widget) override;
    void UpdateActionStates(IActiveContext* context, IActionStateList* states, const PMPoint& mousePoint,
                            IPMUnknown* widget) override;

private:
    // Borrowed.
    IControlView* FindRecordPanel() const;
    ITBProject* QueryRecordPanelProject() const;
    ITBUIRecordPanelSearchResults* QuerySearchResults() const;
    // The record and field (borrowed) of the first selected row, or the first row's record.
    bool16 GetCurrentFieldRow(ITBRecord** record, ITBField** field) const;
    // One of the dialog service's dialogs on the panel's data source.
    void ShowProjectDialog(int32 (ITBUIDialogs::*show)(const UIDRef&));
    bool16 CanCopyAndRepeat(bool16 hasDocument, ITBProject* project, ITBRecord* record) const;

    void Synchronise();
    void UpdateDocument();
    void ToggleMarkers();
    void FieldOptions();
    void UpdateSelection();
    void InsertField();
    void CopyAndRepeat();
    void AdoptFields(bool16 all);
    void OpenAnotherPanel();
    void RemoveAllMarkers();
    void RemoveSelectionMarkers();

    // The widget of the latest call, not counted; nil for the main menu.
    IPMUnknown* fWidget = nullptr;
};

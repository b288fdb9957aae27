#pragma once
// The data source panel's observer: while the panel is open its table outlines the cells of
// the fields the user has selected in the front document. On opening it gives the table its
// document-selection highlighter and fills the view's list of selected document fields; on
// every change of the document selection (another document in front included) it fills the
// list again and has the table repainted. Closing the panel takes both away.

#include "ui/ActiveSelectionObserver.h"

class IControlView;
class ITBTableController;

class TBUIDataSourcePanelObserver : public ActiveSelectionObserver {
public:
    explicit TBUIDataSourcePanelObserver(IPMUnknown* boss) : ActiveSelectionObserver(boss, IID_IOBSERVER) {}

    void AutoAttach() override;
    void AutoDetach() override;

protected:
    void HandleSelectionChanged(const SelectionMessage*) override;

private:
    // The panel's table widget (borrowed), or nil.
    IControlView* GetTable() const;
    // The table's model, one reference, or nil.
    ITBTableController* QueryTableModel() const;
    // The view's list of selected document fields made again from the active selection.
    void FillDocumentSelection() const;
};

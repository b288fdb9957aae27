#pragma once
// The data source panel's observer, its controller while it shows. It runs the quick search
// the box asks for and keeps the search and filter overlays on the table, handles the four
// buttons (insert selection, filter or, with Option/Alt, show all, panel information,
// synchronise, asking to show the records that differ from the document) and keeps them enabled from the view's state, redraws the table when the
// view or the preferences say so, and puts the scroll position back when a saved state of
// the view is restored. Its table outlines the cells of the fields the user has selected in
// the front document: on opening it gives the table its document-selection highlighter and
// fills the view's list of selected document fields, again on every change of the document
// selection. Closing the panel takes the highlighter away; the overlays stay with the view.

#include "ui/ActiveSelectionObserver.h"

#include "base/UID.h"

class IControlView;
class ITBTableController;

class TBUIDataSourcePanelObserver : public ActiveSelectionObserver {
public:
    explicit TBUIDataSourcePanelObserver(IPMUnknown* boss) : ActiveSelectionObserver(boss, IID_IOBSERVER) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;

protected:
    void HandleSelectionChanged(const SelectionMessage*) override;

private:
    // The panel's table widget (borrowed), or nil.
    IControlView* GetTable() const;
    // The table's model, one reference, or nil.
    ITBTableController* QueryTableModel() const;
    // The view's list of selected document fields made again from the active selection.
    void FillDocumentSelection() const;
    // Attaches to (or detaches from) every subject the panel listens to.
    void AttachAll(bool attach);
    UIDRef GetPanelViewRef() const;
    void HandleButtonClick(const WidgetID& button);
    void UpdateButtonStates();
    void UpdateSynchroniseButtonState();
    void UpdateFilterResultsSprite();
    void RunQuickSearch();
    // The view's start-up run again at its next paint.
    void ResetPanelStartup();
    // The project checked against the front document; when records differ, the user is
    // asked whether to see them in a panel of their own.
    void SynchroniseWithFrontDocument();
    bool IsCommandForThisView(MessageID change, void* command);
    void RestoreScrollPosition(void* cache);

    // Whether the panel has been shown before.
    bool fShownBefore = false;
};

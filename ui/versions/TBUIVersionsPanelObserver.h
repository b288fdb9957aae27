#pragma once
// The versions panel's controller while its palette shows: it follows the front document and
// its versions, rebuilds the versions table (header rows, the common layer row, one row per
// version in use) and the errors table when the versions change, lays the invalid plate over
// both while the versions cannot be shown, follows the document selection, keeps the data
// source list, the slot scroll bar and the buttons up to date and runs the refresh button.

#include "ui/ActiveSelectionObserver.h"

#include "base/K2Vector.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/UID.h"

class ContainerData;
class IControlView;
class ITBTableController;
class ITBVersionData;

class TBUIVersionsPanelObserver : public ActiveSelectionObserver {
public:
    // The width of the name area left of the slot cells, shared by every versions panel.
    static constexpr int32 kNameAreaWidth = 200;
    static constexpr int32 kSlotWidth = 20;
    static constexpr int32 kRowHeight = 20;

    explicit TBUIVersionsPanelObserver(IPMUnknown* boss);
    ~TBUIVersionsPanelObserver() override;

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;
    void LazyUpdate(ISubject* subject, PMIID protocol, MessageID message) override;

    // The front document's versions data (one reference, its data loaded), or nil.
    static ITBVersionData* QueryFrontVersionData();
    // Versions data that is set up and whose data loaded.
    static bool16 IsVersionDataValid();
    // 20 per slot plus the name area when there is a slot; 0 without versions data.
    static int32 GetSlotCellsWidth();
    // The errors table's version and frame column widths, shared by every versions panel: the
    // widest of the listed containers' names plus 8 (frame names at most 200), as the last
    // rebuild of an errors table measured them.
    static PMReal GetErrorsVersionColumnWidth();
    static PMReal GetErrorsFrameColumnWidth();
    // A container's frame name, with "#" and its position when that is above 1.
    static PMString ErrorsFrameLabel(const ContainerData* container);

    // The names of the selected version rows (in table order) and the selected slots (every
    // slot when none is selected).
    void GetSelectedCells(K2Vector<PMString>& versions, K2Vector<PMString>& slots) const;

    void RefreshPanel(bool16 reset);
    void RefreshTables();
    void FullRefresh();
    void OnLayersChanged();
    void BuildVersionsTable();
    void BuildErrorsTable();
    void UpdateWidgetStates(bool16 keepDropDown);
    void FillDataSourceDropDown();
    void OnDataSourceChosen();
    // The versions and slots of what is selected in the document become the panel's selected
    // rows and slots: the selected frames' under frame-based versioning, the selected fields'
    // records' otherwise.
    void ReflectDocumentSelection();
    void UpdateSlotScrollBar();
    void ApplySlotScroll();
    // The preview of the one selected version's one selected slot, when it has frames.
    void UpdatePreviewSprite();
    // The pressed action button of each selected errors row carried out on its container; the
    // panel is rebuilt after each, done or not, so that a half-done action shows.
    void ApplyErrorActions();
    // The move button: the frames of the selected cells moved or copied to the versions
    // chosen in the version selection dialog, as one undo step.
    void MoveSlotFrames();
    // The frames of the selected cells; with `checkOnly` only whether there is one, else
    // they are deleted (false).
    bool16 CollectSlotFrames(bool16 checkOnly);
    // The frames of the selected cells, each once.
    UIDList GetSlotFrames() const;

protected:
    void HandleSelectionChanged(const SelectionMessage*) override;

private:
    IControlView* FindWidget(const WidgetID& id) const;
    ITBTableController* QueryTableModel(const WidgetID& table) const;
    void SetUpTable(ITBTableController* table, int32 width) const;
    void ShowInvalid(const WidgetID& table, int16 status, const PMString& message) const;
    void InvalidateTables() const;
    void ClearTables();
    void AttachWidgets(bool attach);
    void AttachToDocument(const UIDRef& document);
    void DetachFromDocument();
    void RefreshInternalData(bool16 light) const;
    void ButtonPressed(const WidgetID& button);

    UIDRef fDocument;
};

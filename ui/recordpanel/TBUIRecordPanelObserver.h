#pragma once
// The record panel's controller while its palette shows. It keeps the data source drop-down,
// the search with its five modes and its hits, the hit bar and record number, and the table
// of the shown record's fields current: from the panel's own widgets, the workspace (project
// loads, saves and deletions, preferences, panel refreshes, data source panel selections),
// the document selection and the front layout view, whose spread it can follow.

#include "ui/ActiveSelectionObserver.h"

#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/InterfacePtr.h"

#include <vector>

class IControlView;
class ITBField;
class ITBFieldDefinitionList;
class ITBProductGroupWrapper;
class ITBProject;
class ITBRecord;
class ITBRecordList;
class ITBTableController;
class ITBUIRecordPanelSearchResults;
class ITBUIUtils;

class TBUIRecordPanelObserver : public ActiveSelectionObserver {
public:
    explicit TBUIRecordPanelObserver(IPMUnknown* boss);
    ~TBUIRecordPanelObserver() override;

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;
    void LazyUpdate(ISubject* subject, PMIID protocol, MessageID message) override;

    // The mode button selected first of all-fields, regular expression, record numbers,
    // selection and key fields; an invalid ID when none is.
    WidgetID GetSearchMode() const;
    // The project the drop-down names, loaded, one reference; nil when none is open by it.
    ITBProject* QueryCurrentProject() const;

    // --- Population.
    // The rows of `record` (none: the table empty), the field `hitField` showing the match.
    void PopulateRows(ITBRecord* record, bool16 keepSelection, ITBField* hitField, int32 hitStart, int32 hitLength,
                      bool16 refresh);
    // The rows of the data source's field definitions, no values.
    void PopulateDefinitionRows(ITBFieldDefinitionList* definitions, bool16 keepSelection, bool16 refresh);
    // Whether a PopulateRows is under way in any record panel.
    static bool IsPopulating();

    // --- Search and hits.
    void RunSearch(const WidgetID& mode);
    void UpdateHitNavigator();
    void ShowCurrentHit();
    bool16 IsSearchActive() const;
    void SetSearchActive(bool16 active);

    // --- Data source menu.
    void BuildDataSourceMenu();
    void HandleDataSourceChoice();
    bool16 SelectDataSource(const PMString& name);
    void SelectDataSourceItem(const PMString& name);

    // --- Following a data source panel's selection and the spread in view.
    void TakeOverPanelSelection();
    void FollowSpread();
    bool16 ShouldFollowSpread() const;
    void SwitchToSpreadDataSource();

    // --- Buttons.
    void HandleButton(const WidgetID& widget, bool16 selected);
    void PlaceSelectedField();
    void OpenDataSourceDialog();
    void GoToRecordNumber();
    void UpdateWidgetStates();

protected:
    void HandleSelectionChanged(const SelectionMessage*) override;

private:
    IControlView* FindWidget(const WidgetID& id) const;
    ITBUIUtils* QueryUtils() const;
    ITBTableController* QueryTableModel() const;
    ITBUIRecordPanelSearchResults* QuerySearchResults() const;
    void AttachAll(bool attach);
    void WatchActiveContext();
    void StopWatchingActiveContext();
    void WatchView(IPMUnknown* view);
    void StopWatchingView();
    void SetScrollBarValue(const WidgetID& bar, int32 step);
    bool16 GetSelectedFieldRow(ITBRecord*& record, ITBField*& field) const;
    void EnableWidget(const WidgetID& id, bool16 enable);
    void SelectModeButton(const WidgetID& mode);
    void ReselectRememberedName();
    PMString GetRememberedName() const;
    void SetRememberedName(const PMString& name);
    void RunSearchAndShow();

    // Searches of RunSearch.
    void SearchKeyFields(const PMString& text, bool allFields);
    void SearchRegularExpression(const PMString& pattern);
    void SearchRecordRanges(const std::vector<std::pair<int32, int32>>& ranges);
    void SearchDocumentSelection();

    // Menu helpers.
    bool16 MatchProviderMenuText(const PMString& text, PMString& provider) const;
    bool16 MatchTemplateMenuText(const PMString& text, PMString& leaf, bool16& isTemplate) const;
    std::vector<PMString> GetTemplateMenuTexts() const;
    PMString FindTemplateForMenuText(const PMString& text) const;
    UIDRef CreateProjectWithProvider(const PMString& provider) const;
    UIDRef CreateProjectFromTemplate(const PMString& leaf) const;
    void ManageEnterpriseProviders() const;

    // The front layout view, watched lazily, with a reference held while it is.
    InterfacePtr<IPMUnknown> fWatchedView;
    bool fAttached = false;
};

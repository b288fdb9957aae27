#pragma once
// The dialog service (see ITBUIDialogs).

#include "ITBUIDialogs.h"
#include "objectmodel/CPMUnknown.h"

class TBUIDialogs : public CPMUnknown<ITBUIDialogs> {
public:
    explicit TBUIDialogs(IPMUnknown* boss) : CPMUnknown<ITBUIDialogs>(boss) {}

    bool16 EditPreferenceValue(const PMString& name, PMString& value, int32 type, const PMString& choices) override;
    bool16 ShowDefaultDataProviderPreferences() override;
    // Dialog 364: its first choice 1, its second 3, OK or any other close 2.
    int32 AskCreateMissingRecords() override;

    int32 ShowScriptDialog(IGenericDlgData* data) override;
    int32 UpdateScriptDialog(IGenericDlgData* data) override;
    int32 CloseScriptDialog(IGenericDlgData* data, int32 close) override;
    int32 GetScriptDialogWidget(IGenericDlgData* data, const std::string& id, IGenericDlgData* widget) override;
    int32 GetScriptDialogDrawIds(IGenericDlgData* data, std::vector<std::string>& ids) override;
    // The save preset dialog (336), modal; non-zero `flags` store the parts in a file instead.
    ErrorCode ShowViewDialog(const UIDRef& view, int32 flags) override;
    // Shows the dialog again, after writing its values back, while it asks for that (2).
    ErrorCode ShowFieldOptionsDialog(ITBProject* project, ITBFieldDefinitionList* definitions,
                                     ITBFieldDefinition* definition, const K2Vector<ITBFieldDefinition*>& others,
                                     int32 flags, int32 unused) override;
    // The panel information dialog, modal, on the view; 1 when it was shown.
    int32 ShowViewInformationDialog(const UIDRef& view) override;
    int32 ShowInformationDialogOnView(ITBDSV* view) override;
    int32 PackageProject(ITBProject* project) override;
    int32 ShowGroupingDialog(ITBDSVGroupOptions* options) override;
    // The list of options (dialog 498), modal.
    int32 EditCleansingOptions(PMString& cleansing, PMString& sample) override;
    bool16 AskForAdvancedFormat(PMString& format) override;
    // Modal, so that OK cannot write into a definition its opener has let go of meanwhile.
    int32 ShowTabularDataDialog(IPMUnknown* item, ITBFieldDefinition* definition) override;

    int32 ShowCleansingPreview(const PMString& options, const PMString& sample) override;
    bool16 EditCleansingOption(PMString& find, PMString& change) override;
    bool16 ChooseVersions(K2Vector<PMString>& names, const UIDList& items, int32& version) override;
    bool16 ShowVersionsMoveDialog(const K2Vector<PMString>& texts, const K2Vector<PMString>& names) override;
    // Movable modal, from the plug-in's 'VIEW' resources in the current locale.
    IDialog* CreateDialog(const RsrcID& resource) override;

    // Not built yet, unless told otherwise: each shows the error alert "ITBUIDialogs::<operation>
    // is not available yet" and answers what it answers when it shows nothing. Built: the
    // filter (258), delimiters (425), delete preset (338), name (294) and book page position
    // (354) dialogs.
    int32 ShowAdvancedFilterOptionsDialog(ITBDSVAdvancedFilterOptions* options) override;
    bool16 EditDelimiters(PMString& first, PMString& second) override;
    int32 ShowDeletePresetDialog(const UIDRef& view) override;
    void ShowBookPageNumberDialog(IBook* book, const K2Vector<int32>& entries, const UIDRef& view) override;
    bool16 AskForName(const PMString& initial, PMString& name, const PMString& title, bool16& cancelled) override;
    int32 ShowBookPagePositionDialog(IBook* book, const K2Vector<int32>& entries, const UIDRef& view) override;
    bool16 AskForNameFromList(const K2Vector<PMString>& names, PMString& name, const PMString& title,
                              bool16& cancelled) override;
    // Opened by resource and on a view, project or book: each hands its dialog the row's data
    // and, when it waits, reads the answer back; a dialog not built shows nothing.
    bool16 ShowLuaTableDialog(void* options) override;
    bool16 EditIntegerOption(uint32& value) override;
    int32 ShowRecordPanelProjectDialog(const UIDRef& project) override;
    void ShowSelectedProjectDialog(const UIDRef& project) override;
    void ShowTextTagsDialog(ITBProject* project) override;
    void ShowCreateMergedDocumentDialog(const UIDRef& project) override;
    void ShowBookSearchReplaceDialog(IBook* book, const UIDRef& view, const K2Vector<int32>& entries) override;
    int32 ShowPanelViewDialog(const UIDRef& view) override;
    void ShowSearchReplaceDialog() override;
    void ShowDialogForSelectedProject(ITBProject* project) override;
    int32 ShowPanelMenuDialog() override;
    int32 ShowDialogForPanelProject(ITBProject* project) override;
    int32 ShowRuleSetDialog(const PMString& name, int32 mode) override;
    int32 ShowFormattingRulesDialog() override;
    bool16 ShowVersionsDialog() override;
    bool16 ShowVersionsListDialog(const K2Vector<PMString>& texts) override;
    bool16 EditVersionsText(PMString& text) override;
    bool16 EditStringList(K2Vector<PMString>& texts) override;
    int32 AskForDataSourceName(PMString& name) override;
    int32 EditTableXSL(IControlView* ownerPanel) override;
    bool16 EditXSLText(const PMString& initial, PMString& text) override;
    int32 ShowExternalDataDialog(const UIDRef& project, bool16 edit) override;
    int32 EditFormattingRule(const UIDRef& document, const PMString& ruleName) override;
    bool16 EditFieldContents(const K2Vector<TBProjectProductField*>& fields) override;
    bool16 EditFieldContent(ITBProject* project, ITBRecord* record, ITBField* field) override;
    ITBTableController* QueryPanelTableController() override;

    // Not built yet: an error alert says so.
    void RunDialog328() override;
    void ShowReplaceFieldsDialog() override;

    // Not built yet (as those above).

private:
    // Whether the other marked fields take the options of `definition` (Yes).
    static bool16 AskApplyFieldOptionsToOthers(ITBFieldDefinition* definition,
                                               const K2Vector<ITBFieldDefinition*>& others);
};

#pragma once
// The user interface's dialog service, on the utility boss: the dialogs other code opens for
// a value, filled before they open and read after they close.

#include "TBUIID.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

#include <string>
#include <vector>

class IBook;
class IControlView;
class IDialog;
class IGenericDlgData;
class ITBDSV;
class ITBDSVAdvancedFilterOptions;
class ITBDSVGroupOptions;
class ITBField;
class ITBFieldDefinition;
class ITBFieldDefinitionList;
class ITBProject;
class ITBRecord;
class ITBTableController;
class TBProjectProductField;
class UIDList;

class ITBUIDialogs : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUIDIALOGS;

    // Value types of a setting.
    enum eValueType : int32 { kNumber = 50, kText = 51, kTrueFalse = 52, kChoice = 53 };

    // Edits one setting's value (`choices` comma-separated, for kChoice) in the value
    // editor; true, with `value` replaced, only when the user confirmed another value.
    virtual bool16 EditPreferenceValue(const PMString& name, PMString& value, int32 type, const PMString& choices) = 0;
    // Shows the default data provider preferences and waits until they are closed.
    virtual bool16 ShowDefaultDataProviderPreferences() = 0;
    // Whether records a target data source lacks are to be made: 1 makes them as records no
    // longer in the data source, 3 as new records, 2 makes none (also when it cannot ask).
    virtual int32 AskCreateMissingRecords() = 0;

    // Dialogs a script builds, described by `data` (see IGenericDlgData).
    // Shows the dialog modally: the widgets' and the validate callbacks run in the data's Lua
    // state, each given a DIALOG over the shown dialog; the outcome (values, result) is copied
    // back into `data`. 0, `data` unchanged, when the dialog cannot be made.
    virtual int32 ShowScriptDialog(IGenericDlgData* data) = 0;
    // Applies and deletes the change requests of `data` when it refers to a shown dialog
    // (1); otherwise 0, the requests kept.
    virtual int32 UpdateScriptDialog(IGenericDlgData* data) = 0;
    // With a positive `close` and a shown dialog, closes it as cancelled (1); otherwise 0.
    virtual int32 CloseScriptDialog(IGenericDlgData* data, int32 close) = 0;
    // Copies the shown dialog's widget `id` alone, with its current values, into the controls
    // of `widget` (none when the dialog has no such widget) (1); 0 when none is shown.
    virtual int32 GetScriptDialogWidget(IGenericDlgData* data, const std::string& id, IGenericDlgData* widget) = 0;
    // The identifiers of the shown dialog's custom rows (1); 0 when none is shown.
    virtual int32 GetScriptDialogDrawIds(IGenericDlgData* data, std::vector<std::string>& ids) = 0;

    // Opens the save preset dialog (resource 336) for a data source view; non-zero `flags`
    // store the chosen parts in a file instead of a named preset. 0 when it was shown; a
    // service that has none answers 1.
    virtual ErrorCode ShowViewDialog(const UIDRef& /*view*/, int32 /*flags*/) { return kFailure; }
    // Opens the field options of `definition`, a field of `project` and its `definitions`
    // (the project's first record and its field of that name as the sample); OK writes the
    // options back (a custom field's name too) and, with a project, has it follow and save
    // them; with `others`, the user is then asked whether those fields take the same options,
    // each keeping its name, key, custom flag and position. `flags` and `unused` are 0.
    // 0 when the user confirmed; 1 when the dialog could not open, was cancelled, the
    // workspace's configuration changed on disk, or the project cannot follow the change.
    virtual ErrorCode ShowFieldOptionsDialog(ITBProject* /*project*/, ITBFieldDefinitionList* /*definitions*/,
                                             ITBFieldDefinition* /*definition*/,
                                             const K2Vector<ITBFieldDefinition*>& /*others*/, int32 /*flags*/,
                                             int32 /*unused*/)
    {
        return kFailure;
    }
    // The cleansing options editor over `cleansing` with a `sample` of the content: 1, with
    // both replaced, when the user changed either; otherwise 0.
    virtual int32 EditCleansingOptions(PMString& /*cleansing*/, PMString& /*sample*/) { return 0; }
    // Opens the panel information dialog (resource 278) on a data source view; 1 when shown.
    virtual int32 ShowViewInformationDialog(const UIDRef& /*view*/) { return 0; }
    // The same on a view stored in no database (a panel's temporary view, as the versions
    // panel's), which the caller keeps alive while the dialog is open; 1 when shown.
    virtual int32 ShowInformationDialogOnView(ITBDSV* /*view*/) { return 0; }

    // Opens the grouping dialog (resource 300, modeless) on the view that owns `options`, with
    // a working copy of them; what the user confirms regroups the view in one command. 1 in
    // every case; a missing part leaves the dialog closed.
    virtual int32 ShowGroupingDialog(ITBDSVGroupOptions* /*options*/) { return 1; }

    // Packages the data source into a new folder the user chooses (the documents folder and a
    // name after the data source's offered), with its images unless the user leaves them out;
    // the package's code (0 written), 1 when nothing was packaged.
    virtual int32 PackageProject(ITBProject* /*project*/) { return 1; }

    // ---- Texts and lists handed to a dialog and read back after it closed. Each copies
    // back only what the user confirmed and changed.
    // The preview of what `options` do to `sample`, pair by pair (dialog 494); 1.
    virtual int32 ShowCleansingPreview(const PMString& /*options*/, const PMString& /*sample*/) { return 1; }
    // One cleansing pair in the option editor; true, with both replaced, when either changed.
    virtual bool16 EditCleansingOption(PMString& /*find*/, PMString& /*change*/) { return kFalse; }
    // The versions to choose (`names` as pairs of a name and "true"/"false") for `items`;
    // `version` takes the dialog's integer. True when the dialog ran, also when cancelled.
    virtual bool16 ChooseVersions(K2Vector<PMString>& /*names*/, const UIDList& /*items*/, int32& /*version*/)
    {
        return kFalse;
    }
    // The versions move dialog over `texts`, `names` handed to it joined; true when it ran.
    virtual bool16 ShowVersionsMoveDialog(const K2Vector<PMString>& /*texts*/, const K2Vector<PMString>& /*names*/)
    {
        return kFalse;
    }
    // A new dialog of the plug-in's dialog resource `resource`, or nil.
    virtual IDialog* CreateDialog(const RsrcID& /*resource*/) { return nullptr; }

    // ---- Dialogs opened on a view, project or book. A service that has none shows nothing
    // and answers as listed.
    virtual int32 ShowAdvancedFilterOptionsDialog(ITBDSVAdvancedFilterOptions* /*options*/) { return 1; }
    virtual int32 ShowRecordPanelProjectDialog(const UIDRef& /*project*/) { return 1; }
    virtual int32 ShowDeletePresetDialog(const UIDRef& /*view*/) { return 1; }
    virtual void ShowSelectedProjectDialog(const UIDRef& /*project*/) {}
    virtual void ShowTextTagsDialog(ITBProject* /*project*/) {}
    virtual void ShowCreateMergedDocumentDialog(const UIDRef& /*project*/) {}
    // `entries`: the indices of the chosen book contents.
    virtual void ShowBookSearchReplaceDialog(IBook* /*book*/, const UIDRef& /*view*/,
                                             const K2Vector<int32>& /*entries*/)
    {
    }
    virtual void ShowBookPageNumberDialog(IBook* /*book*/, const K2Vector<int32>& /*entries*/, const UIDRef& /*view*/)
    {
    }
    virtual int32 ShowPanelViewDialog(const UIDRef& /*view*/) { return 1; }

    // ---- Dialogs opened by resource; results as listed (0 nothing shown).
    virtual void ShowSearchReplaceDialog() {}
    virtual void ShowDialogForSelectedProject(ITBProject* /*project*/) {}
    virtual int32 ShowPanelMenuDialog() { return 1; }
    // 0 or 2.
    virtual int32 ShowDialogForPanelProject(ITBProject* /*project*/) { return 0; }
    // 0 or 2.
    virtual int32 ShowRuleSetDialog(const PMString& /*name*/, int32 /*mode*/) { return 0; }
    virtual int32 ShowFormattingRulesDialog() { return 0; }
    // 0 or 2.
    virtual int32 EditTableXSL(IControlView* /*ownerPanel*/) { return 0; }
    // True when the name was changed; `cancelled` tells a cancel apart.
    virtual bool16 AskForName(const PMString& /*initial*/, PMString& /*name*/, const PMString& /*title*/,
                              bool16& /*cancelled*/)
    {
        return kFalse;
    }
    virtual bool16 ShowVersionsDialog() { return kFalse; }
    virtual bool16 ShowVersionsListDialog(const K2Vector<PMString>& /*texts*/) { return kFalse; }
    virtual bool16 EditVersionsText(PMString& /*text*/) { return kFalse; }
    // True when confirmed, with `texts` replaced.
    virtual bool16 EditStringList(K2Vector<PMString>& /*texts*/) { return kFalse; }
    // The dialog's result; 0 when it was not shown.
    virtual int32 ShowExternalDataDialog(const UIDRef& /*project*/, bool16 /*edit*/) { return 0; }
    // 0 or 2.
    virtual int32 ShowBookPagePositionDialog(IBook* /*book*/, const K2Vector<int32>& /*entries*/,
                                             const UIDRef& /*view*/)
    {
        return 0;
    }
    virtual bool16 AskForNameFromList(const K2Vector<PMString>& /*names*/, PMString& /*name*/,
                                      const PMString& /*title*/, bool16& /*cancelled*/)
    {
        return kFalse;
    }
    // 0, 1 or 2.
    virtual int32 AskForDataSourceName(PMString& /*name*/) { return 0; }

    // ---- Formatting rules and field contents edited in place.
    // The rule editor on the document's rule of that name (an empty name: a new rule, named
    // as typed): 0 stored (errors shown), 1 the new rule was refused, 2 nothing done.
    virtual int32 EditFormattingRule(const UIDRef& /*document*/, const PMString& /*ruleName*/) { return 2; }
    // The field content editor (360) over the fields' common content (empty when they differ):
    // true when the edited text was written to at least one data source, each flushed once;
    // the fields a data source refused are named in a warning.
    virtual bool16 EditFieldContents(const K2Vector<TBProjectProductField*>& /*fields*/) { return kFalse; }
    virtual bool16 EditFieldContent(ITBProject* /*project*/, ITBRecord* /*record*/, ITBField* /*field*/)
    {
        return kFalse;
    }

    // ---- The panel table whose controller the model's selection commands use (one
    // reference), or nil.
    virtual ITBTableController* QueryPanelTableController() { return nullptr; }
    // The dialogs the field options dialog's field type tab opens; a service without one
    // answers that nothing was entered or changed.
    // The XSL editor (404) over `text` with the field's `initial` content: true, with `text`
    // replaced, when the editor's text differs from `initial`.
    virtual bool16 EditXSLText(const PMString& /*initial*/, PMString& /*text*/) { return kFalse; }
    // The row and column delimiters (425): true, both replaced, when either changed.
    virtual bool16 EditDelimiters(PMString& /*first*/, PMString& /*second*/) { return kFalse; }
    // The Lua table options (435) of the field options dialog's data `options`: true when
    // the dialog was shown.
    virtual bool16 ShowLuaTableDialog(void* /*options*/) { return kFalse; }
    // An integer option (370, the HTML flags) edited in place: true when the dialog was
    // shown; `value` then holds the dialog's answer.
    virtual bool16 EditIntegerOption(uint32& /*value*/) { return kFalse; }
    // The advanced number format dialog (resource 408), modal: true, with the built format
    // (bracketed keyword entries, one a line) in `format`, when the user confirmed a format
    // with at least one part; otherwise false, `format` unchanged.
    virtual bool16 AskForAdvancedFormat(PMString& /*format*/) { return kFalse; }
    // The tabular data field dialog (resource 430), modal, on `definition`, a field of the
    // data source `item`: OK writes the tabular data source, match and with fields and the
    // chosen fields into `definition`; Cancel leaves it as it was. 0 in every case.
    virtual int32 ShowTabularDataDialog(IPMUnknown* /*item*/, ITBFieldDefinition* /*definition*/) { return 0; }

    // ---- Dialogs the main action component opens. A service that has none shows nothing.
    // The plug-in dialog 328, modal: returns once it is closed.
    virtual void RunDialog328() {}
    // The replace-fields dialog (310, mode 2) for the selected data source view, or the
    // request to select one.
    virtual void ShowReplaceFieldsDialog() {}
};

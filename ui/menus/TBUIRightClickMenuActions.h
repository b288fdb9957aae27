#pragma once
// The entries of the panel menu "TBUIRightClickPanelMenu" and the work each does with what a
// table's right-mouse menu context names.

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "base/K2Vector.h"
#include "objectmodel/IDs.h"

class ITBFieldDefinitionList;
class ITBUIRightMouseMenuContext;

class TBUIRightClickMenuActions {
public:
    enum eAction : uint32 {
        kShowOnlyFieldsWithErrors = 0xa4203,
        kFieldOptions = 0x146c00,
        kInsertFieldSpecifier = 0x146c01,
        kHideColumns = 0x146c02,
        kGroupBy = 0x146c03,
        kUngroup = 0x146c04,
        kInsertSelection = 0x146c05,
        kRevealInDocument = 0x146c06,
        kNewCustomField = 0x146c0e,
        kDeleteCustomField = 0x146c0f,
        kSortColumns = 0x146c10,
        kImageSearchPaths = 0x146c12,
        kSelectColumn = 0x146c13,
        kUpdateColumnFromDocument = 0x146c14,
        kUpdateDocumentFromField = 0x146c16,
        kClearUpdateFlag = 0x146c18,
        kEditFieldContent = 0x146c1a,
        kUndoClearUpdateFlag = 0x146c1b,
        kCreatePanelsFromGroups = 0x146c21,
        kCreatePanelsFromSelectedGroups = 0x146c22,
        kShowAllColumns = 0x146c25,
        kRebuildSelectedCustomFields = 0x146c27,
        kPanelMenuDialog = 0x146c28,
        kHideEmptyColumns = 0x146c2e,
        kCustomFieldsEntry = 0x146c2f,
        kPresetDialog = 0x146c30,
        kDeletePreset = 0x146c31,
        kRebuildAllCustomFields = 0x146c32,
        kMarkUpdatedByUser = 0x146c5e,
        kCopy = 0x146c61,
        kViewOptionOn = 0x146c63,
        kViewOptionOff = 0x146c64,
        kClearPlacedFilter = 0x146c65,
        kDuplicateCustomField = 0x146c8b,
        kCreateVersionConfigurations = 0x146c8f,
        kDeleteAllPresets = 0x146c91,
        kPaste = 0x146c93,
        kShowOutOfDateColumns = 0x146c94,
        kHideCustomFields = 0x146cd6,
        kShowCustomFields = 0x146cd7,
        kPurgeDeleted = 0x146cd8,
        kSortColumnsByAppearance = 0x146ce6,
        kCopyFieldName = 0x146cea,
    };

    // An entry of the menu: its action, its label's string key, its place.
    struct Entry {
        uint32 fAction;
        const char* fLabelKey;
        int32 fPosition;
    };
    // The menu's entries in their order.
    static const K2Vector<Entry>& Entries();

    // The work of `action`; nothing for an action that is not the menu's own, or when what
    // the work needs is missing.
    static void Perform(ITBUIRightMouseMenuContext* context, ActionID action);

    // Column and view actions.
    static void HideColumns(ITBUIRightMouseMenuContext* context);
    static void SelectColumn(ITBUIRightMouseMenuContext* context);
    static void ShowOutOfDateColumns(ITBUIRightMouseMenuContext* context);
    static void ShowHideCustomFields(ITBUIRightMouseMenuContext* context, bool show);
    static void SetPlacedMarking(ITBUIRightMouseMenuContext* context, bool on);
    static void ClearPlacedFilter(ITBUIRightMouseMenuContext* context);
    // A new panel per group row (only the selected ones with `selectedOnly`), grouped as this
    // one and matching the values of the group and of every group around it.
    static void CreatePanelsFromGroups(ITBUIRightMouseMenuContext* context, bool selectedOnly);

    // Field definition and custom field actions.
    static void ShowFieldOptions(ITBUIRightMouseMenuContext* context);
    static void NewCustomField(ITBUIRightMouseMenuContext* context);
    static void DuplicateCustomField(ITBUIRightMouseMenuContext* context);
    static void DeleteCustomField(ITBUIRightMouseMenuContext* context);
    static void RebuildAllCustomFields(ITBUIRightMouseMenuContext* context);
    static void RebuildSelectedCustomFields(ITBUIRightMouseMenuContext* context);
    static void CopyFieldName(ITBUIRightMouseMenuContext* context);
    // The first free name of a copy of `name`: "name Copy", "name Copy 1", "name Copy 2", ...;
    // empty when every one is taken.
    static PMString DuplicateName(const PMString& name, const ITBFieldDefinitionList* definitions);

    // Record, cell and clipboard actions.
    static void ClearUpdateFlag(ITBUIRightMouseMenuContext* context, bool restore);
    static void PurgeDeleted(ITBUIRightMouseMenuContext* context);
    static void EditFieldContent(ITBUIRightMouseMenuContext* context);
    static void MarkUpdatedByUser(ITBUIRightMouseMenuContext* context);
    static void Paste(ITBUIRightMouseMenuContext* context);
    static void Copy(ITBUIRightMouseMenuContext* context);
    // Document exchange actions.
    static void UpdateColumnFromDocument(ITBUIRightMouseMenuContext* context);
    static void UpdateDocumentFromField(ITBUIRightMouseMenuContext* context);
    static void RevealInDocument(ITBUIRightMouseMenuContext* context);
    static void InsertFieldSpecifier(ITBUIRightMouseMenuContext* context);
    static void InsertSelection(ITBUIRightMouseMenuContext* context);

    // The image search paths report of the clicked picture field, written and opened.
    static void ReportImageSearchPaths(ITBUIRightMouseMenuContext* context);
    // The report "Image Search Paths" of `searched` (each once, empty ones left out) and,
    // when given, the `found` path last, written as the field's name with ".xml" into the
    // reports folder and opened; false, with an error alert, when it could not be written.
    static bool WriteImageSearchPathsReport(const PMString& fieldName, const K2Vector<PMString>& searched,
                                            const PMString* found);

    // View preset actions.
    static void ShowPresetDialog(ITBUIRightMouseMenuContext* context);
    static void DeletePreset(ITBUIRightMouseMenuContext* context);
    static void DeleteAllPresets(ITBUIRightMouseMenuContext* context);
    static void CreateVersionConfigurations(ITBUIRightMouseMenuContext* context);

    // `text` as what the clipboard holds; false, the clipboard as it was, when it cannot be.
    static bool CopyText(const PMString& text);
};

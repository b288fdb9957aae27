/*
 * Decides which entries of the panel's right-click menu are enabled and how some of them are
 * named, and starts the chosen one. A state pass reads the context, view, table, project and front
 * document once into RightClickTerms, then asks RightClickEnabled about each action in the list.
 * An entry whose basic data is absent can be left in the state it already had. Choosing an entry
 * goes to TBUIRightClickMenuActions. Both passes end in ForwardToLua, so scripts come after the
 * built-in handling.
 */
#include "TBUIRightClickMenuActionComponent.h"

#include "ITBDSV.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBSelectionSuite.h"
#include "ITBTableController.h"
#include "ITBUIDSVViewOptions.h"
#include "ITBUIDialogs.h"
#include "ITBUILuaActions.h"
#include "ITBUIRightMouseMenuContext.h"
#include "ITBVersionData.h"
#include "TBTableRow.h"
#include "TBUIActionComponent.h"
#include "TBUIID.h"
#include "TBUIRightClickMenuActions.h"
#include "TBUIUntranslated.h"
#include "actions/IActionStateList.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"

// Ties the class to its implementation ID, by which the object model creates it.
REGISTER_IMPLEMENTATION(TBUIRightClickMenuActionComponent, kTBUIRightClickMenuActionComponentImpl)

namespace {

using RightClickIDs = TBUIRightClickMenuActions;

// What the state pass reads once per call.
struct RightClickTerms {
    // Borrowed from the caller, whose own pointer has to outlive these terms. The definition and
    // field pointers below are borrowed from the context in the same way.
    ITBUIRightMouseMenuContext* fContext = nullptr;
    // At most one of these two flags is set, as both compare the same menu kind. With neither set,
    // entries that require one of them are disabled or left alone.
    bool fCellMenu = false;
    bool fPresetMenu = false;
    // These three and fProject stay null without a view, so every use has to allow for that. The
    // smart pointers hold their references until the pass is over.
    InterfacePtr<ITBDSV> fView;
    InterfacePtr<ITBDSVUtils> fUtils;
    InterfacePtr<ITBTableController> fTable;
    // True from two selected columns upward. Entries that act on one clicked column are disabled
    // by it.
    bool fSeveralColumns = false;
    ITBFieldDefinition* fDefinition = nullptr;
    ITBField* fField = nullptr;
    // Whether the view has at least one custom or preprocessed field, that is, something whose
    // content can be made again.
    bool fContentFields = false;
    UIDRef fFront;
    bool fEditable = false;
    // Taken from the view's utilities, not from the context, so it is null when there is no view.
    InterfacePtr<ITBProject> fProject;
};

RightClickTerms RightClickReadTerms(ITBUIRightMouseMenuContext* context)
{
    RightClickTerms terms;
    terms.fContext = context;
    terms.fCellMenu = context->GetMenuKind() == ITBUIRightMouseMenuContext::kTable;
    terms.fPresetMenu = context->GetMenuKind() == ITBUIRightMouseMenuContext::kHeaderButton;
    const UIDRef viewRef = context->GetViewRef();
    if (viewRef.GetDataBase()) {
        terms.fView = InterfacePtr<ITBDSV>(viewRef, IID_ITBDSV);
        terms.fUtils = InterfacePtr<ITBDSVUtils>(viewRef, IID_ITBDSVUTILS);
    }
    if (terms.fUtils) {
        // The query calls return a reference that the caller must release; wrapping the result in
        // an InterfacePtr does so.
        terms.fTable = InterfacePtr<ITBTableController>(terms.fUtils->QueryTableController());
        terms.fProject = InterfacePtr<ITBProject>(terms.fUtils->QueryProject());
    }
    terms.fSeveralColumns = terms.fTable && terms.fTable->GetSelectedColumns().size() > 1;
    terms.fDefinition = context->GetFieldDefinition();
    terms.fField = context->GetField();
    if (terms.fView) {
        InterfacePtr<ITBFieldDefinitionList> definitions(terms.fView->QueryFieldDefinitions());
        if (definitions)
            for (ITBFieldDefinition* definition : *definitions)
                if (definition && (definition->IsCustomField() ||
                                   definition->GetPreprocessMethod() != ITBFieldDefinition::kPreprocessNone)) {
                    // One such field settles the answer, so the search stops here.
                    terms.fContentFields = true;
                    break;
                }
    }
    terms.fFront = TBUIActionComponent::GetFrontDocumentUIDRef();
    // Without a view (the record panel) nothing is collected and the clicked field decides.
    context->CollectSelectedFields();
    // Has to follow CollectSelectedFields, since the answer concerns the fields collected there.
    terms.fEditable = context->CanEditSelectedFields();
    return terms;
}

// A key's text with one parameter that is shown as it is.
PMString RightClickLabel(const char* key, const PMString& parameter)
{
    PMString label(key);
    label.Translate();
    StringUtils::ReplaceStringParameters(&label, TBUIUntranslated(parameter));
    return label;
}

// The definitions of the clicked and marked columns, the clicked first.
K2Vector<ITBFieldDefinition*> RightClickClickedAndMarked(ITBUIRightMouseMenuContext* context)
{
    // A clicked column that is also marked appears twice. That makes no difference to a test for
    // at least one match, but the list is no basis for counting.
    K2Vector<ITBFieldDefinition*> all;
    if (context->GetFieldDefinition()) all.push_back(context->GetFieldDefinition());
    for (ITBFieldDefinition* definition : context->GetSelectedFieldDefinitions()) all.push_back(definition);
    return all;
}

// Looks for a twistable row, which is how a group shows in the table; with selectedOnly the row
// must be selected too. No table or no rows gives false.
bool RightClickHasGroupRow(ITBTableController* table, bool selectedOnly)
{
    if (!table) return false;
    for (int32 i = 0; i < table->GetNumberOfRows(); ++i) {
        TBTableRow* row = table->GetRow(i);
        if (row && row->IsTwistable() && (!selectedOnly || row->IsSelected())) return true;
    }
    return false;
}

// True as soon as one selected record has the given status. A missing view or an empty selection
// gives false, which disables the entry.
bool RightClickAnyRecordHasStatus(ITBDSVUtils* utils, int32 status)
{
    InterfacePtr<ITBRecordList> records(utils ? utils->QuerySelectedRecords() : nullptr);
    if (!records) return false;
    for (ITBRecord* record : *records)
        if (record && record->GetSynchroniseStatus() == status) return true;
    return false;
}

// A custom field's column is visible when it may be hidden.
bool RightClickCustomColumnWith(const RightClickTerms& terms, bool visible)
{
    ITBFieldDefinitionList* definitions = terms.fContext->GetFieldDefinitionList();
    if (!terms.fView || !definitions) return false;
    for (ITBFieldDefinition* definition : *definitions)
        if (definition && definition->IsCustomField() &&
            (terms.fView->CanHideField(definition->GetName()) != kFalse) == visible)
            return true;
    return false;
}

bool RightClickColumnsDifferFromDefinitions(const RightClickTerms& terms)
{
    if (!terms.fView) return false;
    InterfacePtr<ITBDSVFieldViewList> fieldViews(terms.fView, IID_ITBDSVFIELDVIEWLIST);
    InterfacePtr<ITBFieldDefinitionList> definitions(terms.fView->QueryFieldDefinitions());
    // Compares counts alone: 10 visible columns out of 12 definitions means that there is
    // something to show. Equal counts give false.
    return fieldViews && definitions && fieldViews->CountVisible() != definitions->Length();
}

// The enabled state of `action`; false for "leave it as the host gave it" in `leave`.
bool RightClickEnabled(const RightClickTerms& terms, ActionID action, bool& leave, PMString& label)
{
    // When leave ends up true, the caller skips the entry and ignores the returned value. It
    // therefore differs from a plain false, which disables the entry.
    leave = false;
    const bool cell = terms.fCellMenu;
    const bool preset = terms.fPresetMenu;
    const bool single = !terms.fSeveralColumns;
    ITBFieldDefinition* definition = terms.fDefinition;
    ITBUIRightMouseMenuContext* context = terms.fContext;
    // Used as a guard: a failed condition sets leave and returns false, so the case can return at
    // once. A condition that holds leaves the flag untouched.
    const auto leaveUnless = [&leave](bool condition) {
        if (!condition) leave = true;
        return condition;
    };
    switch (action.Get()) {
    case RightClickIDs::kShowOnlyFieldsWithErrors:
        return terms.fUtils && terms.fUtils->ShowOnlyFieldsWithErrors(kTrue);
    case RightClickIDs::kFieldOptions:
        return cell && definition && single;
    case RightClickIDs::kInsertFieldSpecifier: {
        if (!cell || !single) return false;
        // Asks the active selection whether a specifier can go in, so the entry follows the text
        // selection and not just the clicked column.
        InterfacePtr<ITBSelectionSuite> suite(Utils<ISelectionUtils>()->QueryActiveSuite<ITBSelectionSuite>());
        return suite && suite->CanInsertFieldSpecifier();
    }
    case RightClickIDs::kHideColumns:
        if (!leaveUnless(terms.fView != nullptr)) return false;
        return cell && single && definition && terms.fView->CanHideField(definition->GetName());
    case RightClickIDs::kGroupBy:
        if (!leaveUnless(terms.fView != nullptr)) return false;
        return cell;
    case RightClickIDs::kUngroup:
        if (!leaveUnless(terms.fUtils != nullptr)) return false;
        return cell && terms.fUtils->IsGrouped();
    case RightClickIDs::kInsertSelection:
        if (!leaveUnless(terms.fUtils != nullptr)) return false;
        return cell && terms.fUtils->CanInsertSelection();
    case RightClickIDs::kRevealInDocument: {
        if (!leaveUnless(terms.fUtils != nullptr)) return false;
        PMString source, key, name, cellID;
        // The same order as in RevealInDocument: tabular information is tried first, and the
        // clicked field counts only without it. Here the record is looked up by its key, and the
        // entry is enabled if the cell has a placed status; the status value itself is not used.
        if (context->GetTabularRevealInfo(source, key, name, cellID)) {
            if (!leaveUnless(terms.fProject != nullptr)) return false;
            ITBRecord* record = terms.fProject->FindRecord(key);
            ITBField* field = record ? record->GetFieldByName(name) : nullptr;
            int16 status = 0;
            return field && terms.fProject->GetTabularFieldPlacedStatus(record, field, cellID, status);
        }
        if (!leaveUnless(terms.fField != nullptr)) return false;
        return cell && single && terms.fField->IsPlaced();
    }
    case RightClickIDs::kNewCustomField:
        return cell;
    case RightClickIDs::kDeleteCustomField:
    case RightClickIDs::kDuplicateCustomField:
        // A key field cannot be deleted or duplicated from the menu, even if it is a custom field.
        return cell && definition && definition->IsCustomField() && !definition->IsKeyField();
    case RightClickIDs::kSortColumns:
        return cell && terms.fView;
    case RightClickIDs::kImageSearchPaths:
        if (!leaveUnless(terms.fField != nullptr)) return false;
        return cell && single;
    case RightClickIDs::kSelectColumn:
        return cell && terms.fView && definition && single;
    case RightClickIDs::kUpdateColumnFromDocument:
        if (!leaveUnless(terms.fView && definition)) return false;
        // The label is set before the enabled state is known, so the entry names its column even
        // when it is disabled.
        label = RightClickLabel("0x53500kTBRightClickUpdateColumnMenuKey", definition->GetName());
        return cell && single && terms.fFront.GetDataBase();
    case RightClickIDs::kUpdateDocumentFromField: {
        if (!leaveUnless(terms.fView && definition)) return false;
        // Several columns give one entry naming them all, shortened by JoinFieldNames. This
        // matches UpdateDocumentFromField, which updates the selected fields together from two
        // names upward.
        if (terms.fFront.GetDataBase() && cell && terms.fSeveralColumns) {
            K2Vector<PMString> names;
            if (terms.fUtils) terms.fUtils->GetSelectedFieldNames(names);
            label = RightClickLabel("0x53500kTBRightClickUpdateFieldMenuKey",
                                    TBUIRightClickMenuActionComponent::JoinFieldNames(names));
            return true;
        }
        PMString name = definition->GetName();
        PMString cellID;
        // For a single tabular cell its ID is added to the name: field Price with cell ID c reads
        // "Price >> c". Without an ID the label names the field alone.
        if (context->GetTabularCellUpdateID(cellID)) {
            name.Append(PMString(" >> ", PMString::kDontTranslateDuringCall));
            name.Append(cellID);
        }
        label = RightClickLabel("0x53500kTBRightClickUpdateFieldMenuKey", name);
        return cell && single && terms.fFront.GetDataBase();
    }
    case RightClickIDs::kClearUpdateFlag:
        if (!leaveUnless(terms.fUtils != nullptr)) return false;
        // Unlike most entries here, this one does not ask for the cell menu; a matching selected
        // record is enough.
        return RightClickAnyRecordHasStatus(terms.fUtils, 1);
    case RightClickIDs::kEditFieldContent:
    case RightClickIDs::kMarkUpdatedByUser:
        return cell && terms.fEditable;
    case RightClickIDs::kUndoClearUpdateFlag: {
        if (!leaveUnless(terms.fUtils != nullptr)) return false;
        InterfacePtr<ITBProjectUtils> projectUtils(terms.fProject, IID_ITBPROJECTUTILS);
        return cell && projectUtils && projectUtils->CanUndoClearUpdateFlagOnSelected();
    }
    case RightClickIDs::kCreatePanelsFromGroups:
        if (!leaveUnless(terms.fView != nullptr)) return false;
        return cell && RightClickHasGroupRow(terms.fTable, false);
    case RightClickIDs::kCreatePanelsFromSelectedGroups:
        if (!leaveUnless(terms.fView != nullptr)) return false;
        return cell && RightClickHasGroupRow(terms.fTable, true);
    case RightClickIDs::kShowAllColumns:
        return cell && RightClickColumnsDifferFromDefinitions(terms);
    case RightClickIDs::kRebuildSelectedCustomFields:
        if (!cell) return false;
        // One custom field among the clicked and marked columns is enough to enable the entry.
        for (ITBFieldDefinition* marked : RightClickClickedAndMarked(context))
            if (marked->IsCustomField()) return true;
        return false;
    case RightClickIDs::kPanelMenuDialog:
        return true;
    case RightClickIDs::kHideEmptyColumns:
        return cell && terms.fView;
    case RightClickIDs::kCustomFieldsEntry:
        return cell && terms.fContentFields;
    case RightClickIDs::kPresetDialog:
        return preset && terms.fView;
    case RightClickIDs::kDeletePreset:
        // The menu text must not be empty, so there has to be a named preset to delete.
        return preset && terms.fView && !context->GetMenuText().IsEmpty();
    case RightClickIDs::kRebuildAllCustomFields:
        return terms.fContentFields && terms.fView;
    case RightClickIDs::kCopy:
        return terms.fField != nullptr;
    case RightClickIDs::kViewOptionOn:
    case RightClickIDs::kViewOptionOff: {
        InterfacePtr<ITBUIDSVViewOptions> options(terms.fView, IID_ITBUIDSVVIEWOPTIONS);
        // The two entries mirror each other: the one for on is enabled while the placed count is
        // hidden, the one for off while it is shown. Without the options interface both are
        // disabled.
        return options &&
               options->GetShowPlacedCount() == (action.Get() == RightClickIDs::kViewOptionOff ? kTrue : kFalse);
    }
    case RightClickIDs::kClearPlacedFilter:
        return true;
    case RightClickIDs::kCreateVersionConfigurations: {
        InterfacePtr<ITBVersionData> versions(terms.fFront, IID_ITBVERSIONDATA);
        return terms.fFront.GetDataBase() && versions && versions->CountActive() != 0 && preset && terms.fView;
    }
    case RightClickIDs::kDeleteAllPresets: {
        K2Vector<PMString> presets;
        // Without a project the list stays empty, which disables the entry just as a project
        // without presets does.
        if (terms.fProject) terms.fProject->GetListOfPresets(presets);
        return !presets.empty() && preset && terms.fView;
    }
    case RightClickIDs::kPaste:
        return terms.fUtils && terms.fUtils->CanPaste() && terms.fEditable;
    case RightClickIDs::kShowOutOfDateColumns:
        return cell;
    case RightClickIDs::kHideCustomFields:
        return cell && RightClickCustomColumnWith(terms, true);
    case RightClickIDs::kShowCustomFields:
        // Takes both tests: fewer or more visible columns than definitions, and at least one
        // custom field whose column cannot be hidden at present.
        return cell && RightClickColumnsDifferFromDefinitions(terms) && RightClickCustomColumnWith(terms, false);
    case RightClickIDs::kPurgeDeleted:
        return RightClickAnyRecordHasStatus(terms.fUtils, 3);
    case RightClickIDs::kSortColumnsByAppearance:
        return cell && terms.fView && definition && terms.fProject && terms.fView->CanSortColumnsByAppearance();
    case RightClickIDs::kCopyFieldName:
        return true;
    default:
        // An action with no case of its own is enabled, so a new entry that needs a condition has
        // to get a case above.
        return true;
    }
}

}  // namespace

// Joins names for a menu label and keeps it short: at most six are shown. Seven names A to G give
// "A,B,C,D,E,F,...", while exactly six are listed in full without the dots. An empty list gives an
// empty string.
PMString TBUIRightClickMenuActionComponent::JoinFieldNames(const K2Vector<PMString>& names)
{
    PMString joined;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i) joined.Append(PMString(",", PMString::kDontTranslateDuringCall));
        // The comma is already appended at this point, which is why the dots follow one.
        if (i == 6) {
            joined.Append(PMString("...", PMString::kDontTranslateDuringCall));
            break;
        }
        joined.Append(names[i]);
    }
    return joined;
}

// Called with the menu's actions before they are shown. The widget supplies the context; without
// it, or without a list, the states stay as they are.
void TBUIRightClickMenuActionComponent::UpdateActionStates(IActiveContext*, IActionStateList* states, const PMPoint&,
                                                           IPMUnknown* widget)
{
    InterfacePtr<ITBUIRightMouseMenuContext> context(widget, IID_ITBUIRIGHTMOUSEMENUCONTEXT);
    if (!context || !states) return;
    const RightClickTerms terms = RightClickReadTerms(context);
    for (int32 i = 0; i < states->Length(); ++i) {
        // Both are declared inside the loop so that one entry's flag or label cannot carry over to
        // the next.
        bool leave = false;
        PMString label;
        const bool enabled = RightClickEnabled(terms, states->GetNthAction(i), leave, label);
        if (leave) continue;
        states->SetNthActionState(i, enabled ? kEnabledAction : kDisabledAction);
        // An empty label means that the entry keeps its present name.
        if (!label.IsEmpty()) states->SetNthActionName(i, label);
    }
    // Comes after the loop, so that states set by a script are not overwritten by the built-in
    // ones. The zero action ID is not used on this path.
    ForwardToLua(context, states, ActionID(0), false);
}

// Performs the built-in action first and then offers the same ID to the scripts, whether or not
// the built-in part did anything with it.
void TBUIRightClickMenuActionComponent::DoAction(IActiveContext*, ActionID action, const PMPoint&, IPMUnknown* widget)
{
    InterfacePtr<ITBUIRightMouseMenuContext> context(widget, IID_ITBUIRIGHTMOUSEMENUCONTEXT);
    if (!context) return;
    TBUIRightClickMenuActions::Perform(context, action);
    ForwardToLua(context, nullptr, action, true);
}

// Shared by both passes: perform chooses between running an action and updating the states.
// Scripts are given the project and the view, so without either of them, as in a menu opened
// without a view, nothing is forwarded.
void TBUIRightClickMenuActionComponent::ForwardToLua(ITBUIRightMouseMenuContext* context, IActionStateList* states,
                                                     ActionID action, bool perform)
{
    InterfacePtr<ITBUILuaActions> lua(this, IID_ITBUILUAACTIONS);
    const UIDRef viewRef = context->GetViewRef();
    if (!lua || !viewRef.GetDataBase()) return;
    InterfacePtr<ITBDSVUtils> utils(viewRef, IID_ITBDSVUTILS);
    InterfacePtr<ITBProject> project(utils ? utils->QueryProject() : nullptr);
    InterfacePtr<ITBDSV> view(viewRef, IID_ITBDSV);
    if (!project || !view) return;
    // Only one of action and states matters on each path: running uses the action ID and ignores
    // states, which DoAction passes as null; updating does the reverse.
    if (perform)
        lua->PerformMenuAction(action, project, view);
    else
        lua->UpdateMenuActionStates(states, project, view);
}

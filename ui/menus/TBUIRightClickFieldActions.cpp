// The panel menu's entries on field definitions: the field options dialog, new, duplicated
// and deleted custom fields, their content made again, and a field's name copied.

#include "ITBClassFactory.h"
#include "ITBDSVUtils.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPreferenceManager.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBTableController.h"
#include "ITBUIDialogs.h"
#include "ITBUIRightMouseMenuContext.h"
#include "ITBUtils.h"
#include "TBRefCountedList.h"
#include "TBRefCountedPtr.h"
#include "ITBDSVFieldViewList.h"
#include "TBUIRightClickMenuActions.h"
#include "TBUIUntranslated.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"

#include <algorithm>
#include <string>

namespace {

// Null when the context has no view. Callers that go on to the table test for this before they
// query it.
InterfacePtr<ITBDSVUtils> RightClickFieldUtils(ITBUIRightMouseMenuContext* context)
{
    const UIDRef view = context->GetViewRef();
    return view.GetDataBase() ? InterfacePtr<ITBDSVUtils>(view, IID_ITBDSVUTILS) : InterfacePtr<ITBDSVUtils>();
}

PMString RightClickFieldText(const char* key, const PMString& parameter)
{
    PMString text(key);
    // Translation comes before the replacement, because the placeholder belongs to the translated
    // text.
    text.Translate();
    StringUtils::ReplaceStringParameters(&text, TBUIUntranslated(parameter));
    return text;
}

// Adds the confirmed custom field to the project, which computes it, saves it to the data
// source's field definitions and shows it in the panels; a name already taken, or a field
// that could not be added or saved, is told, not passed over.
void RightClickAddCustomField(ITBProject* project, ITBFieldDefinitionList* definitions, ITBFieldDefinition* definition)
{
    // Tested before the project is touched. The new and duplicate actions both end here after the
    // dialog, where the name may have been edited, so a name that was free earlier has to be
    // looked up again.
    if (definitions->GetByName(definition->GetName())) {
        CAlert::ErrorAlert(RightClickFieldText("0x53500kTBRightClickAddCustomFieldFailedKey", definition->GetName()));
        return;
    }
    // The result has three meanings: 0 is success and stays silent, 1 means the field was not
    // added, and any other value is told as added but not saved.
    const int32 added = project->AddCustomField(definition);
    if (added == 1)
        CAlert::ErrorAlert(RightClickFieldText("0x53500kTBRightClickAddCustomFieldFailedKey", definition->GetName()));
    else if (added != 0)
        CAlert::ErrorAlert(RightClickFieldText("0x53500kTBRightClickCustomFieldNotSavedKey", definition->GetName()));
}

}  // namespace

// Shows the dialog for the clicked field along with the selected ones, then brings the panels up
// to date. The refresh does not depend on the dialog's result. Without a view there is no table,
// and the method ends after the dialog.
void TBUIRightClickMenuActions::ShowFieldOptions(ITBUIRightMouseMenuContext* context)
{
    ITBProject* project = context->GetProject();
    ITBFieldDefinitionList* definitions = context->GetFieldDefinitionList();
    ITBFieldDefinition* definition = context->GetFieldDefinition();
    Utils<ITBUIDialogs> dialogs;
    if (!project || !definitions || !definition || !dialogs) return;
    dialogs->ShowFieldOptionsDialog(project, definitions, definition, context->GetSelectedFieldDefinitions(), 0, 0);
    InterfacePtr<ITBDSVUtils> utils(RightClickFieldUtils(context));
    InterfacePtr<ITBTableController> table(utils ? utils->QueryTableController() : nullptr);
    if (!table) return;
    // The view is drawn here only if the reset returns true; the project's redraw request below is
    // made in either case.
    if (table->ResetAllColumnEnabled()) utils->Draw();
    InterfacePtr<ITBProjectUtils> projectUtils(project, IID_ITBPROJECTUTILS);
    if (projectUtils) projectUtils->RedrawDSVs(32);
}

// Prepares a definition, lets the user edit it in the options dialog, and hands it to the project
// only on kSuccess. Until then the definition belongs to no list, so cancelling leaves the project
// as it was.
void TBUIRightClickMenuActions::NewCustomField(ITBUIRightMouseMenuContext* context)
{
    ITBProject* project = context->GetProject();
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    Utils<ITBClassFactory> factory;
    Utils<ITBUIDialogs> dialogs;
    if (!project || !definitions || !factory || !dialogs) return;
    TBRefCountedPtr<ITBFieldDefinition> made(factory->NewFieldDefinition(), kTrue);
    if (!made) return;
    InterfacePtr<ITBPreferenceManager> settings(QuerySessionPreferences<ITBPreferenceManager>());
    PMString appearance;
    // The preference replaces the drawing commands only when it is found and not empty; otherwise
    // the definition keeps what the factory gave it.
    if (settings && settings->GetKeyValue(PMString("NewCustomFieldAppearance"), appearance, PMString("Tabrova")) &&
        !appearance.IsEmpty())
        made->SetDrawCommands(appearance);
    // Type and custom flag are set before the dialog opens, so that it already shows the
    // definition as a custom text field.
    made->SetType(ITBFieldDefinition::kAlpha);
    made->SetIsCustomField(kTrue);
    // The selection passed is empty because the dialog concerns this one new field.
    if (dialogs->ShowFieldOptionsDialog(project, definitions, made.get(), K2Vector<ITBFieldDefinition*>(), 0, 0) ==
        kSuccess)
        RightClickAddCustomField(project, definitions, made.get());
}

// Finds a name not yet in definitions by adding the translated word for copy and then a number. If
// that word is "copy", the field Price gives "Price copy", then "Price copy 1", "Price copy 2" and
// so on up to 9998.
PMString TBUIRightClickMenuActions::DuplicateName(const PMString& name, const ITBFieldDefinitionList* definitions)
{
    PMString copy("0x53500kTBCopyStringKey");
    copy.Translate();
    PMString base(name);
    base.Append(PMString(" ", PMString::kDontTranslateDuringCall));
    base.Append(copy);
    for (int32 i = 0; i < 9999; ++i) {
        PMString candidate(base);
        // The first candidate carries no number, so the suffix starts with the second pass.
        if (i > 0) candidate.Append(PMString((" " + std::to_string(i)).c_str(), PMString::kDontTranslateDuringCall));
        if (!definitions->GetByName(candidate)) return candidate;
    }
    // Empty means that all 9999 candidates are taken; DuplicateCustomField then stops without
    // opening the dialog.
    return PMString();
}

void TBUIRightClickMenuActions::DuplicateCustomField(ITBUIRightMouseMenuContext* context)
{
    ITBProject* project = context->GetProject();
    ITBFieldDefinitionList* definitions = context->GetFieldDefinitionList();
    ITBFieldDefinition* definition = context->GetFieldDefinition();
    Utils<ITBClassFactory> factory;
    Utils<ITBUIDialogs> dialogs;
    if (!project || !definitions || !definition || !factory || !dialogs) return;
    TBRefCountedPtr<ITBFieldDefinition> copy(factory->NewFieldDefinition(), kTrue);
    if (!copy) return;
    // Clone comes before the renaming: DuplicateName starts from the name that the copy has taken
    // over, and the new name then replaces it.
    copy->Clone(definition);
    const PMString name = DuplicateName(copy->GetName(), definitions);
    if (name.IsEmpty()) return;
    copy->SetName(name);
    if (dialogs->ShowFieldOptionsDialog(project, definitions, copy.get(), K2Vector<ITBFieldDefinition*>(), 0, 0) ==
        kSuccess)
        RightClickAddCustomField(project, definitions, copy.get());
}

// Asks first, then removes the field. With a view, the column selection is read before the removal
// and set again after it, in that order, because the column numbers change in between.
void TBUIRightClickMenuActions::DeleteCustomField(ITBUIRightMouseMenuContext* context)
{
    ITBProject* project = context->GetProject();
    ITBFieldDefinition* definition = context->GetFieldDefinition();
    if (!project || !definition) return;
    // Held: the removal releases the project's reference while it is still read here.
    TBRefCountedPtr<ITBFieldDefinition> held(definition, kTrue);
    const PMString message = RightClickFieldText("0x53500kTBUIDelCFieldConfirmKey", definition->GetName());
    if (CAlert::ModalAlert(message, PMString("Yes"), PMString("No"), PMString(), 1, CAlert::kQuestionIcon) != 1) return;
    // Without a view there is no column selection to keep, so the removal is all there is to do.
    if (!context->GetViewRef().GetDataBase()) {
        project->RemoveCustomField(definition, kTrue);
        return;
    }
    InterfacePtr<ITBDSVUtils> utils(RightClickFieldUtils(context));
    InterfacePtr<ITBTableController> table(utils ? utils->QueryTableController() : nullptr);
    if (!table) return;
    // The selection is kept by field name: the columns after the removed one move left.
    K2Vector<PMString> selected;
    utils->GetSelectedFieldNames(selected);
    project->RemoveCustomField(definition, kTrue);
    InterfacePtr<ITBDSVFieldViewList> fieldViews(context->GetViewRef(), IID_ITBDSVFIELDVIEWLIST);
    K2Vector<int32> columns;
    // The removed field is no longer found by name and so drops out. With columns A, B, C, D and B
    // and D selected, deleting B moves D from index 3 to 2, and the new selection is just 2.
    for (const PMString& name : selected)
        if (ITBDSVFieldView* fieldView = fieldViews ? fieldViews->GetByName(name) : nullptr) {
            const int32 index = fieldViews->GetVisibleIndex(fieldView);
            // A negative index means that the field has no visible column, so it cannot be
            // selected.
            if (index >= 0) columns.push_back(index);
        }
    table->SetSelectedColumns(columns);
    utils->Draw();
}

void TBUIRightClickMenuActions::RebuildAllCustomFields(ITBUIRightMouseMenuContext* context)
{
    // The definition list is only tested for presence; the project does the work, with the same
    // flags as for the selected fields below.
    if (context->GetFieldDefinitionList() && context->GetProject())
        context->GetProject()->CreateFormattedContentForCustomFields(kFalse, kTrue, kTrue, 257);
}

void TBUIRightClickMenuActions::CopyFieldName(ITBUIRightMouseMenuContext* context)
{
    Utils<ITBUtils> utilities;
    if (ITBFieldDefinition* definition = context->GetFieldDefinition(); definition && utilities)
        utilities->CopyTextToClipboard(definition->GetName());
}

// Gathers the marked fields, adds the clicked one, and has the project make their content again in
// one call.
void TBUIRightClickMenuActions::RebuildSelectedCustomFields(ITBUIRightMouseMenuContext* context)
{
    ITBProject* project = context->GetProject();
    if (!project) return;
    TBRefCountedList<ITBFieldDefinition> fields;
    for (ITBFieldDefinition* marked : context->GetSelectedFieldDefinitions())
        if (marked) fields.Append(marked);
    ITBFieldDefinition* clicked = context->GetFieldDefinition();
    // The clicked field is often one of the marked ones; the search compares pointers and keeps it
    // from being listed, and rebuilt, twice.
    if (clicked && std::find(fields.begin(), fields.end(), clicked) == fields.end()) fields.Append(clicked);
    project->CreateFormattedContentForCustomFields(fields, kFalse, kTrue, kTrue, 257);
}

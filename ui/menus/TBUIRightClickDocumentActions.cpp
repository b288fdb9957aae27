// The panel menu's entries that move content between the panel and the front document.

#include "ITBDSVUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBSelectionSuite.h"
#include "ITBTextUtils.h"
#include "ITBUIRightMouseMenuContext.h"
#include "TBUIActionComponent.h"
#include "TBUIRightClickMenuActions.h"
#include "TBUIUntranslated.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"

namespace {

// Null when the context has no view, so each caller tests the result before going on.
InterfacePtr<ITBDSVUtils> RightClickDocumentUtils(ITBUIRightMouseMenuContext* context)
{
    const UIDRef view = context->GetViewRef();
    return view.GetDataBase() ? InterfacePtr<ITBDSVUtils>(view, IID_ITBDSVUTILS) : InterfacePtr<ITBDSVUtils>();
}

// The update confirmation naming `what`: true for Yes.
bool RightClickConfirmUpdate(const PMString& what)
{
    PMString message("0x53500kTBRightClickUpdateColumnConfirmKey");
    // The text is translated first because the parameter is put into the translated wording. The
    // name goes in through TBUIUntranslated, so that a field name is not itself treated as a key.
    message.Translate();
    StringUtils::ReplaceStringParameters(&message, TBUIUntranslated(what));
    return CAlert::ModalAlert(message, PMString("Yes"), PMString("No"), PMString(), 1, CAlert::kQuestionIcon) == 1;
}

}  // namespace

// Carries content from the front document into the panel's column. The project is only tested for
// presence; the work goes through the view's utilities and names the field by its definition.
void TBUIRightClickMenuActions::UpdateColumnFromDocument(ITBUIRightMouseMenuContext* context)
{
    InterfacePtr<ITBDSVUtils> utils(RightClickDocumentUtils(context));
    ITBFieldDefinition* definition = context->GetFieldDefinition();
    const UIDRef document = TBUIActionComponent::GetFrontDocumentUIDRef();
    if (!utils || !definition || !context->GetProject() || !document.GetDataBase()) return;
    if (RightClickConfirmUpdate(definition->GetName())) utils->UpdateFieldFromDocument(document, definition->GetName());
}

// The opposite direction, with three outcomes: several selected fields are updated together, a
// single tabular cell on its own, and otherwise the clicked field as a whole. Each asks for
// confirmation with the names it is about to update.
void TBUIRightClickMenuActions::UpdateDocumentFromField(ITBUIRightMouseMenuContext* context)
{
    InterfacePtr<ITBDSVUtils> utils(RightClickDocumentUtils(context));
    ITBFieldDefinition* definition = context->GetFieldDefinition();
    const UIDRef document = TBUIActionComponent::GetFrontDocumentUIDRef();
    if (!utils || !definition || !context->GetProject() || !document.GetDataBase()) return;
    K2Vector<PMString> names;
    utils->GetSelectedFieldNames(names);
    // With no or one selected name the clicked definition decides, not the selection.
    if (names.size() < 2) {
        if (context->HasSingleTabularCell()) {
            PMString cell;
            // A tabular cell without an update ID ends the action here; it does not fall through
            // to updating the whole field.
            if (!context->GetTabularCellUpdateID(cell)) return;
            if (RightClickConfirmUpdate(cell)) utils->UpdateDocumentTabularField(document, definition->GetName(), cell);
            return;
        }
        if (RightClickConfirmUpdate(definition->GetName())) utils->UpdateDocumentFromField(document, definition->GetName());
        return;
    }
    PMString joined;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i) joined.Append(PMString(",", PMString::kDontTranslateDuringCall));
        joined.Append(names[i]);
    }
    // The joined text, such as A,B,C, serves the question alone. The update gets the list itself,
    // so a comma inside a field name cannot split it.
    if (RightClickConfirmUpdate(joined)) utils->UpdateGivenFields(document, names);
}

void TBUIRightClickMenuActions::RevealInDocument(ITBUIRightMouseMenuContext* context)
{
    InterfacePtr<ITBDSVUtils> utils(RightClickDocumentUtils(context));
    if (!utils) return;
    const UIDRef document = TBUIActionComponent::GetFrontDocumentUIDRef();
    PMString source, key, name, cell;
    // Tabular information takes precedence, and carries its own source, key, name and cell.
    // Without it the clicked project, record and field must all be present.
    if (context->GetTabularRevealInfo(source, key, name, cell)) {
        utils->Reveal(document, source, key, name, cell, kTrue);
        return;
    }
    ITBProject* project = context->GetProject();
    ITBRecord* record = context->GetRecord();
    ITBField* field = context->GetField();
    if (!project || !record || !field) return;
    // The empty string stands in the cell's place, since this is an ordinary field. The last
    // argument is true only when the field's document state says that its content differs.
    utils->Reveal(document, project->GetProjectName(), record->GetUniqueIdentifier(), field->GetName(), PMString(),
                  field->GetDocState() == ITBField::kDocStateContentDiffers ? kTrue : kFalse);
}

void TBUIRightClickMenuActions::InsertFieldSpecifier(ITBUIRightMouseMenuContext* context)
{
    ITBFieldDefinition* definition = context->GetFieldDefinition();
    Utils<ITBTextUtils> text;
    // The suite is queried only when there is both a definition to insert and a text utility to
    // ask; otherwise the pointer stays null and nothing happens.
    InterfacePtr<ITBSelectionSuite> suite(definition && text ? text->QueryOvtarSelectionSuite() : nullptr);
    if (suite) suite->InsertFieldSpecifier(definition);
}

void TBUIRightClickMenuActions::InsertSelection(ITBUIRightMouseMenuContext* context)
{
    InterfacePtr<ITBDSVUtils> utils(RightClickDocumentUtils(context));
    if (!utils) return;
    PMString message;
    // A failure is shown only if it came with a message; one with an empty message passes
    // silently.
    if (utils->InsertSelection(message) != kTrue && !message.IsEmpty()) CAlert::ErrorAlert(message);
}

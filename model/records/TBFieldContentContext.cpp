/*
 * Turns a command string into text and lays that text over a field for as long as the context
 * exists. The constructors differ in where they find the command: Init takes it from a caller or a
 * frame, InitFromMarkerData from marker data. Both run it through a parser and end in Override,
 * which takes a reference on the field and has it put its own texts into fAside. ApplyNewCommand
 * and Forget depend on that pair of fTargetField and fAside. When a check fails before Override,
 * fTargetField stays nil and both do nothing.
 */
#include "TBFieldContentContext.h"

#include "ITBCommandLanguage.h"
#include "ITBEmbeddedCommandParser.h"
#include "ITBField.h"
#include "ITBPageItemData.h"
#include "ITBPaginationPageItemAttributes.h"
#include "TBCommandTable.h"
#include "TBField.h"
#include "TBProjectRecordHelper.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "TBUntranslatable.h"

#include "layout/IHierarchy.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"
#include "text/ITextAttrString.h"

#include <memory>

namespace {

constexpr int32 kPaginationCommandAttribute = 17;

// Nil for a nil field and for an ITBField that is not a TBField; callers then leave the context
// inert, since only TBField can swap its texts.
TBField* Fields(ITBField* field)
{
    return dynamic_cast<TBField*>(field);
}

// A parser of the field command language, a later subsystem reached through its service; nil
// without the service.
ITBEmbeddedCommandParser* NewContextParser(const PMString& fieldName)
{
    Utils<ITBCommandLanguage> language;
    // The caller owns the parser; both callers hold it in a unique_ptr.
    return language ? language->NewParser(fieldName) : nullptr;
}

}  // namespace

TBFieldContentContext::TBFieldContentContext(ITBField* field, const PMString& content)
{
    // Without a command to run, the rule field data, first cell identifier and linked field all
    // stay empty.
    if (field) Override(field, content, nullptr);
}

TBFieldContentContext::TBFieldContentContext(const TBProjectProductField* reference)
{
    // An empty key must stop here: Init would take an empty command as a request to resolve the
    // field's first cell.
    if (!reference || reference->GetTabularKey().IsEmpty()) return;
    const PMString command = reference->GetTabularKey();
    Init(nullptr, reference->GetProject(), reference->GetProduct(), reference->GetField(), &command);
}

TBFieldContentContext::TBFieldContentContext(ITBPageItemData* pageItem, ITBProject* project, ITBRecord* record,
                                             ITBField* field, const PMString* command)
{
    InterfacePtr<IHierarchy> hierarchy(pageItem, IID_IHIERARCHY);
    Init(hierarchy.get(), project, record, field, command);
}

TBFieldContentContext::TBFieldContentContext(ITextModel* story, int32 position, ITBProject* project,
                                             ITBRecord* record, ITBField* field)
{
    InitFromMarker(story, position, project, record, field);
}

TBFieldContentContext::TBFieldContentContext(ITextModel* story, int32 position, const TBProjectRecordHelper& references)
{
    InitFromMarker(story, position, references.GetProject(), references.GetRecord(), references.GetField());
}

TBFieldContentContext::TBFieldContentContext(const ITBTagBoundsAttrData* startMarker, ITBProject* project,
                                             ITBRecord* record, ITBField* field)
{
    // The field is checked here because InitFromMarkerData uses it unchecked, as InitFromMarker
    // does before its own call.
    if (!startMarker || !record || !field || !Fields(field)) return;
    InterfacePtr<const ITextAttrString> data(startMarker, IID_ITEXTATTRSTRING);
    if (data) InitFromMarkerData(data->Get(), project, record, field);
}

TBFieldContentContext::~TBFieldContentContext()
{
    Forget();
}

PMString TBFieldContentContext::GetCommand() const
{
    return HasCommand() ? Untranslatable(PMString(fRuleFieldData.GetCommand())) : PMString();
}

PMString TBFieldContentContext::Run(ITBProject* project, ITBRecord* record, ITBField* field, const PMString& command)
{
    // A command that fails shows nothing; its error is not the placed field's business. Nor
    // does one without the command language to run it.
    const std::unique_ptr<ITBEmbeddedCommandParser> parser(NewContextParser(field->GetName()));
    PMString result;
    PMString error;
    if (parser) parser->ParseAndExecuteRecordOnlyCommands(project, record, command, result, &error);
    fFirstCellID = parser ? parser->GetRowIdentifier() : PMString();
    const int32 length = result.CharCount();
    // Only one outer pair goes: "{a.jpg}" becomes "a.jpg" and "{{a}}" becomes "{a}". The length
    // test keeps an empty result from being indexed at -1, and removing the last character first
    // keeps its index valid.
    if (length >= 2 && result[0] == u'{' && result[length - 1] == u'}') {
        result.Remove(length - 1, 1);
        result.Remove(0, 1);
    }
    return Untranslatable(result);
}

void TBFieldContentContext::Init(IHierarchy* hierarchy, ITBProject* project, ITBRecord* record, ITBField* field,
                                 const PMString* command)
{
    if (!record || !field || !Fields(field)) return;
    PMString working = command ? *command : PMString();
    // A given command, even an empty one, keeps the frame's label from being read; an empty one
    // goes on to the first cell lookup below.
    if (command) {
        fRuleFieldData.SetCommand(WideString(working));
    } else if (hierarchy) {
        InterfacePtr<IScriptLabel> label(hierarchy, IID_ISCRIPTLABEL);
        // A frame whose label holds no readable rule data ends here, without trying the first
        // cell.
        if (!label || !fRuleFieldData.SetFromString(label->GetTag(PMString("TBRuleFieldDataKey")))) return;
        if (fRuleFieldData.HasCommand()) {
            working = PMString(fRuleFieldData.GetCommand());
        } else if (InterfacePtr<ITBPaginationPageItemAttributes> attributes(hierarchy,
                                                                            IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
                   attributes) {
            PMString paginated = attributes->GetIndexedAttribute(kPaginationCommandAttribute);
            paginated.StripWhiteSpace(PMString::kLeadingAndTrailingWhiteSpace);
            // Pagination text counts as a command only if it contains embedded functions;
            // otherwise working stays empty and the first cell decides.
            if (!paginated.IsEmpty() && TBCommandTable::ContainsEmbeddedFunctions(paginated)) working = paginated;
        }
    }
    TBProjectProductField reference(project, record, field);
    if (working.IsEmpty()) {
        // The lookup fills working, which is then stored so that GetCommand reports the command
        // that actually runs.
        reference.ResolveTabularFieldFirstCell(working);
        fRuleFieldData.SetCommand(WideString(working));
    }
    if (working.IsEmpty()) return;
    // Run comes before Override, so the command is evaluated while the field still has its own
    // texts.
    const PMString result = Run(project, record, field, working);
    fLinkedField = reference;
    // If the command leads to no linked field, the link is left empty, unlike for a marker, where
    // it stays on the placed field.
    if (!fLinkedField.ResolveLinkedTabularField(working)) fLinkedField = TBProjectProductField();
    Override(field, result, nullptr);
}

void TBFieldContentContext::InitFromMarker(ITextModel* story, int32 position, ITBProject* project, ITBRecord* record,
                                           ITBField* field)
{
    if (!story || !record || !field || !Fields(field)) return;
    InitFromMarkerData(Utils<ITBTextMarkers>()->GetAdditionalMarkerData(story, position), project, record, field);
}

void TBFieldContentContext::InitFromMarkerData(const PMString& data, ITBProject* project, ITBRecord* record,
                                               ITBField* field)
{
    if (data.IsEmpty() || !fRuleFieldData.SetFromString(data) || !fRuleFieldData.HasCommand()) return;
    const PMString command(fRuleFieldData.GetCommand());
    // The marker's result is shown as the command gives it, braces included.
    const std::unique_ptr<ITBEmbeddedCommandParser> parser(NewContextParser(field->GetName()));
    PMString result;
    PMString error;
    if (parser) parser->ParseAndExecuteRecordOnlyCommands(project, record, command, result, &error);
    fFirstCellID = parser ? parser->GetRowIdentifier() : PMString();
    result.SetTranslatable(kFalse);
    // The one caller that passes a content as well as a formatted text: both are the marker's
    // result.
    Override(field, result, &result);
    fLinkedField = TBProjectProductField(project, record, field);
    // Resolved on a copy, so a failed lookup leaves fLinkedField naming the placed field itself.
    TBProjectProductField linked(fLinkedField);
    if (linked.ResolveLinkedTabularField(command)) fLinkedField = linked;
}

void TBFieldContentContext::Override(ITBField* field, const PMString& formatted, const PMString* content)
{
    TBField* target = Fields(field);
    if (!target) return;
    // This reference keeps the field alive until Forget has restored its texts; Forget releases
    // it.
    target->AddRef();
    fTargetField = target;
    target->ShowContentTexts(content, formatted, fAside);
}

void TBFieldContentContext::ApplyNewCommand(ITBProject* project, ITBRecord* record, PMString& command)
{
    TBField* target = Fields(fTargetField);
    if (!record || !target) return;
    fRuleFieldData.SetCommand(WideString(command));
    // The field's own texts return first, so the new command does not read the previous result,
    // and the next ShowContentTexts sets the originals aside again rather than that result.
    target->RestoreContentTexts(fAside);
    const PMString result = Run(project, record, target, command);
    target->ShowContentTexts(nullptr, result, fAside);
}

void TBFieldContentContext::Forget()
{
    TBField* target = Fields(fTargetField);
    if (!target) return;
    target->RestoreContentTexts(fAside);
    // Cleared before the release, so a second call, such as the destructor's after an explicit
    // Forget, finds no target and neither restores nor releases twice.
    fTargetField = nullptr;
    target->Release();
}

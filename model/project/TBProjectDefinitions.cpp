// The project's operations on its field definitions: custom fields added and removed, their
// content computed in dependency order, and the configuration files of the definitions and
// the dynamic data.

#include "TBProject.h"

#include "TBError.h"

#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBRecordList.h"
#include "TBEmbeddedCommandParser.h"
#include "TBRefCountedPtr.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"


void TBProject::AddCustomField(ITBFieldDefinition* definition, ITBFieldDefinitionList* list, ITBRecordList* records)
{
    if (!definition || !list) return;
    Utils<ITBClassFactory> factory;
    if (!factory) return;
    list->Append(definition);
    if (!records) return;
    for (int32 i = 0; i < records->Length(); ++i) {
        ITBRecord* record = records->GetAt(i);
        if (!record) continue;
        ITBField* field = factory->NewField();
        field->SetName(definition->GetName());
        field->SetFieldDefinition(definition);
        record->AddField(field);
    }
}

void TBProject::RemoveCustomField(ITBFieldDefinition* definition, int16)
{
    InterfacePtr<ITBFieldDefinitionList> list(this, IID_ITBFIELDDEFINITIONLIST);
    if (!list || !definition) return;
    const int32 index = list->IndexOf(definition);
    if (index < 0) return;
    // The list and the fields each hold the definition; it must outlive both removals.
    TBRefCountedPtr<ITBFieldDefinition> hold(definition, kTrue);
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (records) {
        for (int32 i = 0; i < records->Length(); ++i) {
            ITBRecord* record = records->GetAt(i);
            if (record && index < record->GetNumberOfFields()) record->RemoveFieldByIndex(static_cast<int16>(index));
        }
    }
    list->RemoveByIndex(index);
    list->SetDirty(kTrue, kFalse);
}

void TBProject::CustomFieldsAddedOrRemoved()
{
    InterfacePtr<ITBFieldDefinitionList> list(this, IID_ITBFIELDDEFINITIONLIST);
    if (!list) return;
    TBRefCountedList<ITBFieldDefinition> custom;
    for (int32 i = 0; i < list->Length(); ++i) {
        ITBFieldDefinition* definition = list->GetByIndex(static_cast<uint32>(i));
        if (definition && definition->IsCustomField()) custom.Append(definition);
    }
    CreateFormattedContentForTheseFields(custom);
}

void TBProject::RecreateFormattedContent(int16)
{
    InterfacePtr<ITBFieldDefinitionList> list(this, IID_ITBFIELDDEFINITIONLIST);
    if (!list) return;
    TBRefCountedList<ITBFieldDefinition> all;
    for (int32 i = 0; i < list->Length(); ++i) all.Append(list->GetByIndex(static_cast<uint32>(i)));
    CreateFormattedContentForTheseFields(all);
}

void TBProject::CreateFormattedContentForTheseFields(TBRefCountedList<ITBFieldDefinition>& fields)
{
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (!records) return;
    CreateFormattedContentForTheseFields(fields, records->begin(), records->end());
}

void TBProject::RebuildContentCreationCustomFields(ITBRecord* const* first, ITBRecord* const* last)
{
    InterfacePtr<ITBFieldDefinitionList> list(this, IID_ITBFIELDDEFINITIONLIST);
    if (!list || first == last) return;
    TBRefCountedList<ITBFieldDefinition> contentCreation;
    for (int32 i = 0; i < list->Length(); ++i) {
        ITBFieldDefinition* definition = list->GetByIndex(static_cast<uint32>(i));
        if (definition && definition->IsCustomField() &&
            definition->GetCustomFieldType() == ITBFieldDefinition::kContentCreationCustomField)
            contentCreation.Append(definition);
    }
    if (contentCreation.Length() == 0) return;
    CreateFormattedContentForTheseFields(contentCreation, first, last);
}

void TBProject::CreateFormattedContentForTheseFields(TBRefCountedList<ITBFieldDefinition>& fields,
                                                     ITBRecord* const* first, ITBRecord* const* last)
{
    InterfacePtr<ITBFieldDefinitionList> list(this, IID_ITBFIELDDEFINITIONLIST);
    if (!list) return;
    TBEmbeddedCommandParser dependencies(this, PMString(), 1);
    TBRefCountedList<ITBFieldDefinition> ordered(fields);
    ITBFieldDefinitionList::ErrorList errors;
    list->ReorderFieldsBasedOnDependencies(ordered, &errors, &dependencies);
    // A collecting parser reads every branch and stores no field; the texts run normally,
    // over the whole range at once, so that group commands see every record of it.
    TBEmbeddedCommandParser parser(this, first, last, PMString(), 0);

    for (int32 k = 0; k < ordered.Length(); ++k) {
        ITBFieldDefinition* definition = ordered.GetAt(static_cast<uint32>(k));
        const int32 index = list->IndexOf(definition);
        if (index < 0) continue;
        const ITBFieldDefinitionList::TBCircularDependencyError* cycle =
            definition->IsCustomField() ? ITBFieldDefinitionList::FindCyclicDependencyError(errors, definition)
                                        : nullptr;
        PMString cycleText;
        if (cycle) {
            cycleText = PMString("0x53500kTBCircularDependencyTextKey");
            cycleText.Translate();
            cycleText.Append(cycle->fDescription);
            cycleText.SetTranslatable(kFalse);
        }
        const PMString& program = definition->GetCustomFieldContent();
        if (!cycle && definition->IsCustomField() && !program.IsEmpty()) {
            parser.SetFieldName(definition->GetName());
            parser.ParseAndExecuteProjectWideCommands(program);
            continue;
        }
        for (ITBRecord* const* at = first; at != last; ++at) {
            ITBRecord* record = *at;
            ITBField* field = record ? record->GetFieldByIndex(static_cast<int16>(index)) : nullptr;
            if (!field) continue;
            if (cycle) {
                field->SetCustomFieldContent(cycleText);
                field->SetErroneous(kTrue);
                continue;
            }
            field->CreateFormattedContent(record);
            field->SetErroneous(kFalse);
        }
    }
}

/*
 * Writes a field definition list to an XML file and merges field definitions from a file or from
 * another list into a project's list. Both directions go through a class mapper over an XML
 * parser, and the reading side fills a separate list first, so the target changes once the whole
 * file has been accepted. Every merge pairs fields by name and by whether they are custom, then
 * copies settings with one shared helper that leaves the key flag and position alone. Custom
 * fields without a counterpart are added through the project, and the list-to-list merge can also
 * remove some, then saves. A planning call works out the same differences on copies, without
 * touching the project.
 */
#include "TBXMLFDEF.h"

#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBRecordList.h"
#include "ITBXMLParser.h"
#include "TBRefCountedPtr.h"
#include "TBUntranslatable.h"
#include "TBXMLClassMapper.h"
#include "TBXMLHelpers.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// Field definitions, snapshot and formatted content.
constexpr int32 kMerge3SaveSelection = 261;

PMString ElementName()
{
    return Untranslatable("fielddefinitions");
}

void ShowError(const PMString& text)
{
    // The copy is needed because the text is const. Marking it untranslatable makes the host show
    // it as it stands instead of looking it up as a string key.
    PMString message(text);
    message.SetTranslatable(kFalse);
    CAlert::ErrorAlert(message);
}

// A field and a custom field of the same name are different fields.
bool Matches(const ITBFieldDefinition* target, const ITBFieldDefinition* source)
{
    if (!target || !source) return false;
    // A bool16 is an integer, so both sides are reduced to true or false first: values 1 and 2
    // both mean custom and must compare equal.
    return (target->IsCustomField() != 0) == (source->IsCustomField() != 0);
}

// The source's settings go into the target; which fields are keys and where they stand is
// the project's business, not the file's.
void UpdateTarget(ITBFieldDefinition* target, const ITBFieldDefinition* source, bool keepTargetName)
{
    // These three are read before Clone, which overwrites the target's settings, and the name is
    // held by value so that it outlives that call.
    const int16 position = target->GetLogicalPosition();
    const bool16 key = target->IsKeyField();
    const PMString name = target->GetName();
    target->Clone(source);
    target->SetKeyField(key);
    if (keepTargetName) target->SetName(name);
    target->SetLogicalPosition(position);
}

// Builds the document of `list` in `parser`. A rule violation is shown with its text.
bool BuildDocument(ITBXMLParser* parser, ITBFieldDefinitionList* list)
{
    Utils<ITBClassFactory> factory;
    if (!factory) return false;
    try {
        TBRefCountedPtr<ITBXMLClassMapper> mapper(
            factory->NewXMLClassMapper(parser, ElementName(), ITBXMLClassMapper::eWrite), kTrue);
        list->ReadWriteXML(mapper.get());
        return true;
    } catch (const TBXMLClassMapper::RuleViolationException& violation) {
        // Only a rule violation has a text to show. Any other exception ends in the same false
        // result without an alert.
        ShowError(violation.GetMessage());
    } catch (...) {
    }
    return false;
}

}  // namespace

bool16 TBXMLFDEF::SaveAs(const IDFile& file, ITBFieldDefinitionList* list)
{
    if (!list || file.IsEmpty()) return kFalse;
    InterfacePtr<ITBXMLParser> parser(NewParser());
    if (!parser) return kFalse;
    // Writing the list marks it saved, but this copy is not the project's own configuration:
    // changes that were unsaved before must still be saved there.
    const bool16 wasDirty = list->GetDirty();
    const bool built = BuildDocument(parser.get(), list);
    // Done before the result is checked, so the unsaved state also survives a build that failed
    // halfway.
    if (wasDirty) list->SetDirty(kTrue, kFalse);
    if (!built) return kFalse;
    // The parser writes through the host's file replacer: a document that cannot be written
    // completely replaces nothing, and the file keeps its permissions and links.
    return parser->WriteToFile(file);
}

bool16 TBXMLFDEF::Merge(const IDFile& file, ITBProject* project, ITBFieldDefinitionList* list, int32& count,
                        bool16& alerted)
{
    count = 0;
    alerted = kFalse;
    std::error_code ignored;
    // The error_code overload does not throw: a missing path, a folder or a failed query gives
    // kFalse with alerted still kFalse, so the caller knows that nothing was shown.
    if (!list || !std::filesystem::is_regular_file(file.GetPath(), ignored)) return kFalse;

    InterfacePtr<ITBFieldDefinitionList> fromFile(
        static_cast<ITBFieldDefinitionList*>(CreateObject(kTBRecordListBoss, IID_ITBFIELDDEFINITIONLIST)));
    InterfacePtr<ITBXMLParser> parser(NewParser());
    Utils<ITBClassFactory> factory;
    if (!fromFile || !parser || !factory) return kFalse;

    parser->ResetRoot();
    if (!parser->ParseFile(file)) {
        PMString error;
        parser->GetErrorString(error);
        if (!error.IsEmpty()) {
            ShowError(error);
            alerted = kTrue;
        }
        return kFalse;
    }
    try {
        TBRefCountedPtr<ITBXMLClassMapper> mapper(
            factory->NewXMLClassMapper(parser.get(), ElementName(), ITBXMLClassMapper::eRead), kTrue);
        fromFile->ReadWriteXML(mapper.get());
    } catch (const TBXMLClassMapper::RuleViolationException& violation) {
        ShowError(violation.GetMessage());
        alerted = kTrue;
        return kFalse;
    } catch (...) {
        return kFalse;
    }

    // Driven by the target list, so a field that is only in the file is passed over here. The
    // count covers every matched field, even one whose settings were already equal.
    for (int32 i = 0; i < list->Length(); ++i) {
        ITBFieldDefinition* target = list->GetByIndex(static_cast<uint32>(i));
        if (!target) continue;
        const ITBFieldDefinition* source = fromFile->GetByName(target->GetName());
        if (!Matches(target, source)) continue;
        UpdateTarget(target, source, true);
        ++count;
    }

    // Without a project there is nothing to add custom fields to, and updating the existing ones
    // is the whole merge.
    if (!project) return kTrue;
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    if (!records) return kFalse;
    bool added = false;
    for (int32 i = 0; i < fromFile->Length(); ++i) {
        ITBFieldDefinition* definition = fromFile->GetByIndex(static_cast<uint32>(i));
        // A name already in the list blocks the addition whatever its kind. A custom field in the
        // file that shares its name with a standard field is therefore neither merged above nor
        // added here.
        if (!definition || !definition->IsCustomField() || list->GetByName(definition->GetName())) continue;
        ++count;
        definition->SetKeyField(kFalse);
        project->AddCustomField(definition, list, records.get());
        added = true;
    }
    // Called once after the loop, however many fields were added.
    if (added) project->CustomFieldsAddedOrRemoved();
    return kTrue;
}

// Predicts what Merge3 would do with the same arguments. An empty result means either no
// differences or that a needed object was not available. Changed fields are listed only if they
// differ, while Merge3 counts each match: with ten matches and one difference, this lists one and
// Merge3 counts ten.
TBXMLFDEF::Merge3Changes TBXMLFDEF::PlanMerge3(ITBProject* project, ITBFieldDefinitionList* list, bool16 removeMissing)
{
    Merge3Changes changes;
    InterfacePtr<ITBFieldDefinitionList> projectList(project, IID_ITBFIELDDEFINITIONLIST);
    Utils<ITBClassFactory> factory;
    if (!project || !list || !projectList || !factory) return changes;

    for (int32 i = 0; i < projectList->Length(); ++i) {
        const ITBFieldDefinition* target = projectList->GetByIndex(static_cast<uint32>(i));
        if (!target) continue;
        const ITBFieldDefinition* source = list->GetByName(target->GetName());
        if (!Matches(target, source)) continue;
        // The update made on a copy: what differs after it is what the merge would change.
        TBRefCountedPtr<ITBFieldDefinition> updated(factory->NewFieldDefinition(), kTrue);
        if (!updated) continue;
        // Starting from a copy of the target lets UpdateTarget keep the target's own key flag and
        // position, so a difference in those alone is not reported.
        updated->Clone(target);
        UpdateTarget(updated.get(), source, false);
        if (!updated->Compare(target)) changes.fChanged.push_back(target->GetName());
    }

    std::vector<PMString> kept;
    for (int32 i = 0; i < list->Length(); ++i) {
        const ITBFieldDefinition* definition = list->GetByIndex(static_cast<uint32>(i));
        if (!definition || !definition->IsCustomField()) continue;
        PMString upper(definition->GetName());
        upper.ToUpper();
        // Names are collected in upper case so that "Price" and "PRICE" count as the same field
        // when removals are decided.
        kept.push_back(upper);
        if (!projectList->GetByName(definition->GetName())) changes.fAdded.push_back(definition->GetName());
    }
    for (int32 i = 0; removeMissing && i < projectList->Length(); ++i) {
        const ITBFieldDefinition* definition = projectList->GetByIndex(static_cast<uint32>(i));
        if (!definition || !definition->IsCustomField()) continue;
        PMString upper(definition->GetName());
        upper.ToUpper();
        if (std::find(kept.begin(), kept.end(), upper) == kept.end()) changes.fRemoved.push_back(definition->GetName());
    }
    return changes;
}

bool16 TBXMLFDEF::Merge3(ITBProject* project, ITBFieldDefinitionList* list, int32& count, bool16 removeMissing)
{
    count = 0;
    if (!project || !list) return kFalse;
    InterfacePtr<ITBFieldDefinitionList> projectList(project, IID_ITBFIELDDEFINITIONLIST);
    if (!projectList) return kFalse;

    for (int32 i = 0; i < projectList->Length(); ++i) {
        ITBFieldDefinition* target = projectList->GetByIndex(static_cast<uint32>(i));
        if (!target) continue;
        const ITBFieldDefinition* source = list->GetByName(target->GetName());
        if (!Matches(target, source)) continue;
        // Unlike Merge, the target takes over the source's spelling of the name.
        UpdateTarget(target, source, false);
        ++count;
    }

    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    if (!records) return kFalse;

    bool addedOrRemoved = false;
    std::vector<PMString> kept;
    for (int32 i = 0; i < list->Length(); ++i) {
        ITBFieldDefinition* definition = list->GetByIndex(static_cast<uint32>(i));
        if (!definition || !definition->IsCustomField()) continue;
        PMString upper(definition->GetName());
        upper.ToUpper();
        // Recorded before the check for an existing field, so that both the fields already present
        // and those added below are spared by the removal pass.
        kept.push_back(upper);
        if (projectList->GetByName(definition->GetName())) continue;
        ++count;
        definition->SetKeyField(kFalse);
        project->AddCustomField(definition, projectList.get(), records.get());
        addedOrRemoved = true;
    }

    // Runs backwards because a removal shifts the later entries down: taking out index 3 of 5
    // moves index 4 to 3, which has already been visited. Without removeMissing it starts at -1
    // and does nothing.
    for (int32 i = removeMissing ? projectList->Length() - 1 : -1; i >= 0; --i) {
        ITBFieldDefinition* definition = projectList->GetByIndex(static_cast<uint32>(i));
        if (!definition || !definition->IsCustomField()) continue;
        PMString upper(definition->GetName());
        upper.ToUpper();
        // Only custom names were collected, so a project's custom field goes even if the list has
        // a standard field of that name.
        if (std::find(kept.begin(), kept.end(), upper) != kept.end()) continue;
        // The list drops its reference while the project removes the field.
        TBRefCountedPtr<ITBFieldDefinition> hold(definition, kTrue);
        project->RemoveCustomField(definition, kFalse);
        ++count;
        addedOrRemoved = true;
    }

    // An unchanged list needs no rebuild and no save, and counts as success.
    if (!projectList->GetDirty()) return kTrue;
    // Rebuilt before Save, because the saved selection includes the formatted content.
    project->RecreateFormattedContent(kFalse);
    if (addedOrRemoved) project->AdoptFieldDefinitionsToAllDSVs();
    PMString message;
    return project->Save(kMerge3SaveSelection, message, kFalse) == kSuccess ? kTrue : kFalse;
}

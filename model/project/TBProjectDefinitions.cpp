// The project's operations on its field definitions: custom fields added and removed, their
// content computed in dependency order, and the configuration files of the definitions and
// the dynamic data.

#include "TBProject.h"

#include "base/IPMStream.h"

#include "TBError.h"
#include "TBUntranslatable.h"
#include "base/IDFile.h"
#include "user/CAlert.h"

#include "ITBClassFactory.h"
#include "ITBCommandLanguage.h"
#include "ITBCommands.h"
#include "ITBDSVUtils.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "TBComboCustomField.h"
#include "commands/ICommand.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBRecordList.h"
#include "ITBUtils.h"
#include "ITBEmbeddedCommandParser.h"
#include "ITBLUAExecutionContext.h"
#include "ITBLuaCache.h"
#include "ITBLUARuns.h"
#include "TBField.h"
#include "TBNumberSeparatorMisfits.h"
#include "TBPrefetch.h"
#include "TBRunMessages.h"
#include "TBRecord.h"
#include "TBRefCountedPtr.h"
#include "TBValueStore.h"
#include "TBIdleTaskManager.h"
#include "TBUpdateFormattedContentIdler.h"
#include "session/IApplication.h"
#include "ITBDebugUtils.h"
#include "user/RangeProgressBar.h"
#include "user/SuppressProgressBarDisplay.h"
#include "user/TaskProgressBar.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// The update type of custom fields whose programs run only when the caller asks for them.
constexpr int16 kCustomFieldOnRequest = 2;
// The Lua objects and modules a custom field's chunk is given.
constexpr int32 kLuaFieldCommands = 0x90DC6;

// Runs a Lua custom field's chunk for every record: its result, or its error message with the
// field in error, becomes the field's content. The chunk is kept with the data source's field
// settings, which travel with the data source from whoever made it: each run is confined, so
// that one that never ends or takes all memory leaves its error in its record instead of
// holding the program.
void RunLuaCustomField(const ITBLUARuns* lua, ITBProject* project, const PMString& program, int32 index,
                       K2Vector<TBLUARunValues::Variable>& variables, ITBLUAExecutionContext* context)
{
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    if (!records) return;
    if (!lua) throw TBError(__FILE__, __LINE__);
    // A Lua field reads other records freely, so it is built over every record, whatever the
    // range of the pass.
    for (ITBRecord* record : *records) {
        ITBField* field = record ? record->GetFieldByIndex(static_cast<int16>(index)) : nullptr;
        if (!field) continue;
        PMString result;
        const int16 ran =
            lua->RunCommand(program, variables, project, record, field, context, &result,
                            static_cast<ITBLUARuns::Availability>(kLuaFieldCommands), ITBLUARuns::kWithoutSystemAccess);
        // A failing chunk leaves its message as the field's content, in this record only.
        field->SetErroneous(ran ? kFalse : kTrue);
        field->SetCustomFieldContent(result);
        field->CreateFormattedContent(record);
    }
}

}  // namespace

int32 TBProject::AddCustomField(ITBFieldDefinition* definition, ITBFieldDefinitionList* definitions,
                                ITBRecordList* records)
{
    Utils<ITBClassFactory> factory;
    if (!definition || !definitions || !factory) return 1;
    TBRefCountedPtr<ITBFieldDefinition> added(factory->NewFieldDefinition(), kTrue);
    if (!added.get()) return 1;
    const int32 position = definitions->Length();
    added->Clone(definition);
    added->SetLogicalPosition(static_cast<int16>(position));
    added->SetDirty(kTrue);
    // A custom field's content is computed, never imported: the separators are the ones the
    // command language writes.
    added->SetImportDecimalSeparator(PMString(".", PMString::kDontTranslateDuringCall));
    added->SetImportThousandsSeparator(PMString(",", PMString::kDontTranslateDuringCall));
    definitions->Append(added.get());
    definitions->SetDirty(kTrue, kFalse);
    if (!records) return 0;
    for (ITBRecord* record : *records) {
        if (!record) continue;
        ITBField* field = new TBComboCustomField;
        field->SetFieldDefinition(added.get());
        record->AddField(field);
    }
    // A combined project's source records share its definitions: they take the field too, so
    // that every record keeps one field per definition.
    InterfacePtr<ITBRecordList> own(this, IID_ITBRECORDLIST);
    InterfacePtr<ITBRecordList> sources(this, IID_ITBPRIMARYSOURCERECORDLIST);
    if (records != own.get() || !sources) return 0;
    for (ITBRecord* record : *sources) {
        if (!record) continue;
        ITBField* field = new TBField;
        field->SetFieldDefinition(added.get());
        record->AddField(field);
    }
    return 0;
}

int32 TBProject::AddCustomField(ITBFieldDefinition* definition)
{
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    InterfacePtr<ITBFieldDefinitionList> definitions(this, IID_ITBFIELDDEFINITIONLIST);
    if (!records || !definitions || !definition) return 1;
    if (definitions->GetByName(definition->GetName())) return 1;
    const int32 result = AddCustomField(definition, definitions, records);
    if (result != 0) return result;
    // A save that failed has reloaded the project without the new field: the caller must
    // hear of it.
    return CustomFieldsAddedOrRemoved();
}

int32 TBProject::CopyCustomFields(ITBFieldDefinitionList* from, ITBFieldDefinitionList* to, ITBRecordList* records)
{
    if (!from || !to) return 1;
    for (int32 i = 0; i < from->Length(); ++i) {
        ITBFieldDefinition* definition = from->GetByIndex(static_cast<uint32>(i));
        if (definition && definition->IsCustomField() && !to->GetByName(definition->GetName()))
            AddCustomField(definition, to, records);
    }
    return 1;
}

int32 TBProject::RemoveCustomField(ITBFieldDefinition* definition, int16 notify)
{
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    InterfacePtr<ITBFieldDefinitionList> list(this, IID_ITBFIELDDEFINITIONLIST);
    if (!records || !list || !definition) return 1;
    int32 index = -1;
    for (int32 i = 0; i < list->Length(); ++i)
        if (list->GetByIndex(static_cast<uint32>(i)) == definition) index = i;
    if (index < 0) return 1;
    // The list and the fields each hold the definition; it must outlive both removals.
    TBRefCountedPtr<ITBFieldDefinition> hold(definition, kTrue);
    list->RemoveByIndex(index);
    list->SetDirty(kTrue, kFalse);
    for (int32 i = index; i < list->Length(); ++i) {
        ITBFieldDefinition* after = list->GetByIndex(static_cast<uint32>(i));
        if (after && after->IsCustomField()) after->SetLogicalPosition(static_cast<int16>(after->GetLogicalPosition() - 1));
    }
    for (ITBRecord* record : *records)
        if (record && index < record->GetNumberOfFields()) record->RemoveFieldByIndex(static_cast<int16>(index));
    InterfacePtr<ITBRecordList> sources(this, IID_ITBPRIMARYSOURCERECORDLIST);
    for (int32 i = 0; sources && i < sources->Length(); ++i) {
        ITBRecord* record = sources->GetAt(i);
        if (record && index < record->GetNumberOfFields()) record->RemoveFieldByIndex(static_cast<int16>(index));
    }
    if (notify) return CustomFieldsAddedOrRemoved();
    return 0;
}

int32 TBProject::CustomFieldsAddedOrRemoved()
{
    InterfacePtr<ITBFieldDefinitionList> list(this, IID_ITBFIELDDEFINITIONLIST);
    if (!list) return 1;
    CreateFormattedContentForCustomFields(kFalse, kFalse, kFalse, 0);
    if (GetLoadState() != 3) return 0;
    PMString message;
    const int32 saved = Save(eRecords | eFieldDefinitions | eFormattedContent, message, kFalse);
    if (saved != kSuccess) {
        PMString ignored;
        Load(ignored);
        return saved;
    }
    return AdoptFieldDefinitionsToAllDSVs();
}

int32 TBProject::AdoptFieldDefinitionsToAllDSVs()
{
    InterfacePtr<ITBProjectUtils> utils(this, IID_ITBPROJECTUTILS);
    if (!utils) return 1;
    for (int32 i = 0; i < utils->CountDSVs(); ++i) AdoptFieldDefinitionsInView(utils->GetNthDSV(i), kTrue);
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) return 1;
    manager->ProjectChange(this, ClassID{kTBFieldDefinitionsAdoptedMessage.Get()});
    return 0;
}

void TBProject::AdoptFieldDefinitionsInView(const UIDRef& view, bool16 dirtyFieldViews)
{
    Utils<ITBCommands> commands;
    InterfacePtr<ITBDSVUtils> viewUtils(view, IID_ITBDSVUTILS);
    if (!commands || !viewUtils) return;
    // A view that cannot adopt is left as it is; the others still adopt.
    InterfacePtr<ICommand> adopt(commands->QueryTBDSVAdoptFieldDefinitionsCmd(view));
    if (adopt) commands->ProcessCommand(adopt.get(), kFalse, nullptr);
    if (!dirtyFieldViews) return;
    InterfacePtr<ICommand> dirty(commands->QueryTBDSVDirtyFieldViewListCmd(view, nullptr));
    if (dirty) commands->ProcessCommand(dirty.get(), kFalse, nullptr);
}

int32 TBProject::GetCustomFieldsData(CustomFieldTexts& ordinary, CustomFieldTexts& withDependencies) const
{
    int32 appended = 0;
    InterfacePtr<ITBFieldDefinitionList> list(this, IID_ITBFIELDDEFINITIONLIST);
    if (!list) return 0;
    for (int32 i = 0; i < list->Length(); ++i) {
        ITBFieldDefinition* definition = list->GetByIndex(static_cast<uint32>(i));
        if (!definition || !definition->IsCustomField()) continue;
        const int16 type = definition->GetCustomFieldType();
        if (type != 0 && type != 1) continue;
        (type == 1 ? withDependencies : ordinary).emplace_back(definition->GetName(), definition->GetCustomFieldContent());
        ++appended;
    }
    return appended;
}

namespace {

// Records looked ahead of the one read by the pass over the records themselves: a record takes
// the pass a few nanoseconds once its memory is there, which lies apart from the one before.
constexpr ptrdiff_t kFormattingRecordsAhead = 32;

// Whether a formatting that keeps current cells would leave every record but `stale` as it is,
// which it then holds in their order: so when every field formats from its content alone (no
// program reads other records) and the store most records share is told a column at a time,
// its cells' states read in turn, where the pass asked each record's cells through it. A record
// of another store or with a field object is formatted as before.
bool RecordsWithFormattingNotCurrent(ITBRecord* const* first, ITBRecord* const* last,
                                     const TBRefCountedList<ITBFieldDefinition>& fields, std::vector<ITBRecord*>& stale)
{
    for (int32 k = 0; k < fields.Length(); ++k)
        if (!TBField::FormatsFromContentAlone(fields.GetAt(static_cast<uint32>(k)))) return false;
    const TBRecord* head = first != last ? TBRecord::PlainOf(*first) : nullptr;
    const TBValueStore* store = head ? head->GetStore() : nullptr;
    if (!store || store->CountColumns() != fields.Length()) return false;
    // The pass reads a cell's definition and revision from its column, as told here. A bit a
    // row, 64 to a word: a byte written for each cell kept the column read again after it.
    const uint32 rows = store->CountRows();
    std::vector<uint64> current((rows + 63) / 64, ~uint64{0});
    for (int32 c = 0; c < store->CountColumns(); ++c) {
        const ITBFieldDefinition* definition = store->GetDefinition(c);
        if (!definition || !TBField::FormatsFromContentAlone(definition)) return false;
        store->KeepRowsFormatCurrent(c, definition->GetRevisionNumber(), current);
    }
    for (ITBRecord* const* at = first; at != last; ++at) {
        if (last - at > kFormattingRecordsAhead) TBPrefetch(at[kFormattingRecordsAhead]);
        if (!*at) continue;
        const TBRecord* plain = TBRecord::PlainOf(*at);
        if (plain && plain->GetStore() == store && plain->HoldsOnlyCells() &&
            (current[plain->GetRow() / 64] >> (plain->GetRow() % 64) & 1))
            continue;
        stale.push_back(*at);
    }
    return true;
}

}  // namespace

namespace {

void LogFormattingStamped(const char* text)
{
    Utils<ITBDebugUtils> log;
    if (log && log->IsLogging()) log->SuperLogTimestamp("%s", text);
}

// What a whole rebuild shows around its build: one task on a bar the running host shows
// (while it starts or closes nobody is there to watch it), the build's start and end in the
// log, and the time stamps the records take from their fields.
template <typename Build>
void RebuildWholeProject(ITBRecordList* records, ITBFieldDefinitionList* definitions, Build&& build)
{
    std::optional<SuppressProgressBarDisplay> quiet;
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    if (!application || application->GetApplicationState() != IApplication::kRunning) quiet.emplace(kTrue);
    TaskProgressBar bar(PMString("0x53500kTBUpdatingFieldsStringKey"), 1);
    bar.DoTask(PMString());
    LogFormattingStamped("CreateFormattedContentForCustomFields starts\r\n");
    build();
    LogFormattingStamped("CreateFormattedContentForCustomFields ends\r\n");
    // After the build: before it, a field's number is the one the last build left (none for
    // records just read), so every record would take a stale stamp.
    TBProject::UpdateUserSuppliedTimeStamp(records, definitions);
}

}  // namespace

void TBProject::UpdateUserSuppliedTimeStamp(ITBRecordList* records, ITBFieldDefinitionList* definitions)
{
    if (!records || !definitions) return;
    int32 stampIndex = -1;
    for (int32 i = 0; i < definitions->Length() && stampIndex < 0; ++i) {
        const ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        if (definition && definition->IsRecordTimestamp()) stampIndex = i;
    }
    if (stampIndex < 0) return;
    for (ITBRecord* record : *records) {
        if (!record) continue;
        // Read where the number lies, so that stored cells are not made field objects.
        const double value = TBRecord::ContentAsRealAt(record, stampIndex);
        // A stamp is seconds on an unsigned clock: what lies outside it stays at its ends.
        const double whole = std::trunc(value);
        record->SetTimeStamp(whole <= 0.0 ? 0u
                             : whole >= 4294967295.0 ? std::numeric_limits<uint32>::max()
                                                     : static_cast<uint32>(whole));
    }
}

void TBProject::RecreateFormattedContent(int16 includeOnRequestFields)
{
    InterfacePtr<ITBFieldDefinitionList> list(this, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    fExternalDataSourcesUsed.clear();
    if (!list || !records) return;
    RebuildWholeProject(records.get(), list.get(), [&] {
        TBRefCountedList<ITBFieldDefinition> all;
        for (int32 i = 0; i < list->Length(); ++i) all.Append(list->GetByIndex(static_cast<uint32>(i)));
        CreateFormattedContentForTheseFields(all, records->begin(), records->end(), includeOnRequestFields, kFalse);
    });
}

void TBProject::RecreateFormattedContentKeepingCurrentCells()
{
    // As RecreateFormattedContent(1): every custom field's program still runs over every
    // record, since what it reads may have changed whatever its own record holds.
    InterfacePtr<ITBFieldDefinitionList> list(this, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    fExternalDataSourcesUsed.clear();
    if (!list || !records) return;
    RebuildWholeProject(records.get(), list.get(), [&] {
        TBRefCountedList<ITBFieldDefinition> all;
        for (int32 i = 0; i < list->Length(); ++i) all.Append(list->GetByIndex(static_cast<uint32>(i)));
        std::vector<ITBRecord*> stale;
        ITBRecord* const* first = records->begin();
        ITBRecord* const* last = records->end();
        if (RecordsWithFormattingNotCurrent(first, last, all, stale)) {
            first = stale.data();
            last = stale.data() + stale.size();
        }
        CreateFormattedContentForTheseFields(all, first, last, kTrue, kFalse, kFalse, 0, kFalse, kTrue);
    });
}

void TBProject::CreateFormattedContentForCustomFields(int16 includeOnRequestFields, int16 allCustomFields,
                                                      int16 rebuildPanels, int32 saveAfterwards)
{
    InterfacePtr<ITBFieldDefinitionList> list(this, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    fExternalDataSourcesUsed.clear();
    if (!list || !records) return;
    TBRefCountedList<ITBFieldDefinition> fields;
    list->GetFieldsUsingEmbeddedFunctions(fields);
    // Every program runs again: the tables grouped computations kept are made again with them.
    if (allCustomFields) FreePersistedTabularDataCache();
    CreateFormattedContentForTheseFields(fields, records->begin(), records->end(), includeOnRequestFields,
                                         allCustomFields, rebuildPanels, saveAfterwards, kTrue);
}

void TBProject::CreateFormattedContentForCustomFields(TBRefCountedList<ITBFieldDefinition>& fields,
                                                      int16 includeOnRequestFields, int16 allCustomFields,
                                                      int16 rebuildPanels, int32 saveAfterwards)
{
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (!records || fields.Length() == 0) return;
    CreateFormattedContentForTheseFields(fields, records->begin(), records->end(), includeOnRequestFields,
                                         allCustomFields, rebuildPanels, saveAfterwards, kTrue);
}

void TBProject::GetExternalDataSourcesUsed(K2Vector<PMString>& names) const
{
    names = fExternalDataSourcesUsed;
    // A tabular field drawn from another data source reads it without any program saying so.
    InterfacePtr<ITBFieldDefinitionList> list(this, IID_ITBFIELDDEFINITIONLIST);
    for (int32 i = 0; list && i < list->Length(); ++i) {
        const ITBFieldDefinition* definition = list->GetByIndex(static_cast<uint32>(i));
        if (!definition || definition->GetType() != ITBFieldDefinition::kTabular ||
            definition->GetTabularSourceType() != ITBFieldDefinition::kTabularSourceDataSource)
            continue;
        const PMString& name = definition->GetTabularDataSource();
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
}

bool16 TBProject::ReadWriteExternalDataSourcesUsed(IPMStream* stream)
{
    // The version read is not looked at: there has only been one.
    int32 version = 1;
    stream->XferInt32(version);
    int32 count = static_cast<int32>(fExternalDataSourcesUsed.size());
    stream->XferInt32(count);
    if (stream->IsReading()) {
        K2Vector<PMString> names;
        ReadExternalDataSourceNames(stream, count, names);
        fExternalDataSourcesUsed = names;
        return kTrue;
    }
    for (PMString& name : fExternalDataSourcesUsed) name.ReadWrite(stream);
    return kTrue;
}

bool16 TBProject::ReadExternalDataSourceNames(IPMStream* stream, int32 count, K2Vector<PMString>& names)
{
    for (int32 i = 0; i < count && stream->GetStreamState() == IPMStream::kStreamStateGood; ++i) {
        PMString name;
        name.ReadWrite(stream);
        name.SetTranslatable(kFalse);
        names.push_back(name);
    }
    return count >= 0 && stream->GetStreamState() == IPMStream::kStreamStateGood ? kTrue : kFalse;
}

void TBProject::TheseFieldsHaveBeenUpdated(const K2Vector<PMString>& names, int16 allCustomFields,
                                           int16 rebuildPanels, int32 saveAfterwards, ITBRecord* const* first,
                                           ITBRecord* const* last)
{
    InterfacePtr<ITBFieldDefinitionList> list(this, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (!list || !records) return;
    TBRefCountedList<ITBFieldDefinition> fields;
    for (const PMString& name : list->GetFieldsAffectedByTheseFieldsChanging(names))
        if (ITBFieldDefinition* definition = list->GetByName(name)) fields.Append(definition);
    if (fields.Length() == 0) return;
    if (!first || !last) {
        first = records->begin();
        last = records->end();
    }
    if (allCustomFields) FreePersistedTabularDataCache();
    CreateFormattedContentForTheseFields(fields, first, last, kFalse, allCustomFields, rebuildPanels,
                                         saveAfterwards);
}

void TBProject::TheseFieldOptionsHaveBeenUpdated(const K2Vector<PMString>& names, int16 allCustomFields,
                                                 int16 rebuildPanels, int32 saveAfterwards)
{
    InterfacePtr<ITBFieldDefinitionList> list(this, IID_ITBFIELDDEFINITIONLIST);
    if (!list) return;
    K2Vector<PMString> changed;
    list->RebuildDependenciesForFields(names, &changed);
    // Changed options (an expression, a format) change the fields' own content even when
    // what they read stayed the same, so they and their dependants are rebuilt either way.
    TheseFieldsHaveBeenUpdated(names, allCustomFields, rebuildPanels, saveAfterwards);
}

void TBProject::RebuildContentCreationCustomFields(ITBRecord* const* first, ITBRecord* const* last)
{
    InterfacePtr<ITBFieldDefinitionList> list(this, IID_ITBFIELDDEFINITIONLIST);
    if (!list || first == last) return;
    TBRefCountedList<ITBFieldDefinition> contentCreation;
    for (int32 i = 0; i < list->Length(); ++i) {
        ITBFieldDefinition* definition = list->GetByIndex(static_cast<uint32>(i));
        if (definition && definition->IsCustomField() &&
            definition->GetCustomFieldUpdateType() == ITBFieldDefinition::kCustomFieldUpdateOnContentCreation)
            contentCreation.Append(definition);
    }
    if (contentCreation.Length() == 0) return;
    CreateFormattedContentForTheseFields(contentCreation, first, last);
}

void TBProject::CreateFormattedContentForTheseFields(TBRefCountedList<ITBFieldDefinition>& fields,
                                                     ITBRecord* const* first, ITBRecord* const* last,
                                                     bool16 includeOnRequestFields, bool16 allCustomFields,
                                                     bool16 rebuildPanels, int32 saveAfterwards,
                                                     bool16 dropPlainFieldsAtStartup, bool16 keepCurrentCells)
{
    InterfacePtr<ITBFieldDefinitionList> list(this, IID_ITBFIELDDEFINITIONLIST);
    Utils<ITBCommandLanguage> language;
    if (!list || !language) return;
    // Commands that need the running host cannot run while it starts: rather than a partial
    // build now, the whole build waits for idle time.
    bool doNow = true;
    bool deferred = false;
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    if (application && application->GetApplicationState() == IApplication::kStarting) {
        for (int32 k = fields.Length() - 1; k >= 0; --k) {
            ITBFieldDefinition* definition = fields.GetAt(static_cast<uint32>(k));
            bool16 cannotRunAtStartup = kFalse;
            if (!definition->UsesCustomFieldFunctions(&cannotRunAtStartup)) {
                if (dropPlainFieldsAtStartup) fields.Remove(static_cast<uint32>(k));
            } else if (cannotRunAtStartup && doNow && !deferred) {
                // Without the idle tasks nothing would ever finish the build: it runs now and
                // the commands that cannot run yet leave their fields in error.
                deferred = true;
                auto* idler = new TBUpdateFormattedContentIdler(this);
                if (TBIdleTaskManager::AddIdler(idler))
                    doNow = false;
                else
                    delete idler;
            }
        }
    }
    if (fields.Length() == 0) doNow = false;
    // Module files the user edited since the last pass are read again by this one.
    if (InterfacePtr<ITBLuaCache> modules(this, IID_ITBLUACACHE); modules && doNow) modules->Flush();
    const std::unique_ptr<ITBEmbeddedCommandParser> dependencies(language->NewParser(this, PMString(), 1));
    TBRefCountedList<ITBFieldDefinition> ordered(fields);
    ITBFieldDefinitionList::ErrorList errors;
    list->ReorderFieldsBasedOnDependencies(ordered, &errors, dependencies.get());
    // A collecting parser reads every branch and stores no field; the texts run normally,
    // over the whole range at once, so that group commands see every record of it.
    const std::unique_ptr<ITBEmbeddedCommandParser> parser(language->NewParser(this, first, last, PMString(), 0));
    // One set of variables and one context serve the pass: what one Lua field sets, the next
    // one reads.
    K2Vector<TBLUARunValues::Variable> luaVariables;
    Utils<ITBClassFactory> factory;
    std::unique_ptr<ITBLUAExecutionContext> luaContext(factory ? factory->NewLUAExecutionContext(this, 0) : nullptr);
    Utils<ITBLUARuns> lua;
    TBRecord::FormattingScratch scratch;
    if (keepCurrentCells) scratch.KeepCurrentCells();

    // Fields formatted from their content alone read no other field: a run of them in the order
    // is formatted in one pass over the records (TBRecord::CreateFormattedContentOfRecords),
    // when the next field that may read them comes or at the end.
    std::vector<int32> alone;
    std::vector<int32> tabularIndexes;
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (!records) return;
    const auto formatAlone = [&] {
        if (alone.empty()) return;
        TBRecord::CreateFormattedContentOfRecords(first, last, alone, scratch);
        alone.clear();
    };
    // Every rebuild of fields shows how far it is, whichever way it was asked for. The build is
    // not given up half way (a field left unformatted would show its stale content as current),
    // so the bar offers no cancel: one that nothing reads would take the cancel meant for the
    // next bar that can stop its work.
    std::optional<RangeProgressBar> bar;
    if (doNow) bar.emplace(PMString("0x53500kTBUpdatingFieldsStringKey"), 0, ordered.Length(), kFalse, kFalse);
    for (int32 k = 0; doNow && k < ordered.Length(); ++k) {
        bar->SetPosition(k);
        ITBFieldDefinition* definition = ordered.GetAt(static_cast<uint32>(k));
        const int32 index = list->IndexOf(definition);
        if (index < 0) continue;
        if (TBField::FormatsFromContentAlone(definition)) {
            alone.push_back(index);
            continue;
        }
        formatAlone();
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
        if (!cycle && definition->IsCustomFieldOfType2()) {
            // A tabular custom field's table is made when it is asked for: what it held goes,
            // and the field counts as formatted once the pass is over.
            RemovePersistentTabularData(definition->GetName());
            for (ITBRecord* record : *records)
                if (ITBField* field = record ? record->GetFieldByIndex(static_cast<int16>(index)) : nullptr)
                    field->ForceClearAllContent();
            tabularIndexes.push_back(index);
            continue;
        }
        const PMString& program = definition->GetCustomFieldContent();
        const int16 update = definition->GetCustomFieldUpdateType();
        const bool runProgram = allCustomFields || update == ITBFieldDefinition::kCustomFieldAutoUpdate ||
                                (includeOnRequestFields && update == kCustomFieldOnRequest);
        if (!cycle && definition->IsCustomField() && !program.IsEmpty() && runProgram &&
            definition->GetCustomFieldType() == ITBFieldDefinition::kCustomFieldAdvanced) {
            RunLuaCustomField(lua.get(), this, program, index, luaVariables, luaContext.get());
            continue;
        }
        if (!cycle && definition->IsCustomField() && !program.IsEmpty() && runProgram) {
            RemovePersistentTabularData(definition->GetName());
            parser->SetFieldName(definition->GetName());
            parser->ParseAndExecuteProjectWideCommands(program);
            continue;
        }
        for (ITBRecord* const* at = first; at != last; ++at) {
            ITBRecord* record = *at;
            if (!record) continue;
            if (!cycle) {
                TBRecord::CreateFormattedContentAt(record, index, scratch);
                continue;
            }
            if (ITBField* field = record->GetFieldByIndex(static_cast<int16>(index))) {
                field->SetCustomFieldContent(cycleText);
                field->SetErroneous(kTrue);
            }
        }
    }
    formatAlone();
    bar.reset();
    for (const PMString& name : parser->GetExternalSources())
        if (std::find(fExternalDataSourcesUsed.begin(), fExternalDataSourcesUsed.end(), name) ==
            fExternalDataSourcesUsed.end())
            fExternalDataSourcesUsed.push_back(name);
    TellNumbersThatMisfitTheirSeparators();
    // Tables made from the content as it was are stale now, whether anything was built or not.
    FlushTabularDataCache();
    ExecuteLUAContentBuilderScript();
    for (const int32 index : tabularIndexes)
        for (ITBRecord* record : *records)
            if (ITBField* field = record ? record->GetFieldByIndex(static_cast<int16>(index)) : nullptr)
                field->SetFormattedContentValid();
    if (rebuildPanels) {
        InterfacePtr<ITBProjectUtils> utils(this, IID_ITBPROJECTUTILS);
        if (!utils) return;
        utils->RedrawDSVs(0x38);
    }
    if (saveAfterwards != 0) {
        PMString ignored;
        Save(saveAfterwards, ignored, kFalse);
    }
}

void TBProject::TellNumbersThatMisfitTheirSeparators()
{
    InterfacePtr<ITBFieldDefinitionList> list(this, IID_ITBFIELDDEFINITIONLIST);
    if (!list) return;
    const auto ours = [&list](const ITBFieldDefinition* definition) {
        for (int32 i = 0; i < list->Length(); ++i)
            if (list->GetByIndex(static_cast<uint32>(i)) == definition) return true;
        return false;
    };
    // Each field of each data source is told once a run, however often its numbers are read.
    static std::set<std::u16string> told;
    for (const TBNumberSeparatorMisfits::Misfit& misfit : TBNumberSeparatorMisfits::Take(ours)) {
        std::u16string key = GetProjectName().Units() + u'\n' + misfit.fField.Units() + u'\n' +
                             misfit.fThousands.Units() + u'\n' + misfit.fDecimal.Units();
        if (!told.insert(std::move(key)).second) continue;
        const PMString text = TBNumberSeparatorMisfits::Warning(GetProjectName(), misfit);
        if (!TBRunMessages::Note(text)) CAlert::WarningAlert(text);
    }
}

void TBProject::RemovePersistentTabularData(const PMString& fieldKey)
{
    fPersistedTabularData.RemoveField(fieldKey);
}

void TBProject::ExecuteLUAContentBuilderScript()
{
    IDFile script;
    if (!GetLUAScriptFile(Untranslatable("createformattedcontent"), script)) return;
    Utils<ITBUtils> utils;
    if (!utils) return;
    ITBUtils::Variables variables;
    PMString errorText;
    if (!utils->RunLUACommand(script, variables, this, nullptr, nullptr, &errorText,
                              static_cast<ITBUtils::Availability>(0xFF7FFFFF)))
        CAlert::ErrorAlert(errorText);
}

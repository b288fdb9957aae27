// Gathering the sources of a combined data source into one record list, and joining those
// records into rows along the links.

#include "TBExternalDataManager.h"

#include "ITBClassFactory.h"
#include "ITBDataProvider.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "TBError.h"
#include "TBExternalDataJoinIndex.h"
#include "TBPlaceHolderField.h"
#include "TBProxyRecord.h"
#include "TBRefCountedPtr.h"
#include "base/UnicodeUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "user/RangeProgressBar.h"
#include "user/SubTaskFoldupProgressBar.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// The join moves the bar every so many candidates: every step is an event the host records.
constexpr int32 kProgressStride = 1024;

// Wraps fixed text in a string flagged against translation, for messages that are assembled from
// pieces.
PMString Text(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// Gives null for a missing record or a position outside it, which callers turn into a "not found"
// error. The bounds are checked before the index is narrowed to int16.
ITBField* JoinedFieldAt(ITBRecord* record, int32 index)
{
    if (!record || index < 0 || index >= record->GetNumberOfFields()) return nullptr;
    return record->GetFieldByIndex(static_cast<int16>(index));
}

// A placeholder for each position, made once for the records that lack the field. The
// placeholders take no synchronisation flags, so sharing them cannot carry a flag from one
// record to another.
ITBField* NewPlaceHolder(ITBFieldDefinition* definition)
{
    ITBField* placeholder = new TBPlaceHolderField;
    placeholder->SetFieldDefinition(definition);
    return placeholder;
}

}  // namespace

// ---- Gathering

int32 TBExternalDataManager::LoadExternalData(ITBRecordList* records, ITBFieldDefinitionList* fields,
                                              PMString& errorMessage, RangeProgressBar* bar)
{
    // A data source that takes its records from itself would synchronise and load itself
    // inside its own load until the stack runs out: refused before anything is read.
    InterfacePtr<ITBProject> own(GetBoss() ? static_cast<ITBProject*>(QueryInterface(IID_ITBPROJECT)) : nullptr);
    // A manager on no data source (as the join's tests make one) has no own name to meet.
    const PMString cycle = own ? FindSourceCycle(own->GetProjectName()) : PMString();
    // Two guards: the name search finds a cycle in the stored configurations, and the flag catches
    // a load of this same manager that is re-entered while one is running, even when no cycle was
    // found by name.
    if (!cycle.IsEmpty() || fLoading) {
        errorMessage = Text("The combined data source '");
        if (own) errorMessage.Append(own->GetProjectName());
        errorMessage.Append(Text("' takes its records from itself"));
        if (!cycle.IsEmpty()) {
            errorMessage.Append(Text(": "));
            errorMessage.Append(cycle);
        }
        errorMessage.SetTranslatable(kFalse);
        return kTBExternalDataSourceErr;
    }
    fLoading = true;
    // Clears the flag on each way out of the function: success, cancel, a reported error or an
    // exception that is not caught here.
    struct LoadingFlag {
        bool& fFlag;
        ~LoadingFlag() { fFlag = false; }
    } loading{fLoading};
    int32 number = 0;
    // A copy: a source's synchronisation may run scripts that edit the manager.
    const std::vector<SourcePtr> sources = fDataSources;
    for (const SourcePtr& source : sources) {
        ++number;
        if (bar) {
            bar->SetTaskText(source->GetName());
            bar->SetPosition(number);
            // Cancelling is looked at between sources only. Records of the sources already
            // gathered stay in the list.
            if (bar->WasCancelled(kFalse)) return kCancel;
        }
        // Turns a thrown TBError into the code and text the caller expects, and stops at the first
        // source that fails.
        try {
            _LoadExternalData(source, records, fields);
        } catch (const TBError& failure) {
            errorMessage = failure.GetErrorText();
            return failure.GetErrorCode();
        }
    }
    return kSuccess;
}

// Searches the sources of combined sources for a way back to the start name and returns it as
// text, or an empty string if there is none. If A takes from B and C, and C takes from A, B is
// pushed and popped again and the answer is "A -> C -> A".
PMString TBExternalDataManager::FindSourceCycle(const PMString& start) const
{
    InterfacePtr<ITBProjectManager> projects(QuerySessionPreferences<ITBProjectManager>());
    if (start.IsEmpty() || !projects) return PMString();
    // Depth first over the sources' names; `path` holds the names from this data source down.
    std::vector<PMString> path{start};
    // Names whose configuration has been opened. This ends the search on a cycle that does not
    // pass through the start, such as A to B to C to B, and spares a source shared by several
    // others a second walk.
    std::vector<std::u16string> visited;
    // Names are compared without regard to case, so "Parts" and "parts" count as the same source.
    const auto folded = [](const PMString& name) { return UnicodeUtils::FoldCase(name.Units()); };
    // A std::function, because the lambda calls itself by name.
    std::function<bool(const ITBExternalDataManager&)> reaches = [&](const ITBExternalDataManager& manager) {
        for (int32 i = 0; i < manager.GetExternalDataSourceCount(); ++i) {
            const SourcePtr source = manager.GetNthExternalDataSource(i);
            if (!source) continue;
            const PMString& name = source->GetName();
            path.push_back(name);
            // Compared before the visited check, so that meeting the start name again ends the
            // search. Returning here leaves the path as it is: it now holds the chain to report.
            if (folded(name) == folded(start)) return true;
            if (std::find(visited.begin(), visited.end(), folded(name)) == visited.end()) {
                visited.push_back(folded(name));
                // Only a combined source takes records from others; its configuration says which.
                InterfacePtr<ITBProject> configuration(projects->QueryProjectConfigurationByName(name));
                InterfacePtr<ITBExternalDataManager> inner(configuration, IID_ITBEXTERNALDATAMANAGER);
                if (inner && inner->HasExternalDataSources() && reaches(*inner)) return true;
            }
            // This name did not lead back to the start, so it must not appear in the chain.
            path.pop_back();
        }
        return false;
    };
    if (!reaches(*this)) return PMString();
    PMString chain;
    for (size_t i = 0; i < path.size(); ++i) {
        if (i > 0) chain.Append(Text(" -> "));
        chain.Append(path[i]);
    }
    chain.SetTranslatable(kFalse);
    return chain;
}

void TBExternalDataManager::_ThrowVerboseErrorForDataSource(const SourcePtr& source, int32 code,
                                                            const PMString& text) const
{
    PMString message = Text("Data source '~1' failed to sychronize:\n\n");
    // The marker is part of the literal above, so the search finds it. Removing it and inserting
    // at the same position puts the source's name between the quotes: 'Parts' for a source named
    // Parts.
    const int32 at = static_cast<int32>(message.Units().find(u"~1"));
    message.Remove(at, 2);
    message.Insert(source->GetName(), at);
    message.Append(text);
    throw TBError(code, message, kTrue);
}

// Appends one source's fields and records to the shared lists. It keeps one rule on which the
// whole join rests: each record has a field at each position of the field list, in the same order,
// with placeholders where the record's own source has no such field.
void TBExternalDataManager::_LoadExternalData(const SourcePtr& source, ITBRecordList* records,
                                              ITBFieldDefinitionList* fields)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) throw TBError(__FILE__, __LINE__);
    // A member deleted from the workspace has no file to read at all: said as such, not as
    // a file in a format that cannot be read.
    if (!manager->ProjectExists(source->GetName()))
        _ThrowVerboseErrorForDataSource(source, kTBDataSourceNotFoundErr,
                                        TBError(kTBDataSourceNotFoundErr, source->GetName()).GetErrorText());
    UIDRef ref;
    PMString message;
    const ErrorCode opened = manager->GetProject(source->GetName(), ref, message);
    // The project's own code and message are passed on, with the source's name put in front.
    if (opened != kSuccess) _ThrowVerboseErrorForDataSource(source, opened, message);

    InterfacePtr<ITBProject> project(ref, IID_ITBPROJECT);
    InterfacePtr<ITBDataProvider> provider(ref, IID_ITBDATAPROVIDER);
    InterfacePtr<ITBFieldDefinitionList> definitions(ref, IID_ITBFIELDDEFINITIONLIST);
    if (!project || !provider || !definitions) throw TBError(__FILE__, __LINE__);

    // Runs before the fields and records are copied, so that the copies show the synchronised
    // state.
    if (source->GetSynchronizeAutomatically()) {
        for (ITBFieldDefinition* definition : *definitions) {
            if (definition->IsKeyField() && definition->IsCustomField())
                _ThrowVerboseErrorForDataSource(source, 1,
                                                Text("Cannot synchronize a data source with a custom key field"));
        }
        // The provider is switched to non-interactive for the nested synchronisation and gets its
        // former setting back before the result is examined, because the error branch leaves by
        // throwing.
        const bool16 interactive = provider->GetInteractive();
        provider->SetInteractive(kFalse);
        int16 fieldsChanged = 0;
        uint32 unchanged = 0, added = 0, updated = 0, deleted = 0;
        PMString error;
        const int32 synchronised = project->DoSynchronize(fieldsChanged, unchanged, added, updated, deleted, error,
                                                          ITBProject::eSilent, kTrue);
        provider->SetInteractive(interactive);
        if (synchronised != kSuccess) {
            // The provider's last error serves as the text when the synchronisation gave none.
            if (error.IsEmpty()) error = provider->GetLastErrorText();
            // A cancel keeps its own code so that callers can tell it from a failure; other
            // failures are reported as 1.
            _ThrowVerboseErrorForDataSource(source, synchronised == kCancel ? kCancel : 1, error);
        }
        PMString purgeError;
        const int32 purged = project->PurgeDeleted(purgeError);
        if (purged != kSuccess) _ThrowVerboseErrorForDataSource(source, purged, purgeError);
    }
    // The name is reserved for the field that tells which source a record came from. The test
    // stands after the synchronisation because that step can report changed fields.
    if (definitions->GetIndexByName(fDataSourceFieldName) >= 0)
        _ThrowVerboseErrorForDataSource(source, 1, Text("Cannot contain a field named ") + fDataSourceFieldName);

    InterfacePtr<ITBRecordList> sourceRecords(ref, IID_ITBRECORDLIST);
    if (!sourceRecords) throw TBError(__FILE__, __LINE__);
    Utils<ITBClassFactory> factory;
    if (!factory) throw TBError(__FILE__, __LINE__);

    // Only needed when the list has no such field yet, normally for the first source. Records
    // already present get the field as well, to keep their positions in step with the definitions.
    if (fields->GetIndexByName(fDataSourceFieldName) < 0) {
        TBRefCountedPtr<ITBFieldDefinition> definition(factory->NewFieldDefinition(), kTrue);
        definition->SetName(fDataSourceFieldName);
        for (ITBRecord* record : *records) record->AddNewField()->SetFieldDefinition(definition.get());
        // The length before appending is the index the definition is about to get.
        definition->SetLogicalPosition(static_cast<int16>(fields->Length()));
        definition->SetIsCreated(kTrue);
        fields->Append(definition.get());
    }

    // M counts the fields present before this source and T those after it. The source field is
    // already included. Starting from an empty list, a first source with 3 fields gives M = 1 and
    // T = 4; a second with 2 fields gives M = 4 and T = 6.
    const int32 M = fields->Length();
    const int32 T = M + definitions->Length();
    bool reserved = false;
    for (ITBFieldDefinition* original : *definitions) {
        TBRefCountedPtr<ITBFieldDefinition> definition(factory->NewFieldDefinition(), kTrue);
        // The clone takes the prefixed name and the new position, so the source's own definition
        // is left alone.
        definition->Clone(original);
        definition->SetName(source->GetFieldPrefix() + original->GetName());
        definition->SetLogicalPosition(static_cast<int16>(fields->Length()));
        definition->SetIsCreated(kTrue);
        definition->SetIsCustomField(kFalse);
        fields->Append(definition.get());
        // One placeholder for each new definition is shared by all records of the earlier sources,
        // instead of one for each record.
        TBRefCountedPtr<ITBField> placeholder(NewPlaceHolder(definition.get()), kTrue);
        for (ITBRecord* record : *records) {
            // Room for the final width is reserved once for each record, during the first
            // definition's pass.
            if (!reserved) record->ReserveFields(T);
            record->AddField(placeholder.get());
        }
        reserved = true;
    }

    // K lies below M because the source field was in the list before M was taken. That is why the
    // loop below tests for K first.
    const int32 K = fields->GetIndexByName(fDataSourceFieldName);
    TBRefCountedList<ITBField> placeholders;
    // Made for each position below M, K included, so that an index in this list equals the field
    // position.
    for (int32 p = 0; p < M; ++p) placeholders.Append(NewPlaceHolder(fields->GetByIndex(static_cast<uint32>(p))));

    // An upper bound, since deleted records are skipped below.
    records->Reserve(records->Length() + sourceRecords->Length());
    for (ITBRecord* original : *sourceRecords) {
        // Deleted records can still be present here, because the purge above runs only for sources
        // that synchronise automatically.
        if (original->GetSynchroniseStatus() == ITBRecord::kDeleted) continue;
        TBRefCountedPtr<ITBRecord> record(factory->NewRecord(), kTrue);
        record->ReserveFields(T);
        records->Append(record.get());
        for (int32 p = 0; p < T; ++p) {
            ITBFieldDefinition* definition = fields->GetByIndex(static_cast<uint32>(p));
            if (p == K) {
                ITBField* field = factory->NewField();
                field->SetFieldDefinition(definition);
                field->SetContent(source->GetName(), ITBField::kContentSourceDefault, nullptr);
                record->AddField(field);
            } else if (p < M) {
                record->AddField(placeholders.GetAt(static_cast<uint32>(p)));
            } else {
                // The source's own fields begin at M: with M = 4, position 5 takes the original's
                // field 1. A record with fewer fields than its definitions stops the load.
                ITBField* own = JoinedFieldAt(original, p - M);
                if (!own) _ThrowFieldNotFound(definition->GetName());
                // Duplicated because the next line gives it the prefixed definition, which must
                // not reach the source's own record.
                ITBField* copy = own->Duplicate();
                copy->SetFieldDefinition(definition);
                record->AddField(copy);
            }
        }
    }
}

// ---- Joining

void TBExternalDataManager::_ThrowFieldNotFound(const PMString& name)
{
    throw TBError(1, name + Text(" not found"));
}

// Notes for each source the half-open range of its positions: names A, A, B give A [0, 2) and B
// [2, 3). Records of one source must stand together, as LoadExternalData appends them; the range
// of a name that came back later would cover its last run only.
void TBExternalDataManager::_BuildDataSourceRecordMap(ITBRecordList* records)
{
    // Cleared before the early return, so an empty list does not leave the ranges of an earlier
    // join behind.
    fDataSourceRecordMap.clear();
    if (!records || records->Length() == 0) return;
    // Looked up in the first record only, which relies on all records having the same field order.
    const int32 K = records->GetAt(0)->GetFieldIndexByName(fDataSourceFieldName);
    if (K < 0) _ThrowFieldNotFound(fDataSourceFieldName);
    std::u16string current;
    const int32 count = records->Length();
    for (int32 position = 0; position < count; ++position) {
        ITBField* field = JoinedFieldAt(records->GetAt(position), K);
        if (!field) _ThrowFieldNotFound(fDataSourceFieldName);
        const std::u16string& name = field->GetContent().Units();
        if (name == current) continue;
        fDataSourceRecordMap[name].first = position;
        // The start of a new run is the end of the one before it; the last run is closed after the
        // loop.
        if (!current.empty()) fDataSourceRecordMap[current].second = position;
        current = name;
    }
    if (!current.empty()) fDataSourceRecordMap[current].second = count;
}

void TBExternalDataManager::_BuildDataSourceFieldMap(ITBFieldDefinitionList* fields)
{
    fDataSourceFieldMap.clear();
    // Entry i is the source of the field at position i, or null when no prefix fits. The join
    // compares these entries for each field instead of matching prefixes again.
    for (ITBFieldDefinition* definition : *fields)
        fDataSourceFieldMap.push_back(FindDataSourceByFieldName(definition->GetName()));
}

TBExternalDataManager::Range TBExternalDataManager::RangeOf(const PMString& sourceName) const
{
    // Records without a source name belong to no source.
    if (sourceName.IsEmpty()) return {0, 0};
    const auto found = fDataSourceRecordMap.find(sourceName.Units());
    return found == fDataSourceRecordMap.end() ? Range{0, 0} : found->second;
}

int32 TBExternalDataManager::GetProgressBarSteps(ITBRecordList*)
{
    // Adds up the candidates of the root links, not the rows that will result. The ranges must
    // have been built first, or the sum is zero or belongs to an earlier join.
    int32 steps = 0;
    for (const LinkPtr& link : fLinks) {
        if (link->GetParentLinkID() != ITBExternalDataLink::kRootParentID) continue;
        const Range range = RangeOf(link->GetDataSourceName());
        steps += range.second - range.first;
    }
    return steps;
}

std::vector<PMString> TBExternalDataManager::SourcesAttachedBelow(const ITBExternalDataLink& link) const
{
    // Begins with the link's own source. With Lines attached to Orders and Parts to Lines, the
    // link for Orders gives Orders, Lines, Parts. A source attached by two links is named twice.
    std::vector<PMString> names{link.GetDataSourceName()};
    std::vector<int32> parents{link.GetLinkID()};
    // Breadth first over the forest; a link seen twice (a cycle of IDs) is not followed again.
    std::vector<const ITBExternalDataLink*> seen{&link};
    // Goes by index because the vector grows inside the loop, which would invalidate iterators.
    for (size_t next = 0; next < parents.size(); ++next) {
        for (const LinkPtr& child : fLinks) {
            if (child->GetParentLinkID() != parents[next]) continue;
            if (std::find(seen.begin(), seen.end(), child.get()) != seen.end()) continue;
            seen.push_back(child.get());
            names.push_back(child->GetDataSourceName());
            parents.push_back(child->GetLinkID());
        }
    }
    return names;
}

const TBExternalDataJoinIndex* TBExternalDataManager::IndexFor(const ITBExternalDataLink& link,
                                                               ITBRecordList* records)
{
    const auto found = fJoinIndexes.find(&link);
    // A null entry is an answer too: it records that no index could be built, so the attempt is
    // not repeated for each row.
    if (found != fJoinIndexes.end()) return found->second.get();
    const Range range = RangeOf(link.GetDataSourceName());
    auto index = TBExternalDataJoinIndex::Build(link, records, range.first, range.second, fDataSourceFieldMap,
                                                SourcesAttachedBelow(link));
    // The map owns the index, and the returned pointer stays valid while nested links add entries
    // of their own, since only the unique_ptr can move. The key is the link's address, so the map
    // is emptied before and after each join.
    return (fJoinIndexes[&link] = std::move(index)).get();
}

ITBRecordList* TBExternalDataManager::QueryLinkedRecordList(ITBRecordList* records, ITBFieldDefinitionList* fields,
                                                            int32& errorCode, PMString& errorMessage)
{
    ITBRecordList* result = nullptr;
    // Order matters from here: field positions, record ranges and the field map must be ready
    // before the bar's length, the root loop and the indexes use them. The error code and message
    // are written only on failure.
    fJoinIndexes.clear();
    try {
        PrepareForEvaluation(fields);
        _BuildDataSourceRecordMap(records);
        _BuildDataSourceFieldMap(fields);
        if (!HasRootExternalDataLink()) throw TBError(1, Text("root does not exist"));
        SubTaskFoldupProgressBar bar(Text("Creating Relationships"), 0, GetProgressBarSteps(records));
        result = static_cast<ITBRecordList*>(CreateObject(kTBRecordListBoss, IID_ITBRECORDLIST));
        if (!result) throw TBError(__FILE__, __LINE__);
        int32 candidates = 0;
        // A copy: the links are walked while scripts could not change them, but a copy costs nothing.
        const std::vector<LinkPtr> links = fLinks;
        for (const LinkPtr& link : links) {
            if (link->GetParentLinkID() != ITBExternalDataLink::kRootParentID) continue;
            const Range range = RangeOf(link->GetDataSourceName());
            // The candidate count runs on across all root links, so the bar moves at 0, 1024, 2048
            // and so on, while cancelling is checked for each candidate.
            for (int32 position = range.first; position < range.second; ++position, ++candidates) {
                if (candidates % kProgressStride == 0) bar.SetPosition(candidates);
                if (bar.WasCancelled(kFalse)) throw TBError(kCancel);
                ITBRecord* record = records->GetAt(position);
                // A root record has no parent row, so its condition can depend on the record
                // alone.
                if (!link->EvaluateCondition(record, nullptr)) continue;
                TBRefCountedPtr<ITBRecord> row(new TBProxyRecord, kTrue);
                row->ReserveFields(record->GetNumberOfFields());
                // The row is listed before its children are joined, so extra rows made for them
                // follow it.
                result->Append(row.get());
                for (ITBField* field : *record) {
                    // Placeholders and combo custom fields are added without a backing record;
                    // other fields keep the gathered record they come from.
                    const bool own = field->IsPlaceHolder() || field->IsComboCustomField();
                    row->AddProxyField(own ? nullptr : record, field);
                }
                // Child links read the row's fields in their conditions, so it has to be filled by
                // now.
                _ProcessLinkRecords(records, link->GetLinkID(), row.get(), result);
            }
        }
        fJoinIndexes.clear();
        return result;
    } catch (const TBError& failure) {
        fJoinIndexes.clear();
        errorCode = failure.GetErrorCode();
        errorMessage = failure.GetErrorText();
        // Drops the partly built list; the caller gets either all rows or null with an error.
        if (result) result->Release();
        return nullptr;
    }
}

// Attaches the matches of each link under the given parent and recurses for each match. An
// unmatched link leaves the row as it is.
void TBExternalDataManager::_ProcessLinkRecords(ITBRecordList* records, int32 parentLinkID, ITBRecord* row,
                                                ITBRecordList* result)
{
    const int32 N = row->GetNumberOfFields();
    for (const LinkPtr& link : fLinks) {
        if (link->GetParentLinkID() != parentLinkID) continue;
        const PMString& sourceName = link->GetDataSourceName();
        // With type 0 the first match fills the row itself and later ones make extra rows; with
        // another type each match makes an extra row. Three matches thus leave 3 rows for type 0
        // and 4 otherwise, before deeper links add theirs.
        bool join = link->GetJoinType() == 0;
        const TBExternalDataJoinIndex* index = IndexFor(*link, records);
        // Null means there is no index or it has no answer for this row, and then the whole range
        // of the source is tried. An empty list is different: nothing matches.
        const std::vector<int32>* candidates = index ? index->Candidates(row) : nullptr;
        // When the index vouches for its candidates, the condition is not evaluated again for
        // them.
        const bool matched = candidates && index->CandidatesMatch();
        const auto visit = [&](int32 position) {
            ITBRecord* candidate = records->GetAt(position);
            if (!matched && !link->EvaluateCondition(candidate, row)) return;
            if (join) {
                _JoinRecord(sourceName, row, candidate);
                // The links below are joined to the same row first; only then do further matches
                // of this link get rows of their own.
                _ProcessLinkRecords(records, link->GetLinkID(), row, result);
                join = false;
                return;
            }
            TBRefCountedPtr<ITBRecord> extra(new TBProxyRecord, kTrue);
            result->Append(extra.get());
            extra->ReserveFields(N);
            for (int32 i = 0; i < N; ++i) {
                ITBField* field = row->GetFieldByIndex(static_cast<int16>(i));
                ITBField* theirs = JoinedFieldAt(candidate, i);
                if (!theirs) _ThrowFieldNotFound(field->GetName());
                // The candidate supplies its own source's fields and the source name; the rest is
                // carried over from the row. An extra row therefore bears the name of the attached
                // source, while a row filled in place keeps its former one.
                const bool fromCandidate = field->GetName() == fDataSourceFieldName ||
                                           (static_cast<size_t>(i) < fDataSourceFieldMap.size() &&
                                            fDataSourceFieldMap[i] && fDataSourceFieldMap[i]->GetName() == sourceName);
                ITBField* chosen = fromCandidate ? theirs : field;
                // Carried fields refer to the record behind the row and not to the row itself.
                ITBRecord* owner = fromCandidate ? candidate : row->GetBackingRecord(i);
                const ITBFieldDefinition* definition = field->GetFieldDefinition();
                if (definition && definition->IsCustomField()) {
                    // Duplicated so that the extra row has a custom field of its own, with no
                    // backing record, and does not share one with the candidate.
                    ITBField* copy = theirs->Duplicate();
                    extra->AddProxyField(nullptr, copy);
                } else if (chosen->IsPlaceHolder()) {
                    extra->AddProxyField(nullptr, chosen);
                } else {
                    extra->AddProxyField(owner, chosen);
                }
            }
            // Called once all fields are in place, with the extra row as the parent for the links
            // below.
            _ProcessLinkRecords(records, link->GetLinkID(), extra.get(), result);
        };
        if (candidates) {
            for (int32 position : *candidates) visit(position);
        } else {
            const Range range = RangeOf(sourceName);
            for (int32 position = range.first; position < range.second; ++position) visit(position);
        }
    }
}

void TBExternalDataManager::_JoinRecord(const PMString& sourceName, ITBRecord* row, ITBRecord* record)
{
    const int32 N = row->GetNumberOfFields();
    // Only fields of the joined source are replaced, so values attached by other links stay. The
    // second bound protects the map when a row has more fields than it has entries.
    for (int32 i = 0; i < N && static_cast<size_t>(i) < fDataSourceFieldMap.size(); ++i) {
        if (!fDataSourceFieldMap[i] || !(fDataSourceFieldMap[i]->GetName() == sourceName)) continue;
        ITBField* field = row->GetFieldByIndex(static_cast<int16>(i));
        // The source name stays as it was, even if the source's prefix happens to fit this field's
        // name.
        if (field->GetName() == fDataSourceFieldName) continue;
        ITBField* theirs = JoinedFieldAt(record, i);
        if (!theirs) _ThrowFieldNotFound(field->GetName());
        // The joined record is passed along as the field's new backing record, which extra rows
        // later ask for through GetBackingRecord.
        row->ReplaceProxyField(field, theirs, record);
    }
}

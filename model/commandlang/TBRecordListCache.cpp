/*
 * Builds sorted and grouped lists of records and keeps each under the pair of texts that asked for
 * it, the group configuration and the sort field. The public look-ups all go through Find, which
 * returns the stored entry for that pair or has CreateGroupedRecordList parse the texts, collect
 * the records, sort them and cut them into groups. An entry holds its own reference on the list,
 * because its groups are pointer ranges rather than records. Field texts read during the sorting
 * can travel with a new entry, and the first caller that asks for them takes them away.
 */
#include "TBRecordListCache.h"

#include "TBCommandTable.h"
#include "TBEmbeddedCommandParser.h"
#include "TBGroupTexts.h"

#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "TBError.h"
#include "TBID.h"
#include "TBRecordNumbers.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>
#include <limits>

TBRecordListCacheObject::TBRecordListCacheObject(const PMString& groupConfig, const PMString& sortField,
                                                 ITBRecordList* records, const GroupList& groups,
                                                 std::unique_ptr<TBGroupTexts> texts)
    : fGroupConfig(groupConfig), fSortField(sortField), fRecords(records), fGroups(groups), fTexts(std::move(texts))
{
    if (fRecords) fRecords->AddRef();
}

// A copy shares the record list under a reference of its own. The texts, which have a single
// owner, stay with the source, and the map from record to group is built anew when the copy first
// needs it.
TBRecordListCacheObject::TBRecordListCacheObject(const TBRecordListCacheObject& other)
    : TBRecordListCacheObject(other.fGroupConfig, other.fSortField, other.fRecords, other.fGroups)
{
}

TBRecordListCacheObject::~TBRecordListCacheObject()
{
    if (fRecords) fRecords->Release();
}

// The reference added here belongs to the caller, who has to release it. Null comes back when the
// entry has no list.
ITBRecordList* TBRecordListCacheObject::QueryRecordList() const
{
    if (fRecords) fRecords->AddRef();
    return fRecords;
}

// Moves the texts out, so a second call on the same entry returns null.
std::unique_ptr<TBGroupTexts> TBRecordListCacheObject::TakeTexts()
{
    return std::move(fTexts);
}

// The first call walks all groups and maps each record to the number of its group; later calls are
// a single look-up. emplace keeps the first mapping, so a record found in groups 0 and 2 is
// reported in group 0. The result points into fGroups and is valid only as long as the entry
// lives.
const TBRecordListGroup* TBRecordListCacheObject::FindGroupOf(const ITBRecord* record) const
{
    if (!fGroupOfRecordMade) {
        for (size_t i = 0; i < fGroups.size(); ++i)
            for (ITBRecord* const* at = fGroups[i].fBegin; at != fGroups[i].fEnd; ++at) fGroupOfRecord.emplace(*at, i);
        fGroupOfRecordMade = true;
    }
    const auto found = fGroupOfRecord.find(record);
    return found == fGroupOfRecord.end() ? nullptr : &fGroups[found->second];
}

// Splits at single colons and reads a double colon as a literal one: "a::b:c" gives "a:b" for
// index 0, "c" for index 1 and false for index 2. An empty text has no items, but "a:" has two,
// the second one empty. On false, item keeps its former value.
bool TBRecordListCache::GetEscapedItem(const PMString& text, int32 index, PMString& item)
{
    const std::u16string& units = text.Units();
    if (units.empty() || index < 0) return false;
    std::u16string current;
    int32 found = 0;
    // The loop runs one step past the last character, so that the end of the text closes the last
    // item just as a colon would.
    for (size_t at = 0; at <= units.size(); ++at) {
        const bool end = at == units.size();
        if (!end && units[at] == u':' && at + 1 < units.size() && units[at + 1] == u':') {
            current.push_back(u':');
            // Skips the second colon of the pair, which would otherwise be taken for a separator.
            ++at;
            continue;
        }
        if (!end && units[at] != u':') {
            current.push_back(units[at]);
            continue;
        }
        if (found == index) {
            item = PMString(current);
            return true;
        }
        ++found;
        current.clear();
    }
    return false;
}

// Strips the direction mark from item in place: "<Price" becomes "Price" and gives false, while
// ">Price" and "Price" both give true. Only one mark is removed.
bool TBRecordListCache::IsAscendingSortOrGroupField(PMString& item)
{
    if (item.IsEmpty()) return true;
    if (item[0] == u'>') {
        item.Remove(0);
        return true;
    }
    if (item[0] == u'<') {
        item.Remove(0);
        return false;
    }
    return true;
}

namespace {

// Makes one criterion per item, in the order of the text, so "Brand:<Price" yields Brand
// ascending, then Price descending. Without definitions the result is empty; a name they don't
// know throws.
template <class Criterion, class Make>
K2Vector<Criterion> ParseCriteria(const PMString& text, ITBFieldDefinitionList* definitions, Make make)
{
    K2Vector<Criterion> criteria;
    if (!definitions) return criteria;
    PMString item;
    for (int32 index = 0; TBRecordListCache::GetEscapedItem(text, index, item); ++index) {
        // Has to come before the look-up, since it takes the direction mark off the name.
        const bool ascending = TBRecordListCache::IsAscendingSortOrGroupField(item);
        if (!definitions->GetByName(item)) throw TBError(kTBFieldNotFoundErr, item);
        criteria.push_back(make(item, ascending));
    }
    return criteria;
}

// The returned pointer is kept alive by hold alone, so hold must outlive every use of it.
ITBFieldDefinitionList* DefinitionsOf(ITBProject* project, InterfacePtr<ITBFieldDefinitionList>& hold)
{
    if (!project) return nullptr;
    hold = InterfacePtr<ITBFieldDefinitionList>(project, IID_ITBFIELDDEFINITIONLIST);
    return hold.get();
}

}  // namespace

TBRecordListCache::GroupCriteriaList TBRecordListCache::GetGroupCriteria(const PMString& text,
                                                                         ITBFieldDefinitionList* definitions) const
{
    return ParseCriteria<ITBDSVGroupOptions::GroupCriteria>(text, definitions, [](const PMString& name, bool up) {
        ITBDSVGroupOptions::GroupCriteria criterion;
        criterion.fField = name;
        criterion.fDisplay = name;
        criterion.fSort = name;
        criterion.fAscending = up ? kTrue : kFalse;
        return criterion;
    });
}

TBRecordListCache::SortCriteriaList TBRecordListCache::GetSortCriteria(const PMString& text,
                                                                       ITBFieldDefinitionList* definitions) const
{
    return ParseCriteria<ITBDSVSortOptions::SortCriteria>(text, definitions, [](const PMString& name, bool up) {
        ITBDSVSortOptions::SortCriteria criterion;
        criterion.fName = name;
        criterion.fAscending = up ? kTrue : kFalse;
        return criterion;
    });
}

TBRecordListCache::GroupCriteriaList TBRecordListCache::GetGroupCriteria(const PMString& text) const
{
    InterfacePtr<ITBFieldDefinitionList> hold;
    return GetGroupCriteria(text, DefinitionsOf(fParser.GetProject(), hold));
}

TBRecordListCache::SortCriteriaList TBRecordListCache::GetSortCriteria(const PMString& text) const
{
    InterfacePtr<ITBFieldDefinitionList> hold;
    return GetSortCriteria(text, DefinitionsOf(fParser.GetProject(), hold));
}

// The text is parsed only during a dependency collection, so an unknown field name throws here
// only then.
void TBRecordListCache::AddGroupFieldsToDependencyList(const PMString& text)
{
    if (!fParser.IsCollectingDependencies()) return;
    for (const auto& criterion : GetGroupCriteria(text)) fParser.AddFieldToDependencyList(criterion.fField);
}

void TBRecordListCache::AddSortFieldsToDependencyList(const PMString& text)
{
    if (!fParser.IsCollectingDependencies()) return;
    for (const auto& criterion : GetSortCriteria(text)) fParser.AddFieldToDependencyList(criterion.fName);
}

// Returns a list whose reference the caller owns, or null when the project or one of the
// interfaces is not available; groups is then empty. texts may be null and is filled only on the
// path that groups by criteria.
ITBRecordList* TBRecordListCache::CreateGroupedRecordList(const PMString& groupConfig, const PMString& sortField,
                                                          GroupList& groups, TBGroupTexts* texts)
{
    groups.clear();
    ITBProject* project = fParser.GetProject();
    if (!project) return nullptr;
    InterfacePtr<ITBRecordList> all(project, IID_ITBRECORDLIST);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (!all || !definitions) return nullptr;
    InterfacePtr<ITBRecordList> records(static_cast<ITBRecordList*>(CreateObject(kTBRecordListObjectBoss, IID_ITBRECORDLIST)));
    if (!records) return nullptr;
    // The parser's records, or else all of the project's but the deleted ones. Each is read
    // once, straight from its list.
    const bool ownRange = fParser.RecordsBegin() != fParser.RecordsEnd();
    // Deleted records can stay only in the parser's own range; from the project's list they are
    // always left out.
    const bool withDeleted = ownRange && TBEmbeddedCommandParser::ProcessesDeletedRecords();
    ITBRecord* const* begin = ownRange ? fParser.RecordsBegin() : all->begin();
    ITBRecord* const* end = ownRange ? fParser.RecordsEnd() : all->end();
    // This value of groupConfig is a marker, not a list of fields. It is therefore not parsed, the
    // sort field goes to QuickSort as it stands, and groups remains empty.
    const bool quickSort = groupConfig == kTBQuickSortGroupPath;
    GroupCriteriaList groupCriteria;
    SortCriteriaList sortCriteria;
    if (!quickSort) {
        groupCriteria = GetGroupCriteria(groupConfig, definitions.get());
        sortCriteria = GetSortCriteria(sortField, definitions.get());
    }
    // Without criteria the records go in the order of their indexes, which the look over them
    // here reads on the record's line that it reads already: records in that order then need
    // no further pass, which over a large source would fetch every record once more.
    const bool byIndex = !quickSort && groupCriteria.empty() && sortCriteria.empty();
    bool inIndexOrder = true;
    // The lowest value lets the first record pass whatever its index. Indexes 3, 5, 5, 9 count as
    // ordered; 3, 9, 5 do not, because 5 is below 9.
    int32 lastIndex = std::numeric_limits<int32>::min();
    records->Reserve(static_cast<int32>(end - begin));
    // Records of a large source lie all over memory: a block of them is asked for at once,
    // then read, so that the processor keeps as many of them under way as it can.
    constexpr ptrdiff_t kBlock = TBRecordNumbers::kBlockRecords;
    for (auto block = begin; block != end;) {
        // The last block may be shorter: with blocks of 4, ten records go as 4, 4 and 2.
        const auto stop = block + std::min(kBlock, end - block);
        for (auto at = block; at != stop; ++at) TBRecordNumbers::PrefetchRecord(*at);
        for (auto at = block; at != stop; ++at) {
            // Empty slots are skipped as well, so the list may end up shorter than the space
            // reserved.
            if (!*at || (!withDeleted && (*at)->GetSynchroniseStatus() == ITBRecord::kDeleted)) continue;
            records->Append(*at);
            if (!byIndex) continue;
            const int32 index = (*at)->GetIndex();
            inIndexOrder = inIndexOrder && index >= lastIndex;
            lastIndex = index;
        }
        block = stop;
    }
    if (fParser.IsCollectingDependencies()) {
        for (const auto& criterion : groupCriteria) fParser.AddFieldToDependencyList(criterion.fField);
        for (const auto& criterion : sortCriteria) fParser.AddFieldToDependencyList(criterion.fName);
    }
    // The organizer is another interface of the same list, so it sorts that list in place.
    InterfacePtr<ITBRecordListOrganizer> organizer(records, IID_ITBRECORDLISTORGANIZER);
    if (!organizer) throw TBError(__FILE__, __LINE__);
    if (quickSort) {
        organizer->QuickSort(sortField, definitions.get());
    } else {
        // Sorting is left out only when there are no criteria and the records already came in
        // index order.
        const bool sorting = !byIndex || !inIndexOrder;
        // Stays empty unless the reading sort runs.
        std::vector<uint32> from;
        if (sorting && texts)
            organizer->SortByGroupConfigurationReading(groupCriteria, sortCriteria, definitions.get(), *texts, from);
        else if (sorting)
            organizer->SortByGroupConfiguration(groupCriteria, sortCriteria, definitions.get());
        else if (texts)
            texts->ReadBlock(records->begin(), static_cast<size_t>(records->end() - records->begin()));
        // Must follow the sorting, as the texts are tied here to the final order of the list.
        if (texts) texts->SetList(records->begin(), from);
        // Comes last because a group is a run of neighbouring slots, which a later sort would fill
        // with other records.
        organizer->GetGroupList(groupCriteria, groups, definitions.get());
    }
    return records.forget();
}

// Both texts must match exactly for an entry to be reused. name matters only when the entry is
// created: one that exists is returned as it is, with texts of another field or with none. A
// failed creation stores nothing, so the next call tries again.
TBRecordListCacheObject* TBRecordListCache::Find(const PMString& groupConfig, const PMString& sortField,
                                                 const PMString* name)
{
    for (TBRecordListCacheObject& entry : fEntries)
        if (entry.GetGroupConfig() == groupConfig && entry.GetSortField() == sortField) return &entry;
    // Texts of a dependency collection's one record would only leave its recording as it is.
    std::unique_ptr<TBGroupTexts> texts;
    if (name && !fParser.IsCollectingDependencies()) {
        const int32 index = TBGroupTexts::IndexOf(fParser, nullptr, *name);
        if (index >= 0) texts = std::make_unique<TBGroupTexts>(index);
    }
    GroupList groups;
    ITBRecordList* records = CreateGroupedRecordList(groupConfig, sortField, groups, texts.get());
    if (!records) return nullptr;
    // Texts are kept only if they are complete and there is one for each record; a list of 10
    // records with 9 texts goes without.
    if (texts && (!texts->Complete() || texts->Count() != static_cast<size_t>(records->Length()))) texts.reset();
    fEntries.emplace_back(groupConfig, sortField, records, groups, std::move(texts));
    // The entry has taken its own reference, so the one from the creation is given up here.
    records->Release();
    return &fEntries.back();
}

const TBRecordListCache::GroupList& TBRecordListCache::GetGroupsFromCache(const PMString& groupConfig,
                                                                          const PMString& sortField)
{
    // Static, so that the reference returned without an entry stays valid after the call.
    static const GroupList kNoGroups;
    const TBRecordListCacheObject* entry = Find(groupConfig, sortField);
    return entry ? entry->GetGroupList() : kNoGroups;
}

// texts is null on return whenever none fit, for instance on a second call for the same entry, so
// the caller must be able to do without them.
const TBRecordListCache::GroupList& TBRecordListCache::GetGroupsAndTextsFromCache(const PMString& groupConfig,
                                                                                  const PMString& sortField,
                                                                                  const PMString& name,
                                                                                  std::unique_ptr<TBGroupTexts>& texts)
{
    static const GroupList kNoGroups;
    TBRecordListCacheObject* entry = Find(groupConfig, sortField, &name);
    texts.reset();
    if (!entry) return kNoGroups;
    texts = entry->TakeTexts();
    // The entry may have been created for another field, whose texts would be wrong for this name.
    if (texts && TBGroupTexts::IndexOf(fParser, nullptr, name) != texts->GetIndex()) texts.reset();
    return entry->GetGroupList();
}

// Null means either that no list could be made or that the record is in none of its groups.
const TBRecordListGroup* TBRecordListCache::FindGroupOfRecordFromCache(const PMString& groupConfig,
                                                                       const PMString& sortField,
                                                                       const ITBRecord* record)
{
    const TBRecordListCacheObject* entry = Find(groupConfig, sortField);
    return entry ? entry->FindGroupOf(record) : nullptr;
}

// On success the caller owns a reference on the list and should hold it while using the copied
// groups, whose ranges don't keep the records alive. On null, groups is left unchanged.
ITBRecordList* TBRecordListCache::QueryGroupedRecordListFromCache(const PMString& groupConfig,
                                                                  const PMString& sortField, GroupList& groups)
{
    const TBRecordListCacheObject* entry = Find(groupConfig, sortField);
    if (!entry) return nullptr;
    groups = entry->GetGroupList();
    return entry->QueryRecordList();
}

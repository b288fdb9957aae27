#pragma once
// Grouped record lists for the group commands of one parser run. A group path and a sort
// text (colon-separated field names, "::" a literal colon, a leading ">" ascending or "<"
// descending) select the project's records of the run, sorted and cut into groups; the list
// is built on the first request for the pair of texts and kept until the parser goes.

#include "ITBDSVGroupOptions.h"
#include "ITBDSVSortOptions.h"
#include "ITBRecordListOrganizer.h"

#include "base/K2Vector.h"
#include "base/PMString.h"

#include <list>
#include <memory>
#include <unordered_map>

class ITBFieldDefinitionList;
class ITBRecord;
class ITBRecordList;
class TBEmbeddedCommandParser;
class TBGroupTexts;

// One cached grouped list: the two texts as given, the sorted list (one reference held) and
// its groups, and the texts of a field read as the list was made, until a command takes them.
class TBRecordListCacheObject {
public:
    using GroupList = ITBRecordListOrganizer::GroupList;

    TBRecordListCacheObject(const PMString& groupConfig, const PMString& sortField, ITBRecordList* records,
                            const GroupList& groups, std::unique_ptr<TBGroupTexts> texts = nullptr);
    // The copy holds no texts.
    TBRecordListCacheObject(const TBRecordListCacheObject& other);
    TBRecordListCacheObject& operator=(const TBRecordListCacheObject&) = delete;
    ~TBRecordListCacheObject();

    const PMString& GetGroupConfig() const { return fGroupConfig; }
    const PMString& GetSortField() const { return fSortField; }
    const GroupList& GetGroupList() const { return fGroups; }
    // The list with a new reference for the caller, or nil.
    ITBRecordList* QueryRecordList() const;
    // The group holding the record, or nil: looked up, the index made on the first question,
    // since every record of a run may ask for its own group.
    const TBRecordListGroup* FindGroupOf(const ITBRecord* record) const;
    // The texts read as the list was made, for the one caller that takes them; nil after.
    std::unique_ptr<TBGroupTexts> TakeTexts();

private:
    PMString fGroupConfig;
    PMString fSortField;
    ITBRecordList* fRecords = nullptr;
    GroupList fGroups;
    std::unique_ptr<TBGroupTexts> fTexts;
    mutable std::unordered_map<const ITBRecord*, size_t> fGroupOfRecord;
    mutable bool fGroupOfRecordMade = false;
};

class TBRecordListCache {
public:
    using GroupList = ITBRecordListOrganizer::GroupList;
    using GroupCriteriaList = ITBRecordListOrganizer::GroupCriteriaList;
    using SortCriteriaList = ITBRecordListOrganizer::SortCriteriaList;

    explicit TBRecordListCache(TBEmbeddedCommandParser& parser) : fParser(parser) {}
    TBRecordListCache(const TBRecordListCache&) = delete;
    TBRecordListCache& operator=(const TBRecordListCache&) = delete;

    // The groups for the two texts; a shared empty list when no grouped list can be built.
    // Raises the field-not-found error for a name the project does not define.
    const GroupList& GetGroupsFromCache(const PMString& groupConfig, const PMString& sortField);
    // The same for a command that reads field `name` of every record of its groups. A list
    // made now reads the field's formatted texts in the same visit of each record as its
    // sort keys: a record of a large source lies far from the others, and a second visit
    // costs as much as the first. `texts` then holds them for the whole list (see
    // TBGroupTexts); it stays nil when the list was made before, and for texts that
    // TBGroupRun::Texts would read otherwise (a missing field, a place-holder).
    const GroupList& GetGroupsAndTextsFromCache(const PMString& groupConfig, const PMString& sortField,
                                                const PMString& name, std::unique_ptr<TBGroupTexts>& texts);
    // The group of those that holds the record, or nil.
    const TBRecordListGroup* FindGroupOfRecordFromCache(const PMString& groupConfig, const PMString& sortField,
                                                        const ITBRecord* record);
    // The sorted list with a new reference and a copy of its groups, or nil.
    ITBRecordList* QueryGroupedRecordListFromCache(const PMString& groupConfig, const PMString& sortField,
                                                   GroupList& groups);

    // Criteria of a text, every name checked against the definitions (field-not-found
    // error); without definitions the result is empty.
    GroupCriteriaList GetGroupCriteria(const PMString& text, ITBFieldDefinitionList* definitions) const;
    SortCriteriaList GetSortCriteria(const PMString& text, ITBFieldDefinitionList* definitions) const;
    // The same against the project's definitions.
    GroupCriteriaList GetGroupCriteria(const PMString& text) const;
    SortCriteriaList GetSortCriteria(const PMString& text) const;
    // In dependency-collection mode, every field the texts name joins the parser's names.
    void AddGroupFieldsToDependencyList(const PMString& text);
    void AddSortFieldsToDependencyList(const PMString& text);

    // Item `index` of a criteria text, "::" read as ":"; false past the last item.
    static bool GetEscapedItem(const PMString& text, int32 index, PMString& item);
    // Removes a leading ">" or "<"; false for descending.
    static bool IsAscendingSortOrGroupField(PMString& item);

private:
    // `texts`, when given, reads its field of every record of the list, in the list's order.
    ITBRecordList* CreateGroupedRecordList(const PMString& groupConfig, const PMString& sortField, GroupList& groups,
                                           TBGroupTexts* texts = nullptr);
    // The entry of the two texts, made now when there is none; a new one also reads the
    // texts of field `name` when given.
    TBRecordListCacheObject* Find(const PMString& groupConfig, const PMString& sortField,
                                  const PMString* name = nullptr);

    TBEmbeddedCommandParser& fParser;
    // A list keeps each entry in place, so that references handed out stay valid.
    std::list<TBRecordListCacheObject> fEntries;
};

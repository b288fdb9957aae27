#pragma once
// Sorts and groups the record list on its own host object outside any panel: by group and
// sort criteria (numeric fields by value, other fields by a collator of the field's
// language or case-insensitively, ties by record index), cut into runs of equal group
// values, or by one field for look-ups.
#include "ITBDSVGroupOptions.h"
#include "ITBDSVSortOptions.h"
#include "TBID.h"
#include "base/K2Vector.h"
#include "objectmodel/IPMUnknown.h"

#include <cstddef>
#include <vector>

class ITBFieldDefinitionList;
class ITBRecord;

// One run of an ordered record list: its first record and the end of the run, positions
// in the list's storage, valid until the list changes.
struct TBRecordListGroup {
    ITBRecord* const* fBegin = nullptr;
    ITBRecord* const* fEnd = nullptr;

    bool Contains(const ITBRecord* record) const
    {
        for (ITBRecord* const* at = fBegin; at != fEnd; ++at)
            if (*at == record) return true;
        return false;
    }
};

class ITBRecordListOrganizer : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBRECORDLISTORGANIZER;
    using GroupCriteriaList = K2Vector<ITBDSVGroupOptions::GroupCriteria>;
    using SortCriteriaList = K2Vector<ITBDSVSortOptions::SortCriteria>;
    using GroupList = K2Vector<TBRecordListGroup>;

    // What a caller reads of every record beside the sort's keys: a record of a large list
    // lies far from the others, and reading it a second time costs as much as the first.
    // Each block of records is handed over, in the list's order before the sort, while the
    // sort's reads of them keep their memory at hand.
    class BlockReader {
    public:
        virtual void ReadBlock(ITBRecord* const* first, size_t count) = 0;

    protected:
        ~BlockReader() = default;
    };

    // Orders the records by each group criterion, then each sort criterion. A nil list
    // means the field definition list on the same host object; without one nothing happens.
    virtual void SortByGroupConfiguration(const GroupCriteriaList& groups, const SortCriteriaList& sorts,
                                          ITBFieldDefinitionList* definitions) = 0;
    // The same, handing every record to `reader` as the sort reads it; `from[i]` becomes the
    // place before the sort of the record at i after it, and stays empty where the order
    // did. A record the sort does not read (no definitions) is not handed over either.
    virtual void SortByGroupConfigurationReading(const GroupCriteriaList& groups, const SortCriteriaList& sorts,
                                                 ITBFieldDefinitionList* definitions, BlockReader& reader,
                                                 std::vector<uint32>& from) = 0;
    // Cuts the list, ordered by the same criteria, into maximal runs of records whose group
    // values compare equal the way the sort compares them. A group field the first record
    // lacks is ignored; with none the whole list is one group; an empty list has none.
    virtual void GetGroupList(const GroupCriteriaList& groups, GroupList& out,
                              ITBFieldDefinitionList* definitions) = 0;
    // Orders the records by the formatted content of one field: empty contents first, then
    // by UTF-16 code units, ties by record index.
    virtual void QuickSort(const PMString& fieldName, ITBFieldDefinitionList* definitions) = 0;
};

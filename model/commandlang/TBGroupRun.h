#pragma once
// What every group command shares: the groups of its path and sort texts handed one by one
// to its callback, the field look-up that fails naming the field, and the storing of each
// record's result in that record's compiled copy of the text.

#include "TBCommandHandlers.h"
#include "TBEmbeddedCommandParser.h"
#include "TBGroupTexts.h"

#include "base/PMString.h"

#include <memory>
#include <string>
#include <vector>

class ITBField;
class ITBRecord;

class TBGroupRun {
public:
    using RecordIterator = ITBRecord* const*;

    TBGroupRun() = delete;

    // Calls `callback(first, end)` once per group of the path and sort texts, in group order.
    // In dependency collection the group and sort fields are recorded first. In a record-only
    // run no record has a compiled copy to receive a result, so nothing is computed there.
    template <typename Callback>
    static void ProcessGroups(const TBCommandCall& call, const PMString& groupPath, const PMString& sortField,
                              Callback&& callback)
    {
        TBRecordListCache& cache = call.fParser.GetRecordListCache();
        cache.AddGroupFieldsToDependencyList(groupPath);
        cache.AddSortFieldsToDependencyList(sortField);
        for (const TBRecordListGroup& group : cache.GetGroupsFromCache(groupPath, sortField))
            callback(static_cast<RecordIterator>(group.fBegin), static_cast<RecordIterator>(group.fEnd));
    }

    // ProcessGroups for a command that reads field `name` of every record of its groups:
    // `callback(first, end, texts)`, `texts` nil or holding those texts for the whole list,
    // read in the visit that made the list (TBRecordListCache::GetGroupsAndTextsFromCache).
    template <typename Callback>
    static void ProcessGroupsReading(const TBCommandCall& call, const PMString& groupPath, const PMString& sortField,
                                     const PMString& name, Callback&& callback)
    {
        TBRecordListCache& cache = call.fParser.GetRecordListCache();
        cache.AddGroupFieldsToDependencyList(groupPath);
        cache.AddSortFieldsToDependencyList(sortField);
        std::unique_ptr<TBGroupTexts> texts;
        for (const TBRecordListGroup& group : cache.GetGroupsAndTextsFromCache(groupPath, sortField, name, texts))
            callback(static_cast<RecordIterator>(group.fBegin), static_cast<RecordIterator>(group.fEnd), texts.get());
    }

    // The record's field of that name; the field-not-found error naming it when missing.
    static ITBField* RequireField(const TBCommandCall& call, ITBRecord* record, const PMString& name);
    // The formatted content of that field.
    static const PMString& Content(const TBCommandCall& call, ITBRecord* record, const PMString& name);
    // The formatted content of that field for each record of the group, in order, as
    // RequireField finds each field, copied side by side into `units`, record i's ending at
    // `ends[i]`: the passes after it then read memory in order. A stored record's cell is read
    // where its store keeps it, without making the field's object for it.
    static void Texts(const TBCommandCall& call, RecordIterator first, RecordIterator end, const PMString& name,
                      std::u16string& units, std::vector<size_t>& ends);
    static void Store(const TBCommandCall& call, ITBRecord* record, const PMString& result);
    static void StoreOnAll(const TBCommandCall& call, RecordIterator first, RecordIterator end, const PMString& result);
    // Numbers as results are written: integers in decimal, reals as the host writes them.
    static PMString Integer(int64 value);
    static PMString Real(double value);
    // Switch parameters compare with "TRUE" ignoring letter case.
    static bool IsTrue(const PMString& text);
};

#pragma once
// Re-points the field markers and tagged frames a walk visits at other records, in one of
// three modes. By order: the distinct keys of each data source are numbered as the walk
// first meets them, and the tags of the n-th key are linked to the n-th record of the list
// in the processor's data source, field names kept; keys beyond the list stay. By version:
// each tag gets the key its versioned field has in the named version. Custom: a Lua script
// sees each tag's data source, key and field and may change them. The placed counts follow;
// a marker pair changes with its counts in a step of its own, or stays as it was. Tags on
// locked layers and in locked stories stay.

#include "TBTagProcessor.h"

#include "ITBLUARuns.h"
#include "ITBRecord.h"
#include "TBRefCountedList.h"

#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/Utils.h"

#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class IDFile;

class TBRelinkRecordsTagProcessor : public TBTagProcessor {
public:
    TBRelinkRecordsTagProcessor(const PMString& dataSourceName, const TBRefCountedList<ITBRecord>& records);

    // The script of a custom relink file (UTF-8); an unreadable file leaves the processor
    // relinking by order.
    void SetupCustomRelink(const IDFile& file);
    virtual void SetupCustomRelink(const PMString& script, const PMString& versionName);
    void SetVersionRelink(const PMString& versionName);

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessTable(ITableModel*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* tag) override;

    // The record the tags of `oldKey` of `dataSource` go to; null beyond the list.
    ITBRecord* FindNewRecord(const PMString& dataSource, const PMString& oldKey);

    bool16 AdoptField(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker);
    bool16 AdoptField(const UIDRef& frame, ITBPageItemData* tag);
    bool16 AdoptVersion(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker);
    bool16 AdoptVersion(const UIDRef& frame, ITBPageItemData* tag);
    // A script that fails raises TBError (code 1): one report, and the walk stops.
    bool16 AdoptCustom(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker);
    bool16 AdoptCustom(const UIDRef& frame, ITBPageItemData* tag);

    // Moves the marker pair from (oldSource, oldKey, oldField) to the new triple with its
    // counts; false (the caller aborts) when a count or a marker cannot change. A reference
    // that does not resolve has no count to move. `newCell` (record ID, field ID), when
    // given, becomes the tabular cell the start marker shows before the new count is taken.
    static bool16 Repoint(ITextModel* story, int32 start, int32 length, const PMString& oldSource,
                          const PMString& oldKey, const PMString& oldField, const PMString& newSource,
                          const PMString& newKey, const PMString& newField,
                          const std::pair<PMString, PMString>* newCell = nullptr);
    // Tags the frame with the new triple, its tabular command kept; the tag command moves the
    // count. False, with the global error cleared for the rest of the walk, when the command
    // fails.
    static bool16 Retag(const UIDRef& frame, ITBPageItemData* tag, const PMString& newSource, const PMString& newKey,
                        const PMString& newField);

private:
    // Runs the custom script over the tag's names (read back into them).
    void RunCustomScript(IDataBase* db, PMString& dataSource, PMString& key, PMString& fieldName,
                         const PMString& fieldContent, ITextModel* story, int32 start, int32 length);

    TBRefCountedList<ITBRecord> fRecords;
    PMString fDataSourceName;
    int16 fVersionRelink = 0;
    int16 fCustomRelink = 0;
    // The old keys of each data source, each by its number in the order the walk first met them.
    std::map<std::u16string, std::unordered_map<std::u16string, int32>> fOldKeys;
    PMString fCustomRelinkScript;
    PMString fVersionName;
    // Asked for once: a custom script runs for every tag.
    Utils<ITBLUARuns> fLua;
};

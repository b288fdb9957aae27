#pragma once
// Re-points the tagged content of a document at a target data source: field marker pairs,
// field frames, tabular-field tables, rule-set stories and rule boxes come to name the
// target, key and field resolved against its records. A key the target lacks may be made
// there (the user is asked once a run) and filled from the document. Each marker pair
// changes with its counts in a step of its own, or stays as it was.

#include "TBFilteredUpdateTagProcessor.h"

#include "base/PMString.h"
#include "base/UID.h"

#include <map>
#include <string>

class IDFile;
class IHierarchy;
class ITBProductGroupWrapper;
class ITBProject;
class ITBRecord;

class TBAdoptFieldsTagProcessor : public TBFilteredUpdateTagProcessor {
public:
    // `skipUnmatchedFields` 1 leaves markers and frames whose field the target lacks;
    // `allLayers` other than 1 adopts only what lies on the layer active now.
    TBAdoptFieldsTagProcessor(ITBProject* target, int16 skipUnmatchedFields, int16 allLayers);
    TBAdoptFieldsTagProcessor(ITBProject* target, int16 skipUnmatchedFields, int16 allLayers,
                              ITBProductGroupWrapper* wrapper);
    // Records made during the run are formatted, indexed and saved with the target.
    ~TBAdoptFieldsTagProcessor() override;

    // Adopting XML-tagged items: not in this build (raises "not available yet").
    virtual int32 AdoptVZK(const UIDRef& document, const IDFile& script);
    // `ask` 0: never ask, make records when `create` (and markers without a field are no
    // longer skipped); else ask at the first need.
    virtual void SetCreateMissingRecords(int16 ask, int16 create);

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* tag) override;
    bool16 ProcessTable(ITableModel* table) override;
    void PreProcessStory(const UIDRef& story) override;
    bool16 RequiresRuleSetProcessing() override { return kTrue; }
    bool16 ProcessRuleSetStory(ITextModel* story, RangeData* range) override;
    bool16 ShouldProcessIndividualTags(ITextModel*) override { return kTrue; }
    int32 ProcessRuleBox(const UIDRef& frame, ITBRulePersistData* ruleData) override;

    bool16 IsOnCurrentLayer(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* marker) const;
    bool16 IsOnCurrentLayer(const UIDRef& item) const;
    PMString GetAdoptToProjectName(const PMString& currentName, const PMString& targetName) const;
    // 1: done or nothing to do; 0: failed (the pair's changes undone).
    int16 AdoptField(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker);
    int16 AdoptField(const UIDRef& item, ITBPageItemData* tag);
    // The target record with the old record's key-field values; 1 when found.
    int16 ResolveNewKeyValue(const PMString& oldProjectName, const PMString& oldKey, PMString& newKey);
    bool16 ItIsPossibleToCreateANewRecordWithThisField(ITBProject* project, const PMString& fieldName) const;
    // 1 makes records no longer in the data source, 3 new records, 2 none.
    int32 WantToCreateMissingRecords();

    int32 GetCreatedRecordCount() const { return static_cast<int32>(fCreatedRecords.size()); }

private:
    void Initialise(ITBProject* target, int16 skipUnmatchedFields, int16 allLayers);
    // The target's record of `key`, made for this run when missing and the user agrees.
    ITBRecord* MissingRecord(ITBProject* project, const PMString& key);

    ITBProject* fTargetProject = nullptr;  // one reference
    UID fActiveLayer = kInvalidUID;
    int16 fSkipUnmatchedFields = 0;
    int16 fAllLayers = 0;
    // Made during the run, by key: borrowed from the target's record list.
    std::map<std::u16string, ITBRecord*> fCreatedRecords;
    int16 fCreateRecordsAsked = 0;
    int32 fCreateRecordsAnswer = 2;
    int16 fIgnoreUnknownFields = 0;
};

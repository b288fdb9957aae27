#pragma once
// The custom relink, one pass per processor: collect lists the link of every field marker
// pair and tagged frame the walks meet; the dry run has the relink script (or the built-in
// table-cell rule "droskel") work out each link's new reference without touching the
// document; apply re-points the markers and frames whose link the dry run changed, with
// their placed counts and the population data of a table filled from a tabular field.
// Markers and frames on locked layers, in locked stories or of other kinds get no link.

#include "TBTagProcessor.h"

#include "TBCustomRelinkTagData.h"
#include "TBRefCountedList.h"

#include "base/PMString.h"

#include <memory>
#include <string>
#include <unordered_map>

class ITBProject;
class RangeProgressBar;
class TBLUACommandProcessor;
class TBProjectRecordHelper;

class TBCustomRelinkTagProcessor : public TBTagProcessor {
public:
    enum eMode : int32 { eCollectingLinkInformation = 0, eDryRunLinkChanges = 1, eApplyLinkChanges = 2 };

    // The list is copied (its records shared); `total` is the progress bar's maximum.
    TBCustomRelinkTagProcessor(ITBProject* project, eMode mode, TBRefCountedList<TBCustomRelinkTagData>& links,
                               const PMString& script, int32 total);
    ~TBCustomRelinkTagProcessor() override;

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessTable(ITableModel*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* itemData) override;

    virtual TBRefCountedList<TBCustomRelinkTagData>& GetLinks() { return fLinks; }
    virtual void SetScriptedRun(int16 scripted) { fScriptedRun = scripted; }
    // The message of the last script run that failed; empty when none did.
    virtual PMString& GetError() { return fError; }

    bool16 IsLinkValid(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker);
    // Appended to the list, which holds it.
    TBCustomRelinkTagData* AddNewLink(const PMString& dataSource, const PMString& key, const PMString& field,
                                      const PMString& recordID, const PMString& fieldID);
    // The first record of the list with these old values; null.
    TBCustomRelinkTagData* FindLink(const PMString& dataSource, const PMString& key, const PMString& field,
                                    const PMString& recordID, const PMString& fieldID);
    // Which parts of the reference exist: the data source, record and field the helper found,
    // and with both IDs given, the cells of the field's tabular data they name.
    static int32 GetState(TBProjectRecordHelper& reference, const PMString& recordID, const PMString& fieldID);
    // Runs the script with the link's old values as globals and takes the new link from them;
    // false, the record marked, when the script fails.
    bool16 ExecuteLUA(TBCustomRelinkTagData* link, const PMString& fieldContent, const PMString& layerName);

private:
    bool16 CollectTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker);
    bool16 DryRunTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker);
    bool16 ApplyTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker);
    bool16 CollectFrame(const UIDRef& frame, ITBPageItemData* itemData);
    bool16 DryRunFrame(const UIDRef& frame, ITBPageItemData* itemData);
    bool16 ApplyFrame(const UIDRef& frame, ITBPageItemData* itemData);
    bool16 IsFrameValid(const UIDRef& frame, ITBPageItemData* itemData);
    // The table-cell rule: a marker of one of four tabular fields in a host table cell links
    // to the field's cell at the same row and column.
    void ApplyTableCellRule(ITextModel* story, int32 start, ITBTagBoundsAttrData* startMarker, const PMString& recordID,
                            const PMString& fieldID);
    // A table filled from a tabular field follows its cell marker to the new reference.
    static void RepointTablePopulation(ITextModel* story, int32 start, const TBCustomRelinkTagData& link);

    void NewProgressBar(const PMString& title, uint32 maximum);
    void DoProgressBar();
    void DeleteProgressBar();

    TBRefCountedList<TBCustomRelinkTagData> fLinks;
    PMString fScript;
    eMode fMode;
    std::unique_ptr<RangeProgressBar> fProgressBar;
    int32 fProgressCount = 0;
    int32 fProgressTotal = 0;
    int32 fProgressStep = 100;
    PMString fError;
    int16 fScriptedRun = 0;
    int16 fUsesFieldContent = 0;
    int16 fUsesLayerName = 0;
    ITBProject* fProject = nullptr;
    // One processor for every link of the run: each script run still gets a state of its own.
    std::unique_ptr<TBLUACommandProcessor> fLua;
    // The first link of each set of old values, for the links listed so far.
    std::unordered_map<std::u16string, TBCustomRelinkTagData*> fLinkIndex;
    int32 fLinksIndexed = 0;
};

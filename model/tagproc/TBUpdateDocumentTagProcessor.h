#pragma once
// The update pass: brings the content a walk hands it up to date with the data. Text
// between field markers, tagged frames and their pictures, tables built from tabular
// fields, placed formatting rules, and afterwards the pagination rules of the stories it
// changed. The caller configures it (Set... below), walks every story and then every frame
// with it, calls ApplyPaginationRules when wanted or forced, and shows the statistics'
// message. Each changed field is changed in an abortable command sequence of its own
// inside the caller's, so that a failing field is taken back alone.

#include "ITBProjectManager.h"
#include "TBFilteredUpdateTagProcessor.h"
#include "TBProjectProductField.h"
#include "TBStoryFrameMap.h"

#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/UID.h"

#include <memory>
#include <optional>
#include <vector>

class ITBField;
class ITBFieldDefinition;
class ITBProductGroupWrapper;
class ITBRecord;
class ITBTabularData;
class RangeProgressBar;
class TBFieldContentContext;
class TBProjectRecordHelper;
class TBUpdateDocumentStats;

class TBUpdateDocumentTagProcessor : public TBFilteredUpdateTagProcessor {
public:
    // Every constructor takes its restriction to the base; the statistics are the caller's
    // and may be null.
    explicit TBUpdateDocumentTagProcessor(TBUpdateDocumentStats* stats);
    TBUpdateDocumentTagProcessor(ITBProductGroupWrapper* wrapper, TBUpdateDocumentStats* stats);
    TBUpdateDocumentTagProcessor(const K2Vector<PMString>& projectNames, TBUpdateDocumentStats* stats);
    TBUpdateDocumentTagProcessor(TBRefCountedList<ITBTabularData>& tabularData, TBUpdateDocumentStats* stats);
    TBUpdateDocumentTagProcessor(const PMString& projectName, const PMString& fieldName, TBUpdateDocumentStats* stats);
    // Inserting tabular cell content: no statistics, and the first story range it walks
    // is neither scanned for show/hide actions nor treated as a rule set.
    explicit TBUpdateDocumentTagProcessor(const K2Vector<TBTabularFieldUpdateCriteria>& criteria);
    ~TBUpdateDocumentTagProcessor() override;

    // False only when the workspace cannot be reached or a marker attribute cannot be
    // applied again; the walks ignore it.
    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    // Markers change only through the text commands that apply them anew: the walk needs
    // to copy none of the two it hands over per field.
    bool16 MayChangeMarkers() override { return kFalse; }
    bool16 ProcessAdornedStory(ITextModel* story, int32 lastIndex, ITBPageItemData* data) override;
    bool16 ProcessFormattingRule(const UIDRef& item) override;
    bool16 ProcessTable(ITableModel* table) override;
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) override;
    bool16 ProcessUnadornedFrame(const UIDRef& frame) override;
    bool16 ProcessScriptLabelFrame(const UIDRef& item, const PMString& label) override;
    void PreProcessStory(const UIDRef& story) override;
    void PostProcessStory(const UIDRef& story) override;
    void PreProcessStoryRange(const UIDRef& story, int32 start, int32 length) override;
    void PostProcessStoryRange(const UIDRef& story, int32 start, int32 length) override;
    void ProgressCallback(int32 done, int32 total) override;
    bool16 RequiresRuleSetProcessing() override;
    bool16 ProcessRuleSetStory(ITextModel* story, RangeData* range) override;
    bool16 ShouldProcessIndividualTags(ITextModel* story) override;

    void SetWantToApplyPaginationRules(bool16 want) { fWantPaginationRules = want; }
    bool16 GetWantToApplyPaginationRules() const { return fWantPaginationRules; }
    void SetForceApplyPaginationRules(bool16 force) { fForcePaginationRules = force; }
    bool16 GetForceApplyPaginationRules() const { return fForcePaginationRules; }
    void SetReapplyRuleSets(bool16 reapply) { fReapplyRuleSets = reapply; }
    bool16 GetReapplyRuleSets() const { return fReapplyRuleSets; }
    void SetUpdateRules(bool16 update) { fUpdateRules = update; }
    bool16 GetUpdateRules() const { return fUpdateRules; }

    // The spline (graphic frame) that shows the text position, or nil; by the walk's
    // composition of the story (StoryFrames below).
    UIDRef GetSplineContaining(ITextModel* story, int32 position);
    // Carries out the spline's show/hide actions for the record; true when it showed or
    // hid the spline at least once.
    bool16 ApplyShowHideActions(const UIDRef& spline, ITBProject* project, ITBRecord* record);
    // Applies again the cell style the cell's options choose for the record.
    void ReapplyCellStyle(ITableModel* table, int32 row, int32 column, ITBRecord* record);

    // After the walks: the post-pagination rules of every spline of each story collected,
    // each spline once. Stories that cannot be reached are skipped.
    bool16 ApplyPaginationRules();
    // False when done; true when the story or its frame list is missing.
    bool16 ApplyPaginationRulesToTextModel(const UIDRef& story);
    void ApplyPostPaginationRules(const UIDList& splines);
    // The product template's post-pagination rules of one frame, for its record when it is tagged.
    void ApplyPostPaginationRules(const UIDRef& frame);
    // Counts a frame whose picture was imported, relinked, updated or re-optioned.
    void ImageBoxUpdated(const UIDRef& frame);

    // The stories collected for pagination rules, in the order met.
    const UIDList& GetPaginationStories() const { return fPaginationStories; }

private:
    // Keeps a formatting-rule field's rule data on its start marker; a failure is logged.
    void StoreRuleFieldData(const InDesign::TextRange& range, ITBFieldDefinition* definition, ITBProject* project,
                            ITBRecord* record, ITBField* field, TBFieldContentContext& context);
    // The frame's update before its post-pagination rules; false only when its error flag
    // cannot be set.
    bool16 _ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data);
    // Brings the frame's picture (and hyperlink) up to date with the reference's field;
    // true when the frame shows a correct picture. `changed` tells whether anything changed.
    bool16 ImportCorrectPicture(const UIDRef& frame, ITBPageItemData* data, TBProjectRecordHelper& reference,
                                TBFieldContentContext& context, bool16& changed);
    // The graphic is linked to the field's missing-image substitute.
    bool16 IsContentTheMissingImage(const UIDRef& graphic, TBProjectRecordHelper& reference);
    // Scans the story's frames for splines with show/hide actions; false when the story
    // has no frame list (its markers are then left alone).
    bool16 ScanForShowHideActions(ITextModel* story);
    // Shows or hides the spline through the host; false when that cannot be done.
    bool16 ShowHideSpline(const UIDRef& spline, bool16 show);
    void ApplyPendingShowHideActions();
    // The frames of the story being walked: which lie on locked layers, and (when one does, or
    // for show/hide actions) which shows each index, from one composition of the story. The
    // walk goes from the end backwards and changes text only at and after the marker it is
    // at, so what the composition says of the markers before stands for the whole walk.
    struct StoryFrames {
        UIDRef fStory;
        std::vector<bool16> fLocked;  // per frame
        bool16 fAnyLocked = kFalse;
        std::optional<TBStoryFrameMap> fMap;
    };
    StoryFrames& FramesOf(ITextModel* story);
    const TBStoryFrameMap& FrameMapOf(ITextModel* story);
    // Whether the field at `position` is on a locked layer, judged as IsOnLockedLayer does.
    bool16 IsFieldOnLockedLayer(ITextModel* story, int32 position, int32 length);
    void CreateProgressBar(int32 total);
    void DestroyProgressBar();

    UIDList fPaginationStories;
    bool16 fWantPaginationRules = kFalse;
    bool16 fForcePaginationRules = kFalse;
    bool16 fStoryChanged = kFalse;
    UIDRef fShowHideSpline;
    TBProjectProductField fShowHideField;
    bool16 fScanPending = kTrue;
    bool16 fShowHideEnabled = kFalse;
    bool16 fReapplyRuleSets = kTrue;
    std::unique_ptr<RangeProgressBar> fProgressBar;
    TBUpdateDocumentStats* fStats = nullptr;  // the caller's
    bool16 fUpdateRules = kTrue;
    StoryFrames fStoryFrames;
    // The workspace's project manager, asked for once a run rather than once a field.
    InterfacePtr<ITBProjectManager> fProjectManager;
};

#pragma once
// The three passes of a document update over one selection (a document, or a page item with
// the frames and text inside it): the pre-update image collection and its downloads, the
// formatting rules, and the update itself, followed by the pagination rules when wanted or
// forced. The selection's frames are collected once, when the passes are made: a frame that
// one pass creates is left to the next update. Stories are walked before frames in every
// pass. It opens no command sequence and shows nothing; exceptions of a pass pass through.
// An update restricted to the records of a wrapper finds their fields in a document's
// stories through the document's placement index instead of walking every marker: the
// images and the update pass then cost what the records place, not what the document holds.

#include "TBApplyRulesPrefs.h"
#include "TBFrameProcessorManager.h"
#include "TBPlacementIndex.h"

#include "base/BaseTypes.h"
#include "base/UID.h"

#include <set>

class ITBTagProcessor;
class TBFindRulesToUpdateTagProcessor;
class TBPreUpdateTagProcessor;
class TBUpdateDocumentTagProcessor;

class TBUpdatePasses {
public:
    explicit TBUpdatePasses(const UIDRef& selection);

    // A pass whose processor is null is not run. The update processor's pagination flags
    // are set from `paginationRules`; its other settings are the caller's.
    void Run(TBPreUpdateTagProcessor* preUpdate, int16 downloadImages, TBFindRulesToUpdateTagProcessor* rules,
             TBUpdateDocumentTagProcessor& update, eApplyPaginationRulesPrefs paginationRules);

    // One pass of `processor` over the selection's stories, then its collected frames. With
    // `places`, a document's stories hand over only the marker pairs of those records
    // (every other callback as in a walk); a processor given them must do nothing with the
    // markers of other records.
    void Walk(ITBTagProcessor* processor, const std::set<TBPlacementIndex::Place>* places = nullptr) const;

private:
    UIDRef fSelection;
    TBFrameProcessorManager fFrames;
};

#pragma once
// The document update entry points of the utility service: an update of a document from
// its data sources as one undo step, framed by the project's "PreUpdateDocument" and
// "PostUpdateDocument" script events, the automatic error check that follows it, and the
// recomputation of content-creation custom fields for the records of a wrapper tree.

#include "ITBRecordList.h"
#include "TBApplyRulesPrefs.h"
#include "TBRefCountedList.h"

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"

class ISpread;
class ITBProductGroupWrapper;
class ITBProject;
class UIDRef;

class TBDocumentUpdate {
public:
    // `document` names what is updated: the document itself for all of it; anything else
    // (a page item of the document) stands for the active selection, which is updated
    // through its update suite (page items, text or table cells) and shows the summary
    // when `updateFlag` asks for it.
    // Faces the user: every failure is shown in an alert and nothing is thrown. A failed
    // "PreUpdateDocument" script stops everything; once the update has started,
    // "PostUpdateDocument" runs whether it succeeded or not, and a failed update leaves no
    // undo step and no changed text. A finished update shows its statistics' message.
    static void UpdateDocumentSelection(ITBProject* project, const UIDRef& document,
                                        eApplyFormattingRulesPrefs formattingRules,
                                        eApplyPaginationRulesPrefs paginationRules, bool16 updateFlag,
                                        bool16 downloadImages);

    // The whole document's update from the named data sources as one undo step, in this
    // order: the image pass and its downloads, the stories, then (when `formattingRules`
    // asks) the rule sets and the placed formatting rules, the pagination rules when wanted
    // or forced, and last the frames but those the rules have just rebuilt. The error check
    // runs inside the step. With `showStatistics` one information alert after the step.
    // Failures are shown, the step taken back; nothing is thrown. No script events.
    static void RunDocumentUpdate(const UIDRef& document, const K2Vector<PMString>& names,
                                  eApplyPaginationRulesPrefs paginationRules,
                                  eApplyFormattingRulesPrefs formattingRules, bool16 showStatistics,
                                  bool16 checkImageMetadata);
    // The update of the active selection through its update suite as one undo step (the
    // suite shows its summary when `showStatistics` asks); a failed update is taken back.
    // kFailure also when there is no suite. No script events.
    static ErrorCode RunSelectionUpdate(const UIDRef& document, const K2Vector<PMString>& names,
                                        eApplyFormattingRulesPrefs formattingRules,
                                        eApplyPaginationRulesPrefs paginationRules, bool16 showStatistics,
                                        bool16 downloadImages);

    // Synchronises the workspace's project manager with the document when the application
    // preferences ask for an error check after each update.
    static void AutoCheckForErrorsIfNeeded(const UIDRef& document);

    // The data source with the most fields in the frames of the spread (the first in name
    // order of equals); empty when the spread shows none or cannot be walked.
    static PMString GetMostUsedDataSourceOnSpread(ISpread* spread);

    // Appends, for every content-creation custom field of the wrapper tree (the node, then
    // its children in order), the field's data source to `projects` when it is new there
    // (borrowed, not counted) together with a new record list in `recordLists`, and the
    // field's record to the list of its data source when that list lacks it.
    static void FindProjectsAndRecordsFromWrapper(ITBProductGroupWrapper* wrapper, K2Vector<ITBProject*>& projects,
                                                  TBRefCountedList<ITBRecordList>& recordLists);

    // Has every data source of the wrapper's content-creation custom fields recompute those
    // fields for the records of the tree that show them.
    static void UpdateContentCreationCustomFields(ITBProductGroupWrapper* wrapper);
};

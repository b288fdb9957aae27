#pragma once
// The document update entry points of the utility service: an update of a document from
// its data sources as one undo step, framed by the project's "PreUpdateDocument" and
// "PostUpdateDocument" script events, and the automatic error check that follows it.

#include "TBApplyRulesPrefs.h"

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"

class IDocument;
class ISpread;
class ITBProject;
class UIDRef;

class TBDocumentUpdate {
public:
    // Faces the user: every failure is shown in an alert and nothing is thrown. A failed
    // "PreUpdateDocument" script stops everything; once the update has started,
    // "PostUpdateDocument" runs whether it succeeded or not, and a failed update leaves no
    // undo step and no changed text.
    static void UpdateDocumentSelection(ITBProject* project, const UIDRef& document,
                                        eApplyFormattingRulesPrefs formattingRules,
                                        eApplyPaginationRulesPrefs paginationRules, bool16 updateFlag,
                                        bool16 downloadImages);

    // Synchronises the workspace's project manager with the document when the application
    // preferences ask for an error check after each update.
    static void AutoCheckForErrorsIfNeeded(const UIDRef& document);

    // The update itself, without a command sequence of its own: the fields of the data
    // sources named (all when the list is empty) take their records' values. Returns how
    // many fields changed; throws TBError when a field's record cannot be found.
    static int32 UpdateDocument(IDocument* document, const K2Vector<PMString>& dataSourceNames);

    // The data source with the most fields in the frames of the spread (the first in name
    // order of equals); empty when the spread shows none or cannot be walked.
    static PMString GetMostUsedDataSourceOnSpread(ISpread* spread);
};

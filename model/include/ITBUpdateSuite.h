#pragma once
// Updates of the user's current selection: the selected page items, text or table cells
// brought up to date from the data, the selection's content written back into the data,
// the images an update will need downloaded first, the key-cell price update, the product
// feature table update and the cell-selection pickup. Callers ask the host's selection
// utilities for the active selection's abstract suite; it forwards each call to the
// concrete suite of the selection's kind: actions stop at the first suite that fails
// (inside one undo step, the failure also the global error code), tests answer the first
// true. With nothing to forward to, tests answer false and actions 1.
//
// Error codes are 0 for success and 1 when there is nothing to work on or the selection's
// kind does not offer the operation; other codes come from the code the suites call.

#include "TBApplyRulesPrefs.h"
#include "TBID.h"

#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBProject;

class ITBUpdateSuite : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUPDATESUITE;

    // How the cell-selection pickup finds the cells of a record; passed through unchanged.
    enum eCellSelectionAffectType : int32 {
        kAffectRowsUsingHeadings = 0,
        kAffectRows = 1,
        kAffectColumns = 2,
        kAffectCellsToTheRight = 3,
        kAffectRowsFromTheRight = 4,
        kAffectLastRowOfColumn = 5,
        kAffectCellBelow = 6,
    };

    virtual bool16 CanUpdate() const = 0;
    // Only what the names restrict the update processors to (nothing when empty). With
    // `showSummary` the run is counted and its summary shown in an information alert, also
    // after a failure; without, nothing is counted or shown.
    virtual ErrorCode Update(const K2Vector<PMString>& fieldNames, eApplyPaginationRulesPrefs paginationRules,
                             eApplyFormattingRulesPrefs formattingRules, bool16 showSummary) const = 0;
    virtual bool16 CanUpdatePanel() const = 0;
    // Writes the selection's document content back into the data.
    virtual ErrorCode UpdatePanel(K2Vector<PMString>& fieldNames) const = 0;
    virtual bool16 CanDoVessamarkUpdate() const = 0;
    // Prices typed in the document go to the records that the key fields beside them name.
    virtual ErrorCode DoVessamarkPriceUpdate() const = 0;
    virtual ErrorCode DoTorvickPickup(const PMString& firstLanguage, const PMString& secondLanguage) const = 0;
    virtual bool16 CanDoCellSelectionPickup() const = 0;
    virtual ErrorCode DoCellSelectionPickup(ITBProject* project, const PMString& fieldNames,
                                            const PMString& lookupFieldName, bool16 deleteSurroundingText,
                                            const PMString& prefix, const PMString& suffix,
                                            eCellSelectionAffectType mode) const = 0;
    // Collects the images of URL-based fields in the selection and downloads them (`flag`
    // is handed to the download unchanged).
    virtual ErrorCode DownloadImages(int16 flag) const = 0;
};

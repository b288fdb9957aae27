#pragma once
// The update of a whole document (a selection of page items, text or cells is updated
// through the active selection's ITBUpdateSuite instead). An update runs three
// passes: the pre-update image collection and its downloads, the formatting rules when
// asked for, and the update pass over every story and then every frame, followed by the
// pagination rules when wanted or forced. It opens no command sequence and shows nothing:
// the caller makes the run one undo step and shows the statistics.

#include "TBApplyRulesPrefs.h"
#include "TBUpdateDocumentStats.h"

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/UID.h"

class ITBTagProcessor;

class TBUpdateSuite {
public:
    explicit TBUpdateSuite(const UIDRef& document);

    // Downloads, before the update, the images of URL-based fields it will place.
    void DownloadImages(bool16 download);
    // The fields of the named data sources (all of them when the list is empty) show their
    // records' content afterwards. Exceptions of the passes pass through.
    void Update(const K2Vector<PMString>& dataSourceNames, eApplyPaginationRulesPrefs paginationRules,
                eApplyFormattingRulesPrefs formattingRules, bool16 updateFlag);

    // What the last update did.
    const TBUpdateDocumentStats& GetStatistics() const { return fStats; }

private:
    UIDRef fSelection;
    bool16 fDownloadImages = kFalse;
    TBUpdateDocumentStats fStats;
};

#include "TBUpdateSuite.h"

#include "TBFindRulesToUpdateTagProcessor.h"
#include "TBPreUpdateTagProcessor.h"
#include "TBUpdateDocumentTagProcessor.h"
#include "TBUpdatePasses.h"

#include <optional>

TBUpdateSuite::TBUpdateSuite(const UIDRef& document) : fSelection(document) {}

void TBUpdateSuite::DownloadImages(bool16 download)
{
    // The images are fetched by the update itself, once its data sources are known.
    fDownloadImages = download;
}

void TBUpdateSuite::Update(const K2Vector<PMString>& dataSourceNames, eApplyPaginationRulesPrefs paginationRules,
                           eApplyFormattingRulesPrefs formattingRules, bool16)
{
    fStats = TBUpdateDocumentStats();
    TBUpdatePasses passes(fSelection);
    std::optional<TBPreUpdateTagProcessor> collector;
    if (fDownloadImages) collector.emplace(dataSourceNames);
    std::optional<TBFindRulesToUpdateTagProcessor> finder;
    if (formattingRules == kApplyFormattingRules) finder.emplace(dataSourceNames, &fStats);
    TBUpdateDocumentTagProcessor processor(dataSourceNames, &fStats);
    // Rules are the rules pass's alone: the update pass leaves them as it finds them.
    processor.SetUpdateRules(kFalse);
    processor.SetReapplyRuleSets(kFalse);
    passes.Run(collector ? &*collector : nullptr, fDownloadImages, finder ? &*finder : nullptr, processor,
               paginationRules);
}

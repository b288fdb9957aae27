#include "TBUpdateSuite.h"

#include "TBFindRulesToUpdateTagProcessor.h"
#include "TBFrameProcessorManager.h"
#include "TBPreUpdateTagProcessor.h"
#include "TBTextUtils.h"
#include "TBUpdateDocumentTagProcessor.h"

#include "layout/IDocument.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "objectmodel/InterfacePtr.h"
#include "text/ITextModel.h"

TBUpdateSuite::TBUpdateSuite(const UIDRef& selection) : fSelection(selection) {}

void TBUpdateSuite::DownloadImages(bool16 download)
{
    // The images are fetched by the update itself, once its data sources are known.
    fDownloadImages = download;
}

void TBUpdateSuite::CollectAndDownloadImages(const K2Vector<PMString>& dataSourceNames)
{
    // One walk and one batch, so that the frame pass finds every URL image in the cache
    // instead of fetching them one by one.
    TBPreUpdateTagProcessor collector(dataSourceNames);
    Walk(&collector);
    collector.DownloadImages(fDownloadImages);
}

void TBUpdateSuite::Update(const K2Vector<PMString>& dataSourceNames, eApplyPaginationRulesPrefs paginationRules,
                           eApplyFormattingRulesPrefs formattingRules, bool16)
{
    fStats = TBUpdateDocumentStats();
    if (fDownloadImages) CollectAndDownloadImages(dataSourceNames);
    const bool16 rulesUpdated =
        formattingRules == kApplyFormattingRules ? UpdateFormattingRules(dataSourceNames) : kFalse;

    TBUpdateDocumentTagProcessor processor(dataSourceNames, &fStats);
    // Rules the rules pass has handled are not updated twice.
    processor.SetUpdateRules(formattingRules == kApplyFormattingRules && !rulesUpdated ? kTrue : kFalse);
    processor.SetWantToApplyPaginationRules(paginationRules == kApplyPaginationRules ? kTrue : kFalse);
    processor.SetForceApplyPaginationRules(paginationRules == kForceApplyPaginationRules ? kTrue : kFalse);
    processor.SetReapplyRuleSets(kFalse);
    Walk(&processor);
    if (processor.GetWantToApplyPaginationRules() || processor.GetForceApplyPaginationRules())
        processor.ApplyPaginationRules();
}

void TBUpdateSuite::Walk(ITBTagProcessor* processor) const
{
    if (InterfacePtr<IDocument>(fSelection, IID_IDOCUMENT)) {
        TBTextUtils::ProcessAllDocumentStories(fSelection, processor);
        TBFrameProcessorManager(fSelection).ProcessFrames(processor);
        return;
    }
    // A page item: the stories of the text frames inside it (the item included), each
    // once, then its frames.
    InterfacePtr<IHierarchy> hierarchy(fSelection, IID_IHIERARCHY);
    if (!hierarchy) return;
    IDataBase* db = fSelection.GetDataBase();
    UIDList graphicFrames(db);
    hierarchy->GetDescendents(&graphicFrames, IID_IGRAPHICFRAMEDATA, kTrue);
    UIDList stories(db);
    for (int32 i = 0; i < graphicFrames.Length(); ++i) {
        InterfacePtr<IGraphicFrameData> frame(graphicFrames.GetRef(i), IID_IGRAPHICFRAMEDATA);
        if (!frame || frame->GetTextContentUID() == kInvalidUID) continue;
        InterfacePtr<IMultiColumnTextFrame> text(db, frame->GetTextContentUID(), IID_IMULTICOLUMNTEXTFRAME);
        if (!text || stories.Location(text->GetTextModelUID()) >= 0) continue;
        stories.Append(text->GetTextModelUID());
        InterfacePtr<ITextModel> story(db, text->GetTextModelUID(), IID_ITEXTMODEL);
        if (story)
            TBTextUtils::ProcessTextModel(story, processor,
                                          TBTextUtils::eFrames | TBTextUtils::eTables | TBTextUtils::eFormattingRules);
    }
    TBFrameProcessorManager(fSelection).ProcessFrames(processor);
}

bool16 TBUpdateSuite::UpdateFormattingRules(const K2Vector<PMString>& dataSourceNames)
{
    TBFindRulesToUpdateTagProcessor finder(dataSourceNames, &fStats);
    Walk(&finder);
    finder.UpdateRules();
    return kTrue;
}

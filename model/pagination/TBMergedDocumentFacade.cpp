// The merged-document facade on the utility boss. Every operation makes what it needs
// (command, checker, creator) and lets it go before it returns.

#include "ITBCommands.h"
#include "ITBMergedDocumentFacade.h"
#include "ITBProductGroupWrapper.h"
#include "ITBReports.h"
#include "ITBUtils.h"
#include "TBCreateMergedDocument.h"
#include "TBFrameProcessorManager.h"
#include "TBMergedDocDataCheckerTagProcessor.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "layout/IDocument.h"
#include "layout/IPageList.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

namespace {

using MergedDocument = ITBMergedDocumentData::MergedDocument;

// Carries the twelve settings over one by one. Direction and records pagination go through setters
// because the settings hold them as plain numbers. A new setting has no effect on pagination until
// it is copied here.
void CopySettings(const MergedDocument& s, TBCreateMergedDocument& creator)
{
    creator.fHorizontalGap = s.fHorizontalGap;
    creator.fVerticalGap = s.fVerticalGap;
    creator.SetDirectionFromNumber(s.fDirection);
    creator.SetRecordsPaginationFromNumber(s.fRecordsPagination);
    creator.fMaxPagesPerDocument = s.fMaxPagesPerDocument;
    creator.fMaxDocuments = s.fMaxDocuments;
    creator.fLimitPagesPerDocument = s.fLimitPagesPerDocument;
    creator.fLimitDocuments = s.fLimitDocuments;
    creator.fRemoveEmptyFieldParas = s.fRemoveEmptyFieldParas;
    creator.fMaxRecordsPerDocument = s.fMaxRecordsPerDocument;
    creator.fLimitRecordsPerDocument = s.fLimitRecordsPerDocument;
    creator.fShowReport = s.fShowReport;
}

class TBMergedDocumentFacade : public CPMUnknown<ITBMergedDocumentFacade> {
public:
    explicit TBMergedDocumentFacade(IPMUnknown* boss) : CPMUnknown<ITBMergedDocumentFacade>(boss) {}

    // Runs the settings change as a command on the one document, so that it can be undone. Returns
    // 1 when the command or its settings data can't be had, otherwise the result of processing it.
    ErrorCode SetDocumentDataCmd(UIDRef document, MergedDocument* settings) override
    {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBMergedDocumentDataCmdBoss, UIDList(document)));
        InterfacePtr<ITBMergedDocumentData> data(command, IID_ITBMERGEDDOCUMENTDATA);
        if (!command || !data || !data->GetMergedDocument()) return 1;
        // Filled before processing, since the command copies from its own data when it runs. With
        // nil settings the command goes out with the data it was created with.
        if (settings) *data->GetMergedDocument() = *settings;
        Utils<ITBCommands> commands;
        // The product's own command processing is preferred; the host's is the fallback when that
        // utility is absent.
        const ErrorCode result = commands ? commands->ProcessCommand(command) : CmdUtils::ProcessCommand(command);
        // The caller hears of the failure; the commands after it still run.
        if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return result;
    }

    // Two walks share one checker, and its flag survives from the first to the second. A document
    // or utility that can't be had answers kFalse, the same as a document without tags.
    bool16 DocumentContainsTabrovaTags(UIDRef document) override
    {
        InterfacePtr<IDocument> doc(document, IID_IDOCUMENT);
        Utils<ITBUtils> utils;
        if (!doc || !utils) return kFalse;
        TBMergedDocDataCheckerTagProcessor checker(document);
        utils->DoTagProcessor(doc, &checker);
        // The document walk goes through the stories only; the frames are walked apart.
        if (!checker.ContainsTags()) TBFrameProcessorManager(document).ProcessFrames(&checker);
        return checker.ContainsTags() ? kTrue : kFalse;
    }

    void ShowReport(K2Vector<UIDRef> documents) override
    {
        Utils<ITBReports> reports;
        if (reports) reports->ReportMergedDocumentData(documents);
    }

    // Nil settings end the call before a creator exists. The creator lives on the stack for this
    // one run, so nothing carries over to the next; templateDocument is passed on by reference and
    // may come back changed.
    bool16 Paginate(UIDRef& templateDocument, const UIDRef& source, ITBProductGroupWrapper* wrapper,
                    MergedDocument* settings) override
    {
        if (!settings) return kFalse;
        TBCreateMergedDocument creator;
        CopySettings(*settings, creator);
        creator.SetProductGroupWrapper(wrapper);
        return creator.Paginate(templateDocument, source);
    }

    // Prepared exactly as in Paginate, so the preview works from the same settings; only the last
    // call and its page number differ.
    bool16 ShowPreview(UIDRef& templateDocument, const UIDRef& source, ITBProductGroupWrapper* wrapper,
                       int32 previewPage, MergedDocument* settings) override
    {
        if (!settings) return kFalse;
        TBCreateMergedDocument creator;
        CopySettings(*settings, creator);
        creator.SetProductGroupWrapper(wrapper);
        return creator.ShowPreview(templateDocument, source, previewPage);
    }

    // Answers 0 for nil settings, which the caller can't tell from a 0 the creator returns.
    int32 GetLastPaginatePage(UIDRef& templateDocument, const UIDRef& source, ITBProductGroupWrapper* wrapper,
                              MergedDocument* settings) override
    {
        if (!settings) return 0;
        TBCreateMergedDocument creator;
        CopySettings(*settings, creator);
        creator.SetProductGroupWrapper(wrapper);
        return creator.GetLastPaginatePage(templateDocument, source);
    }

    // Something without a page list counts as 0 pages.
    int32 GetNumberOfPages(UIDRef& document) override
    {
        InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
        return pages ? pages->GetPageCount() : 0;
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBMergedDocumentFacade, kTBMergedDocumentFacadeImpl)

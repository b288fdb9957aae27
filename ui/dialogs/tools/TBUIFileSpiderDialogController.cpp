/*
 * Checks a folder and a page range, then has the pictures placed by one of two routes. The
 * standard route scans the folder with a spider and gives the files it found to the content
 * processor; the customer route gives the processor the folder itself. IsCustomerMode is asked
 * both when the dialog opens and when it is applied, so the disabled box and the route follow the
 * same setting. The observer only fills the folder box, which validation and applying read later.
 */
#include "TBUIFileSpiderDialogController.h"
#include "TBUIFileSpiderDialogObserver.h"

#include "ITBContentProcessor.h"
#include "ITBFileSpider.h"
#include "ITBPreferenceManager.h"
#include "ITBUIUtils.h"
#include "TBID.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "base/FileUtils.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "layout/IPageList.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/UIIDs.h"
#include "user/CAlert.h"
#include "user/SDKFolderChooser.h"

REGISTER_IMPLEMENTATION(TBUIFileSpiderDialogController, kTBUIFileSpiderDialogControllerImpl)
REGISTER_IMPLEMENTATION(TBUIFileSpiderDialogObserver, kTBUIFileSpiderDialogObserverImpl)

namespace {

constexpr WidgetID kFileSpiderFolderWidgetID{0x8ccc6};
constexpr WidgetID kFileSpiderChooseWidgetID{0x8ccc7};
constexpr WidgetID kFileSpiderFirstPageWidgetID{0x8ccc9};
constexpr WidgetID kFileSpiderLastPageWidgetID{0x8ccca};
constexpr WidgetID kFileSpiderPartialNamesWidgetID{0x8cccb};

// Gives 0 without a front document or page list. Validation then refuses whatever range is typed,
// because a first page of 1 or more is already above the count.
int32 FileSpiderPageCount()
{
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> front(layout ? layout->QueryFrontDocument() : nullptr);
    InterfacePtr<IPageList> pages(front, IID_IPAGELIST);
    return pages ? pages->GetPageCount() : 0;
}

// A page number as typed, cut toward zero to a whole number.
int32 FileSpiderPage(ITBUIUtils* utils, const WidgetID& widget)
{
    // 2.9 becomes page 2, while 0.9 becomes 0 and is refused by the range check.
    return static_cast<int32>(::ToDouble(utils->GetValue(widget)));
}

}  // namespace

// Missing preferences or a failed lookup count as the standard route. The comparison is with the
// exact name, so any other variant is standard too.
bool16 TBUIFileSpiderDialogController::IsCustomerMode()
{
    InterfacePtr<ITBPreferenceManager> settings(QuerySessionPreferences<ITBPreferenceManager>());
    PMString variant;
    if (!settings || !settings->GetKeyValue(PMString("CustomerVariant", PMString::kDontTranslateDuringCall), variant,
                                            PMString("Tabrova", PMString::kDontTranslateDuringCall)))
        return kFalse;
    return variant == PMString("Wexmoor", PMString::kDontTranslateDuringCall) ? kTrue : kFalse;
}

void TBUIFileSpiderDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    // The range is preset to end at the document's last page; the first page box is not touched
    // here.
    utils->SetValue(kFileSpiderLastPageWidgetID, PMReal(FileSpiderPageCount()), kTrue);
    // The customer route returns before the partial names box is read, so the box is disabled
    // instead of offering a choice without effect.
    if (IsCustomerMode()) utils->EnableWidget(kFileSpiderPartialNamesWidgetID, kFalse);
}

WidgetID TBUIFileSpiderDialogController::ValidateDialogFields(IActiveContext*)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return kInvalidWidgetID;
    if (utils->GetText(kFileSpiderFolderWidgetID).IsEmpty()) {
        CAlert::InformationAlert(PMString("0x53500kTBFileSpiderDialogPleaseSelectText"));
        return kFileSpiderFolderWidgetID;
    }
    const int32 count = FileSpiderPageCount();
    const int32 first = FileSpiderPage(utils, kFileSpiderFirstPageWidgetID);
    const int32 last = FileSpiderPage(utils, kFileSpiderLastPageWidgetID);
    WidgetID wrong = kInvalidWidgetID;
    // The first page box is tested first and takes the focus when both are wrong. In a document of
    // 10 pages, 5 to 3 and 0 to 4 point to the first box, and 2 to 12 to the last.
    if (last < first || first < 1 || first > count)
        wrong = kFileSpiderFirstPageWidgetID;
    else if (last < 1 || last > count)
        wrong = kFileSpiderLastPageWidgetID;
    if (wrong != kInvalidWidgetID) CAlert::InformationAlert(PMString("0x53500kTBFileSpiderInvalidPageRangeText"));
    return wrong;
}

void TBUIFileSpiderDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBFileSpider> spider(static_cast<ITBFileSpider*>(CreateObject(kTBFileSpiderBoss, IID_ITBFILESPIDER)));
    // The processor is another interface on the spider's boss, so one object, created anew for
    // each OK, both finds the files and places them.
    InterfacePtr<ITBContentProcessor> processor(spider, IID_ITBCONTENTPROCESSOR);
    if (!utils || !spider || !processor) return;
    const PMString folder = utils->GetText(kFileSpiderFolderWidgetID);
    const int32 first = FileSpiderPage(utils, kFileSpiderFirstPageWidgetID);
    const int32 last = FileSpiderPage(utils, kFileSpiderLastPageWidgetID);
    if (IsCustomerMode()) {
        // The range is set on the processor beforehand because the import call takes only the
        // folder.
        processor->SetPageRange(first, last);
        processor->Process_Wexmoor(folder);
        return;
    }
    spider->SetupUI(utils);
    const bool16 completed = spider->Scan(folder);
    // The spider is given the dialog's utilities only for the length of the scan. They are taken
    // away before the result is tested, so that a scan that did not complete does not leave them
    // set.
    spider->SetupUI(nullptr);
    const bool16 partial = utils->IsChecked(kFileSpiderPartialNamesWidgetID);
    // An incomplete scan places nothing, since a partial file list could leave frames without
    // their picture.
    if (!completed) return;
    // Range and match mode must be set before ProcessTaggedFrames, which is passed nothing but the
    // files.
    processor->SetPageRange(first, last);
    processor->SetPartialNameMatch(partial ? 1 : 0);
    processor->ProcessTaggedFrames(spider->GetFiles());
}

void TBUIFileSpiderDialogObserver::AutoAttach()
{
    CDialogObserver::AutoAttach();
    if (IPanelControlData* panel = GetOwnPanel(); panel)
        AttachToWidget(kFileSpiderChooseWidgetID, IID_IBOOLEANCONTROLDATA, panel);
}

void TBUIFileSpiderDialogObserver::AutoDetach()
{
    CDialogObserver::AutoDetach();
    if (IPanelControlData* panel = GetOwnPanel(); panel)
        DetachFromWidget(kFileSpiderChooseWidgetID, IID_IBOOLEANCONTROLDATA, panel);
}

void TBUIFileSpiderDialogObserver::Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy)
{
    CDialogObserver::Update(message, subject, protocol, changedBy);
    InterfacePtr<IControlView> widget(subject, IID_ICONTROLVIEW);
    // A button reports through its boolean state, and only the change to true is a press. Without
    // this test other notices from the button would open the chooser as well.
    if (!widget || widget->GetWidgetID() != kFileSpiderChooseWidgetID || message != kTrueStateMessage) return;
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    SDKFolderChooser chooser;
    chooser.SetTitle(PMString("0x53500kTBFileSpiderDialogScanDlgTtlText"));
    chooser.ShowDialog();
    // Cancelling keeps the folder that was in the box before.
    if (!chooser.IsChosen()) return;
    utils->SetText(kFileSpiderFolderWidgetID, TBUIUntranslated(FileUtils::SysFileToPMString(chooser.GetIDFile())),
                   kTrue);
}

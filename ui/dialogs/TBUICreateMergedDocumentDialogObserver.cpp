/*
 * Runs the merged-document dialog: it fills the widgets from the settings stored in the front
 * document, follows the user's changes, and places or takes away a preview in that document.
 * Settings, preview flag and undo counts live in file-level variables, which the observer shares
 * with the apply and cancel routines at the end. AutoAttach sets them before it fills the widgets,
 * since filling already runs Update. A change goes from Update into the settings and on to
 * RefreshPreview, which undoes the old preview and has the facade place a new one. On confirmation
 * the same settings are stored in the document and handed to pagination.
 */
#include "TBUICreateMergedDocumentDialogObserver.h"

#include "ITBMergedDocumentData.h"
#include "ITBMergedDocumentFacade.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBUIRecordPanelSearchResults.h"
#include "ITBUIRecordPanelSearchResultsHolder.h"
#include "ITBUIUtils.h"
#include "TBUICreateMergedDocumentDialogController.h"
#include "TBUIID.h"
#include "commands/CmdUtils.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IDialogUtils.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelMgr.h"
#include "ui/UIIDs.h"
#include "user/CAlert.h"

#include <algorithm>
#include <cmath>

REGISTER_IMPLEMENTATION(TBUICreateMergedDocumentDialogObserver, kTBUICreateMergedDocumentDialogObserverImpl)

namespace {

// The dialog's working settings: direction 1 in rows, 2 in columns; records pagination 0 one
// record per page range, 1 several per page, 2 one per document.
struct TBUIMergedDocumentSettings {
    int32 fDirection = 1;
    int32 fRecordsPagination = 0;
    PMReal fHorizontalSpacing{0.0};
    PMReal fVerticalSpacing{0.0};
    // A limit is a number plus a switch. They are kept apart so that the number stays in its box
    // and in the stored settings while the switch is off.
    int32 fMultipleLimit = 50;
    bool16 fMultipleLimitOn = kFalse;
    int32 fPerDocumentLimit = 5;
    bool16 fPerDocumentLimitOn = kFalse;
    int32 fPerPageLimit = 50;
    bool16 fPerPageLimitOn = kFalse;
    bool16 fShowReport = kFalse;
    bool16 fRemoveEmptyFieldParaTags = kFalse;
};

// Outlives the dialog: the next opening starts from what is left here, and MergedResetSettings
// decides which parts carry over.
TBUIMergedDocumentSettings gMergedSettings;
// Tells whether a preview is believed to be in the template. Update can run while the widgets are
// being filled, and a kFalse here makes RefreshPreview return at once.
bool16 gMergedPreviewShown = kFalse;
// The template's undo step count when the dialog opened. Steps up to this count were there before
// and must never be undone from here.
int32 gMergedUndoBaseline = 0;
// The template's step count the last preview left: a step made since belongs to someone else.
int32 gMergedPreviewTop = 0;

// Each preview is one undo step of this name, so that taking it away undoes nothing else.
constexpr const char* kMergedPreviewStepKey = "0x53500kTBMergedDocumentPreviewStepKey";

// The widgets the observer listens to, in the order it attaches to them, with their data.
struct MergedObservedWidget {
    WidgetID fWidget;
    PMIID fProtocol;
};
// AttachWidgets walks this one table for both attaching and detaching, so the two stay matched.
// The three limit count boxes are not in it: their numbers are picked up by MergedReadWidgets when
// a preview, a page change or the confirmation needs them.
const MergedObservedWidget kMergedObserved[] = {
    {kTBUIMergedDocModeWidgetID, IID_ISTRINGLISTCONTROLDATA},
    {kTBUIMergedDocRowsWidgetID, IID_ITRISTATECONTROLDATA},
    {kTBUIMergedDocColumnsWidgetID, IID_ITRISTATECONTROLDATA},
    {kTBUIMergedDocPreviewWidgetID, IID_ITRISTATECONTROLDATA},
    {kTBUIMergedDocShowReportWidgetID, IID_ITRISTATECONTROLDATA},
    {kTBUIMergedDocRemoveEmptyWidgetID, IID_ITRISTATECONTROLDATA},
    {kTBUIMergedDocPreviewPageWidgetID, IID_ITEXTCONTROLDATA},
    {kTBUIMergedDocVerticalSpacingWidgetID, IID_ITEXTCONTROLDATA},
    {kTBUIMergedDocHorizontalSpacingWidgetID, IID_ITEXTCONTROLDATA},
    {kTBUIMergedDocNextPageWidgetID, IID_ITRISTATECONTROLDATA},
    {kTBUIMergedDocFirstPageWidgetID, IID_ITRISTATECONTROLDATA},
    {kTBUIMergedDocPreviousPageWidgetID, IID_ITRISTATECONTROLDATA},
    {kTBUIMergedDocLastPageWidgetID, IID_ITRISTATECONTROLDATA},
    {kTBUIMergedDocPerPageLimitWidgetID, IID_ITRISTATECONTROLDATA},
    {kTBUIMergedDocMultipleLimitWidgetID, IID_ITRISTATECONTROLDATA},
    {kTBUIMergedDocPerDocumentLimitWidgetID, IID_ITRISTATECONTROLDATA},
    {kTBUIMergedDocRowsIconWidgetID, IID_ITRISTATECONTROLDATA},
    {kTBUIMergedDocColumnsIconWidgetID, IID_ITRISTATECONTROLDATA},
};

// Enabled in records pagination 1 alone, where several records share a page and direction and
// spacing have a meaning.
const WidgetID kMergedLayoutWidgets[] = {
    kTBUIMergedDocLayoutGroupWidgetID,       kTBUIMergedDocLayoutLabel1WidgetID,
    kTBUIMergedDocLayoutLabel2WidgetID,      kTBUIMergedDocLayoutLabel3WidgetID,
    kTBUIMergedDocLayoutLabel4WidgetID,      kTBUIMergedDocLayoutLabel5WidgetID,
    kTBUIMergedDocLayoutLabel6WidgetID,      kTBUIMergedDocRowsWidgetID,
    kTBUIMergedDocColumnsWidgetID,           kTBUIMergedDocHorizontalSpacingWidgetID,
    kTBUIMergedDocVerticalSpacingWidgetID,
};

// These follow the preview check box: without a preview there is no page to choose.
const WidgetID kMergedPreviewWidgets[] = {
    kTBUIMergedDocPreviewPageLabelWidgetID, kTBUIMergedDocPreviewPageWidgetID, kTBUIMergedDocFirstPageWidgetID,
    kTBUIMergedDocPreviousPageWidgetID,     kTBUIMergedDocNextPageWidgetID,    kTBUIMergedDocLastPageWidgetID,
};

void MergedAlert(const char* key)
{
    CAlert::ErrorAlert(PMString(key));
}

// Brings a list index or a stored number into the range 0 to 2. A value such as -1 or 3 becomes 0,
// so the rest of the code can compare with 0, 1 and 2 without a further case.
int32 MergedMode(int32 index)
{
    return index == 1 || index == 2 ? index : 0;
}

// A box's number truncated toward zero; 0 when it cannot be read.
int32 MergedWholeNumber(ITBUIUtils* utils, const WidgetID& box)
{
    bool16 blank = kFalse, failed = kFalse;
    const double value = ::ToDouble(utils->GetValue(box, &blank, &failed));
    if (blank || failed || !std::isfinite(value)) return 0;
    // The clamp comes before the cast because casting a double outside the int32 range is
    // undefined: 3000000000 becomes 2147483647, and -3.7 becomes -3. NaN has to be turned away
    // earlier, as clamping would let it through.
    return static_cast<int32>(std::trunc(std::clamp(value, -2147483648.0, 2147483647.0)));
}

PMReal MergedNumber(ITBUIUtils* utils, const WidgetID& box)
{
    bool16 blank = kFalse, failed = kFalse;
    const PMReal value = utils->GetValue(box, &blank, &failed);
    // A blank or unreadable spacing box counts as no spacing, so a half-typed number does not stop
    // the preview.
    return blank || failed ? PMReal(0.0) : value;
}

// Puts the defaults back but keeps the three limit switches and the remove-empty choice from the
// last use of the dialog. They last only when the document has no stored settings, since
// MergedLoadSettings then overwrites them.
void MergedResetSettings()
{
    TBUIMergedDocumentSettings reset;
    reset.fMultipleLimitOn = gMergedSettings.fMultipleLimitOn;
    reset.fPerDocumentLimitOn = gMergedSettings.fPerDocumentLimitOn;
    reset.fPerPageLimitOn = gMergedSettings.fPerPageLimitOn;
    reset.fRemoveEmptyFieldParaTags = gMergedSettings.fRemoveEmptyFieldParaTags;
    gMergedSettings = reset;
}

void MergedLoadSettings(const ITBMergedDocumentData::MergedDocument& stored)
{
    TBUIMergedDocumentSettings& s = gMergedSettings;
    s.fHorizontalSpacing = stored.fHorizontalGap;
    s.fVerticalSpacing = stored.fVerticalGap;
    // A stored 0 is kept as it is, and anything but 0, 1 and 2 becomes 1. FillWidgets ticks the
    // columns button for 0, so the next MergedReadWidgets turns it into 2.
    s.fDirection = stored.fDirection == 0 || stored.fDirection == 2 ? stored.fDirection : 1;
    s.fRecordsPagination = MergedMode(stored.fRecordsPagination);
    // The limits pair up by meaning, not by name: fMultipleLimit is the stored pages per document,
    // fPerDocumentLimit the number of documents, and fPerPageLimit the records per document.
    // MergedStoredValue has to use the same pairs in reverse, or a number would change its box
    // between two openings.
    s.fMultipleLimit = stored.fMaxPagesPerDocument;
    s.fPerDocumentLimit = stored.fMaxDocuments;
    s.fMultipleLimitOn = stored.fLimitPagesPerDocument;
    s.fPerDocumentLimitOn = stored.fLimitDocuments;
    s.fRemoveEmptyFieldParaTags = stored.fRemoveEmptyFieldParas;
    s.fPerPageLimit = stored.fMaxRecordsPerDocument;
    s.fPerPageLimitOn = stored.fLimitRecordsPerDocument;
    s.fShowReport = stored.fShowReport;
}

// Builds the value handed to the facade from the shared settings, not from the widgets. Callers
// that need what is in the boxes must run MergedReadWidgets first, as previewing, paging and
// applying do.
ITBMergedDocumentData::MergedDocument MergedStoredValue()
{
    const TBUIMergedDocumentSettings& s = gMergedSettings;
    ITBMergedDocumentData::MergedDocument value;
    value.fHorizontalGap = s.fHorizontalSpacing;
    value.fVerticalGap = s.fVerticalSpacing;
    value.fDirection = s.fDirection == 1 || s.fDirection == 2 ? s.fDirection : 0;
    value.fRecordsPagination = MergedMode(s.fRecordsPagination);
    value.fMaxPagesPerDocument = s.fMultipleLimit;
    value.fMaxDocuments = s.fPerDocumentLimit;
    value.fLimitPagesPerDocument = s.fMultipleLimitOn;
    value.fLimitDocuments = s.fPerDocumentLimitOn;
    value.fRemoveEmptyFieldParas = s.fRemoveEmptyFieldParaTags;
    value.fMaxRecordsPerDocument = s.fPerPageLimit;
    value.fLimitRecordsPerDocument = s.fPerPageLimitOn;
    value.fShowReport = s.fShowReport;
    return value;
}

// Collects what Update does not store: spacings and limit numbers, along with mode and direction.
// The limit switches, the report choice and the remove-empty choice are left alone, because Update
// records them as they are clicked.
void MergedReadWidgets(ITBUIUtils* utils)
{
    TBUIMergedDocumentSettings& s = gMergedSettings;
    s.fRecordsPagination = MergedMode(utils->GetSelectedIndex(kTBUIMergedDocModeWidgetID));
    // With neither button ticked the earlier direction stays, so there is no third outcome to
    // handle.
    if (utils->IsChecked(kTBUIMergedDocRowsWidgetID))
        s.fDirection = 1;
    else if (utils->IsChecked(kTBUIMergedDocColumnsWidgetID))
        s.fDirection = 2;
    s.fVerticalSpacing = MergedNumber(utils, kTBUIMergedDocVerticalSpacingWidgetID);
    s.fHorizontalSpacing = MergedNumber(utils, kTBUIMergedDocHorizontalSpacingWidgetID);
    s.fMultipleLimit = MergedWholeNumber(utils, kTBUIMergedDocMultipleLimitCountWidgetID);
    s.fPerPageLimit = MergedWholeNumber(utils, kTBUIMergedDocPerPageLimitCountWidgetID);
    s.fPerDocumentLimit = MergedWholeNumber(utils, kTBUIMergedDocPerDocumentLimitCountWidgetID);
}

InterfacePtr<IDocument> MergedFrontDocument()
{
    Utils<ILayoutUIUtils> layout;
    return InterfacePtr<IDocument>(layout ? layout->QueryFrontDocument() : nullptr);
}

// The data source the opener named, or an empty reference.
UIDRef MergedProjectRef(const IPMUnknown* dialog)
{
    InterfacePtr<IUIDData> data(dialog, IID_IUIDDATA);
    const UIDRef reference = data ? data->Get() : UIDRef();
    // The reference counts only if it leads to a data source. A missing database, or an object
    // without ITBProject, gives an empty UIDRef, which callers recognise by its nil GetDataBase().
    InterfacePtr<ITBProject> project(reference.GetDataBase() ? reference : UIDRef(), IID_ITBPROJECT);
    return project ? reference : UIDRef();
}

// Where the records come from: all of the data source's, the record panel's hits of it, or
// none (a search is shown whose hits all belong to other data sources).
enum class MergedRecords { kAll, kHits, kNoHitsOfSource };

// Sets wrapper only for kHits. For kAll it stays nil, and that nil goes on to the facade to stand
// for every record; for kNoHitsOfSource it is nil too, so callers must look at the result and not
// at the wrapper alone.
MergedRecords MergedRecordSource(const UIDRef& project, ITBProductGroupWrapper*& wrapper)
{
    wrapper = nullptr;
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IPanelMgr> panels(application, IID_IPANELMGR);
    IControlView* panel = panels ? panels->GetPanelFromWidgetID(kTBUIRecordPanelWidgetID) : nullptr;
    InterfacePtr<ITBUIRecordPanelSearchResultsHolder> holder(panel, IID_ITBUIRECORDPANELSEARCHRESULTSHOLDER);
    // The panel manager may hand back an outer view that does not carry the search results itself.
    // The widget of the same ID inside it is then tried before the search is taken as absent.
    if (!holder && panel) {
        InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
        IControlView* inside = widgets ? widgets->FindWidget(kTBUIRecordPanelWidgetID) : nullptr;
        holder = InterfacePtr<ITBUIRecordPanelSearchResultsHolder>(inside, IID_ITBUIRECORDPANELSEARCHRESULTSHOLDER);
    }
    // Without the record panel or a search shown in it, the merged documents take every
    // record rather than none.
    InterfacePtr<ITBUIRecordPanelSearchResults> results(holder ? holder->QuerySearchResults() : nullptr);
    InterfacePtr<IBoolData> searching(results, IID_IBOOLDATA);
    // A nil result list gives a nil flag, so this line also proves that results can be used in the
    // loop below.
    if (!searching || !searching->Get()) return MergedRecords::kAll;
    // The record panel shows one data source at a time: its hits are this one's or none are.
    InterfacePtr<ITBProject> source(project, IID_ITBPROJECT);
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    bool ours = false;
    for (int32 i = 0; records && !ours && i < results->CountHits(); ++i) {
        ITBRecord* record = results->GetHit(i).GetRecord();
        // An equal identifier is not enough, since another data source could use the same one. The
        // record found in this source must be the very object that the search hit; one such hit
        // settles the matter and ends the loop. A search without hits leaves ours false.
        ours = record && records->GetByUniqueIdentifier(record->GetUniqueIdentifier()) == record;
    }
    if (!ours) return MergedRecords::kNoHitsOfSource;
    wrapper = results->QueryProductGroupWrapper(source.get());
    return wrapper ? MergedRecords::kHits : MergedRecords::kNoHitsOfSource;
}

// The preview's page count; 1 when nothing can be placed.
int32 MergedLastPage(UIDRef document, const UIDRef& project)
{
    Utils<ITBMergedDocumentFacade> facade;
    ITBProductGroupWrapper* wrapper = nullptr;
    if (!facade || !project.GetDataBase() ||
        MergedRecordSource(project, wrapper) == MergedRecords::kNoHitsOfSource)
        return 1;
    // The count depends on the current settings, so both callers read the widgets before they ask.
    // With several records per page, for example, other spacings can give another number of pages.
    ITBMergedDocumentData::MergedDocument value = MergedStoredValue();
    return facade->GetLastPaginatePage(document, project, wrapper, &value);
}

// Undoes the preview placed since the dialog opened, and nothing else: when a newer step
// lies on top of it, both stay and the user is told.
bool MergedRemovePreview(const UIDRef& document)
{
    IDataBase* db = document.GetDataBase();
    if (!db) return true;
    // With a baseline of 4, a preview raises the count to 5 and gMergedPreviewTop becomes 5. One
    // more edit makes it 6, which differs from 5, so nothing is undone. At 4 or below there is
    // nothing to take away.
    if (CmdUtils::GetUndoStepCount(db) > gMergedUndoBaseline && CmdUtils::GetUndoStepCount(db) != gMergedPreviewTop) {
        MergedAlert("0x53500kTBMergedDocumentPreviewNotNewestKey");
        return false;
    }
    while (CmdUtils::GetUndoStepCount(db) > gMergedUndoBaseline) {
        // The count alone can mislead: if the preview was undone by hand and another edit made,
        // the count is again 5. The step's name tells the two apart, so the foreign edit stays.
        if (CmdUtils::GetUndoStepName(db) != PMString(kMergedPreviewStepKey) || CmdUtils::Undo(db) != kSuccess) {
            MergedAlert("0x53500kTBMergedDocumentPreviewNotNewestKey");
            return false;
        }
    }
    return true;
}

// Places the preview page the page box names (corrected to the last page); false when
// nothing could be shown.
bool MergedShowPreview(ITBUIUtils* utils, const IPMUnknown* dialog, UIDRef document)
{
    const UIDRef project = MergedProjectRef(dialog);
    Utils<ITBMergedDocumentFacade> facade;
    if (!utils || !project.GetDataBase() || !facade) return false;
    MergedReadWidgets(utils);
    int32 page = 1;
    // An empty, unreadable, zero or negative page number counts as page 1.
    if (const int32 typed = MergedWholeNumber(utils, kTBUIMergedDocPreviewPageWidgetID); typed > 0) page = typed;
    const int32 last = MergedLastPage(document, project);
    if (last < page) {
        page = last;
        // With 9 typed and 4 pages, the box is set to 4 and page 4 is shown. The set does not
        // notify, because this call is already placing that page.
        utils->SetValue(kTBUIMergedDocPreviewPageWidgetID, PMReal(page), kFalse);
    }
    ITBProductGroupWrapper* wrapper = nullptr;
    // MergedLastPage has answered 1 for this case without a message, so the user is told here,
    // before any undo step is opened.
    if (MergedRecordSource(project, wrapper) == MergedRecords::kNoHitsOfSource) {
        MergedAlert("0x53500kTBMergedDocumentNoHitsOfSourceKey");
        return false;
    }
    ITBMergedDocumentData::MergedDocument value = MergedStoredValue();
    bool16 shown = kFalse;
    {
        // The inner block closes the named sequence before the step count is read. Read inside the
        // block, the count could miss the preview's own step, and the next removal would take the
        // preview for somebody else's edit.
        const PMString name(kMergedPreviewStepKey);
        CmdUtils::SequenceContext step(name);
        shown = facade->ShowPreview(document, project, wrapper, page, &value);
    }
    gMergedPreviewTop = CmdUtils::GetUndoStepCount(document.GetDataBase());
    // A preview that failed halfway leaves nothing behind.
    if (!shown) MergedRemovePreview(document);
    return shown != kFalse;
}

}  // namespace

void TBUICreateMergedDocumentDialogObserver::AttachWidgets(bool attach)
{
    IPanelControlData* panel = GetOwnPanel();
    for (const MergedObservedWidget& widget : kMergedObserved) {
        if (attach)
            AttachToWidget(widget.fWidget, widget.fProtocol, panel);
        else
            DetachFromWidget(widget.fWidget, widget.fProtocol, panel);
    }
}

// Attaches first, then prepares the shared state, then fills the widgets. Without utilities or a
// front document the dialog stays attached but unfilled, and fTemplate is not set.
void TBUICreateMergedDocumentDialogObserver::AutoAttach()
{
    CDialogObserver::AutoAttach();
    if (!GetOwnPanel()) return;
    AttachWidgets(true);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<IDocument> front = MergedFrontDocument();
    if (!utils || !front) return;
    fTemplate = ::GetUIDRef(front.get());
    MergedResetSettings();
    // A document without stored settings keeps what MergedResetSettings left.
    if (InterfacePtr<ITBMergedDocumentData> stored(fTemplate, IID_ITBMERGEDDOCUMENTDATA); stored)
        if (const ITBMergedDocumentData::MergedDocument* value = stored->GetMergedDocument(); value)
            MergedLoadSettings(*value);
    Utils<ITBMergedDocumentFacade> facade;
    const int32 pages = facade ? facade->GetNumberOfPages(fTemplate) : 0;
    gMergedPreviewShown = kFalse;
    // Must be taken before FillWidgets, whose notifications can reach the preview code. Top equals
    // baseline as long as no preview has been placed.
    gMergedUndoBaseline = CmdUtils::GetUndoStepCount(fTemplate.GetDataBase());
    gMergedPreviewTop = gMergedUndoBaseline;
    ShowLimitPair(utils);
    FillWidgets(utils);
    UpdateEnabling(utils);
    // Entry 1, several records per page, gets kTrue for a template of 0 or 1 pages and kFalse from
    // 2 pages on. A missing facade counts as 0 pages.
    utils->SetListItemState(kTBUIMergedDocModeWidgetID, 1, pages < 2 ? kTrue : kFalse);
}

void TBUICreateMergedDocumentDialogObserver::AutoDetach()
{
    CDialogObserver::AutoDetach();
    if (GetOwnPanel()) AttachWidgets(false);
}

// The mode lies between 0 and 2, so exactly one pair of switch and count box is shown; mode 2, for
// instance, shows the per-document pair. The dialog is laid out again afterwards because the
// visible widgets have changed.
void TBUICreateMergedDocumentDialogObserver::ShowLimitPair(ITBUIUtils* utils)
{
    const int32 mode = gMergedSettings.fRecordsPagination;
    utils->ShowWidget(kTBUIMergedDocPerPageLimitWidgetID, mode == 0);
    utils->ShowWidget(kTBUIMergedDocPerPageLimitCountWidgetID, mode == 0);
    utils->ShowWidget(kTBUIMergedDocMultipleLimitWidgetID, mode == 1);
    utils->ShowWidget(kTBUIMergedDocMultipleLimitCountWidgetID, mode == 1);
    utils->ShowWidget(kTBUIMergedDocPerDocumentLimitWidgetID, mode == 2);
    utils->ShowWidget(kTBUIMergedDocPerDocumentLimitCountWidgetID, mode == 2);
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    if (Utils<IDialogUtils> dialogs; dialogs && view) dialogs->RelayoutDialog(view.get());
}

// Notifies for most widgets so that dependent parts react as they do to a click. No preview can
// start from here: the preview box is cleared first, and AutoAttach has set gMergedPreviewShown to
// kFalse.
void TBUICreateMergedDocumentDialogObserver::FillWidgets(ITBUIUtils* utils)
{
    // Copied first: each notifying set below runs Update, which reads its widget back.
    const TBUIMergedDocumentSettings s = gMergedSettings;
    utils->SetChecked(kTBUIMergedDocPreviewWidgetID, kFalse, kTrue);
    // A list shorter than expected keeps its own selection instead of being given an index it
    // lacks.
    if (s.fRecordsPagination < utils->GetListLength(kTBUIMergedDocModeWidgetID))
        utils->SelectIndex(kTBUIMergedDocModeWidgetID, s.fRecordsPagination, kTrue, kTrue);
    utils->SetChecked(kTBUIMergedDocRowsWidgetID, s.fDirection == 1, kFalse);
    utils->SetChecked(kTBUIMergedDocColumnsWidgetID, s.fDirection != 1, kFalse);
    utils->SetValue(kTBUIMergedDocVerticalSpacingWidgetID, s.fVerticalSpacing, kTrue);
    utils->SetValue(kTBUIMergedDocHorizontalSpacingWidgetID, s.fHorizontalSpacing, kTrue);
    utils->SetValue(kTBUIMergedDocPreviewPageWidgetID, PMReal(1), kTrue);
    utils->SetChecked(kTBUIMergedDocRemoveEmptyWidgetID, s.fRemoveEmptyFieldParaTags, kTrue);
    utils->SetChecked(kTBUIMergedDocShowReportWidgetID, s.fShowReport, kTrue);
    utils->SetValue(kTBUIMergedDocMultipleLimitCountWidgetID, PMReal(s.fMultipleLimit), kTrue);
    utils->SetValue(kTBUIMergedDocPerPageLimitCountWidgetID, PMReal(s.fPerPageLimit), kTrue);
    utils->SetValue(kTBUIMergedDocPerDocumentLimitCountWidgetID, PMReal(s.fPerDocumentLimit), kTrue);
    utils->SetChecked(kTBUIMergedDocMultipleLimitWidgetID, s.fMultipleLimitOn, kTrue);
    utils->SetChecked(kTBUIMergedDocPerPageLimitWidgetID, s.fPerPageLimitOn, kTrue);
    utils->SetChecked(kTBUIMergedDocPerDocumentLimitWidgetID, s.fPerDocumentLimitOn, kTrue);
    // Undoes whatever the notifications wrote into the shared settings on the way, so they end as
    // they were loaded.
    gMergedSettings = s;
}

// Reads the check boxes themselves, so it must run after they have been set. AutoAttach calls it
// once more after FillWidgets, since the mode change during filling ran it while the limit boxes
// still had their old state.
void TBUICreateMergedDocumentDialogObserver::UpdateEnabling(ITBUIUtils* utils)
{
    const bool16 multiple = gMergedSettings.fRecordsPagination == 1 ? kTrue : kFalse;
    for (const WidgetID& widget : kMergedLayoutWidgets) utils->EnableWidget(widget, multiple);
    utils->EnableWidget(kTBUIMergedDocMultipleLimitCountWidgetID, utils->IsChecked(kTBUIMergedDocMultipleLimitWidgetID));
    utils->EnableWidget(kTBUIMergedDocPerPageLimitCountWidgetID, utils->IsChecked(kTBUIMergedDocPerPageLimitWidgetID));
    utils->EnableWidget(kTBUIMergedDocPerDocumentLimitCountWidgetID,
                        utils->IsChecked(kTBUIMergedDocPerDocumentLimitWidgetID));
    const bool16 preview = utils->IsChecked(kTBUIMergedDocPreviewWidgetID);
    for (const WidgetID& widget : kMergedPreviewWidgets) utils->EnableWidget(widget, preview);
}

// Replaces a preview that is already shown; it never starts the first one. The old one goes before
// the new one is placed, since both would otherwise stand in the template. If it cannot be
// removed, it stays and the flag stays with it.
void TBUICreateMergedDocumentDialogObserver::RefreshPreview(ITBUIUtils* utils)
{
    if (!utils->IsChecked(kTBUIMergedDocPreviewWidgetID) || !gMergedPreviewShown) return;
    if (!MergedRemovePreview(fTemplate)) return;
    gMergedPreviewShown = kFalse;
    if (MergedShowPreview(utils, this, fTemplate)) gMergedPreviewShown = kTrue;
}

void TBUICreateMergedDocumentDialogObserver::PreviewChanged(ITBUIUtils* utils)
{
    const bool16 on = utils->IsChecked(kTBUIMergedDocPreviewWidgetID);
    for (const WidgetID& widget : kMergedPreviewWidgets) utils->EnableWidget(widget, on);
    if (on) {
        if (gMergedPreviewShown) return;
        if (MergedShowPreview(utils, this, fTemplate))
            gMergedPreviewShown = kTrue;
        else
            utils->SetChecked(kTBUIMergedDocPreviewWidgetID, kFalse, kTrue);
    } else if (gMergedPreviewShown && MergedRemovePreview(fTemplate)) {
        gMergedPreviewShown = kFalse;
    }
}

// Moves the number in the page box and leaves the drawing to Update. On page 3 of 5 the next-page
// button sets 4; on page 5 it reaches 6, is cut back to 5 and changes nothing.
void TBUICreateMergedDocumentDialogObserver::Navigate(ITBUIUtils* utils, const WidgetID& button)
{
    const UIDRef project = MergedProjectRef(this);
    if (!project.GetDataBase()) return;
    MergedReadWidgets(utils);
    int32 current = 1;
    if (const int32 typed = MergedWholeNumber(utils, kTBUIMergedDocPreviewPageWidgetID); typed > 0) current = typed;
    int32 target = current;
    const int32 last = MergedLastPage(fTemplate, project);
    if (button == kTBUIMergedDocFirstPageWidgetID)
        target = 1;
    else if (button == kTBUIMergedDocPreviousPageWidgetID)
        target = target - 1;
    else if (button == kTBUIMergedDocNextPageWidgetID)
        target = target + 1;
    else
        target = last;
    // The upper bound is applied last, so the last page wins if the two bounds should ever
    // disagree.
    if (target < 1) target = 1;
    if (last < target) target = last;
    // This set notifies, and that notification is what redraws the preview through RefreshPreview.
    // An unchanged page skips it and saves an undo and a new placement.
    if (target != current) utils->SetValue(kTBUIMergedDocPreviewPageWidgetID, PMReal(target), kTrue);
}

void TBUICreateMergedDocumentDialogObserver::Update(MessageID change, ISubject* subject, PMIID protocol,
                                                    void* changedBy)
{
    CDialogObserver::Update(change, subject, protocol, changedBy);
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!view || !utils) return;
    const WidgetID widget = view->GetWidgetID();
    TBUIMergedDocumentSettings& s = gMergedSettings;
    // The numbers are not stored here: RefreshPreview reads all boxes again when a preview is
    // shown, and otherwise they wait for the next read.
    if (protocol == IID_ITEXTCONTROLDATA) {
        if (widget == kTBUIMergedDocHorizontalSpacingWidgetID || widget == kTBUIMergedDocVerticalSpacingWidgetID ||
            widget == kTBUIMergedDocPreviewPageWidgetID)
            RefreshPreview(utils);
    } else if (protocol == IID_ISTRINGLISTCONTROLDATA) {
        if (widget != kTBUIMergedDocModeWidgetID) return;
        // The mode must be stored before the three calls below, because the first two take it from
        // the shared settings.
        s.fRecordsPagination = MergedMode(utils->GetSelectedIndex(kTBUIMergedDocModeWidgetID));
        ShowLimitPair(utils);
        UpdateEnabling(utils);
        RefreshPreview(utils);
    } else if (protocol == IID_ITRISTATECONTROLDATA) {
        // A push button reports both going down and coming up; acting on the true state alone
        // makes one click move one page.
        const bool16 pressed = change == kTrueStateMessage ? kTrue : kFalse;
        if (widget == kTBUIMergedDocFirstPageWidgetID || widget == kTBUIMergedDocPreviousPageWidgetID ||
            widget == kTBUIMergedDocNextPageWidgetID || widget == kTBUIMergedDocLastPageWidgetID) {
            if (pressed) Navigate(utils, widget);
        } else if (widget == kTBUIMergedDocRowsWidgetID || widget == kTBUIMergedDocRowsIconWidgetID ||
                   widget == kTBUIMergedDocColumnsWidgetID || widget == kTBUIMergedDocColumnsIconWidgetID) {
            // Only the chosen one speaks: the other radio button letting go is no choice.
            if (!pressed) return;
            const bool rows = widget == kTBUIMergedDocRowsWidgetID || widget == kTBUIMergedDocRowsIconWidgetID;
            s.fDirection = rows ? 1 : 2;
            // A click on an icon has to move the radio buttons as well, since MergedReadWidgets
            // looks at those and not at the icons. Without notifying, the pair does not come back
            // through here.
            utils->SetChecked(kTBUIMergedDocRowsWidgetID, rows, kFalse);
            utils->SetChecked(kTBUIMergedDocColumnsWidgetID, !rows, kFalse);
            RefreshPreview(utils);
        } else if (widget == kTBUIMergedDocPreviewWidgetID) {
            PreviewChanged(utils);
        } else if (widget == kTBUIMergedDocShowReportWidgetID) {
            s.fShowReport = utils->IsChecked(widget);
        } else if (widget == kTBUIMergedDocRemoveEmptyWidgetID) {
            s.fRemoveEmptyFieldParaTags = utils->IsChecked(widget);
        } else if (widget == kTBUIMergedDocMultipleLimitWidgetID || widget == kTBUIMergedDocPerPageLimitWidgetID ||
                   widget == kTBUIMergedDocPerDocumentLimitWidgetID) {
            const bool16 on = utils->IsChecked(widget);
            if (widget == kTBUIMergedDocMultipleLimitWidgetID)
                s.fMultipleLimitOn = on;
            else if (widget == kTBUIMergedDocPerPageLimitWidgetID)
                s.fPerPageLimitOn = on;
            else
                s.fPerDocumentLimitOn = on;
            // The count box beside the switch is enabled or disabled to match. The preview is not
            // placed again for a limit.
            UpdateEnabling(utils);
        }
    }
}

// Reads the boxes first, as the count boxes send nothing to Update. The preview is then removed
// before any other change to the document, because MergedRemovePreview refuses once a newer step
// lies on top.
int32 ApplyMergedDocumentDialog(IPMUnknown* dialog)
{
    const UIDRef project = MergedProjectRef(dialog);
    if (!project.GetDataBase()) return 2;
    if (InterfacePtr<ITBUIUtils> utils(dialog, IID_ITBUIUTILS); utils) MergedReadWidgets(utils.get());
    InterfacePtr<IDocument> front = MergedFrontDocument();
    if (!front) return 2;
    UIDRef document = ::GetUIDRef(front.get());
    // Merged documents made from a template that still holds a preview would repeat it.
    if (gMergedPreviewShown && !MergedRemovePreview(document)) return 1;
    Utils<ITBMergedDocumentFacade> facade;
    if (!facade) return 2;
    ITBMergedDocumentData::MergedDocument value = MergedStoredValue();
    // Comes before the search is checked, so the choices stay with the document even when no
    // records can be merged.
    if (facade->SetDocumentDataCmd(document, &value) != kSuccess) {
        MergedAlert("0x53500kTBMergedDocumentSettingsNotStoredKey");
        return 1;
    }
    ITBProductGroupWrapper* wrapper = nullptr;
    if (MergedRecordSource(project, wrapper) == MergedRecords::kNoHitsOfSource) {
        MergedAlert("0x53500kTBMergedDocumentNoHitsOfSourceKey");
        return 1;
    }
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    // Judged by the list that will really be used: the hits when there is a wrapper, otherwise the
    // data source's records, with a missing list counting as empty.
    const bool hasRecords = wrapper ? wrapper->Length() > 0 : records && records->Length() > 0;
    // A run that could not place every record has told the user which; only a data source
    // without records is left to say here.
    if (!facade->Paginate(document, project, wrapper, &value)) {
        if (!hasRecords) MergedAlert("0x53500kTBMergedDocumentNotMadeKey");
        return 1;
    }
    return 0;
}

void CancelMergedDocumentPreview()
{
    // Spares a cancelled dialog that showed no preview from looking at the undo steps, and so from
    // a message about edits made in the meantime.
    if (!gMergedPreviewShown) return;
    if (InterfacePtr<IDocument> front = MergedFrontDocument(); front) MergedRemovePreview(::GetUIDRef(front.get()));
}

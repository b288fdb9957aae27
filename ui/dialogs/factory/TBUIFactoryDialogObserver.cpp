#include "TBUIFactoryDialogObserver.h"

#include "ITBProject.h"
#include "ITBReports.h"
#include "ITBTableController.h"
#include "ITBTagUtils.h"
#include "ITBUITableController.h"
#include "ITBUIUtils.h"
#include "TBID.h"
#include "TBUICustomRelinkSprite.h"
#include "TBUIFactoryDialogState.h"
#include "TBUIID.h"
#include "TBUILinkInfoRow.h"
#include "TBUIUntranslated.h"
#include "drawing/StringUtils.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/UIIDs.h"

REGISTER_IMPLEMENTATION(TBUIFactoryDialogObserver, kTBUIFactoryDialogObserverImpl)

namespace {

constexpr WidgetID kFactoryScriptWidgetID{0x146c45};
constexpr WidgetID kFactoryPreviewWidgetID{0x146c4b};
constexpr WidgetID kFactorySaveWidgetID{0x146cf8};
constexpr WidgetID kFactoryPresetsWidgetID{0x146cf9};
constexpr WidgetID kFactoryLuaReferenceWidgetID{0x146cc8};
constexpr WidgetID kFactorySummaryWidgetID{0x146cf4};
constexpr WidgetID kFactoryAffectedWidgetID{0x146cf5};
constexpr WidgetID kFactoryTableWidgetID{0x8cc02};
constexpr PMIID kFactoryButtonProtocol{0x602};
constexpr PMIID kFactoryStringListProtocol{0x637};
constexpr PMIID kFactoryReferenceProtocol{0x62b};
constexpr PMIID kFactoryTableProtocol{0x5351a};
constexpr MessageID kFactoryPressedMessage{0x768};

struct FactoryWatched {
    WidgetID fWidget;
    PMIID fProtocol;
};
const FactoryWatched kFactoryWatched[] = {{kFactoryTableWidgetID, kFactoryTableProtocol},
                                          {kFactoryPreviewWidgetID, kFactoryButtonProtocol},
                                          {kFactorySaveWidgetID, kFactoryButtonProtocol},
                                          {kFactoryPresetsWidgetID, kFactoryStringListProtocol},
                                          {kFactoryLuaReferenceWidgetID, kFactoryReferenceProtocol}};

PMString FactoryNumber(int32 value)
{
    PMString text;
    text.AppendNumber(value);
    return TBUIUntranslated(text);
}

// `key` translated with its first "^1" (and "^2") replaced.
PMString FactoryCountText(const char* key, int32 first, int32 second = -1)
{
    PMString text(key);
    text.Translate();
    StringUtils::ReplaceStringParameters(&text, FactoryNumber(first), second < 0 ? PMString() : FactoryNumber(second));
    return TBUIUntranslated(text);
}

}  // namespace

ITBProject* TBUIFactoryDialogObserver::QueryDialogProject(IPMUnknown* dialog)
{
    InterfacePtr<IUIDData> reference(dialog, IID_IUIDDATA);
    if (!reference || !reference->Get().GetDataBase()) return nullptr;
    return InterfacePtr<ITBProject>(reference->Get(), IID_ITBPROJECT).forget();
}

bool16 TBUIFactoryDialogObserver::GetFrontDocument(UIDRef& document)
{
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> front(layout ? layout->QueryFrontDocument() : nullptr);
    if (!front) return kFalse;
    document = ::GetUIDRef(front.get());
    return document.GetDataBase() && document.GetUID() != kInvalidUID ? kTrue : kFalse;
}

void TBUIFactoryDialogObserver::AutoAttach()
{
    CDialogObserver::AutoAttach();
    IPanelControlData* panel = GetOwnPanel();
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBProject> project(QueryDialogProject(this));
    if (!panel || !utils || !project) return;
    for (const FactoryWatched& watched : kFactoryWatched) AttachToWidget(watched.fWidget, watched.fProtocol, panel);

    TBUIFactoryDialogState& state = TBUIFactoryDialogState::Get();
    UIDRef document;
    if (!GetFrontDocument(document)) return;
    Utils<ITBTagUtils> tags;
    if (!tags) return;
    state.GetLinks().EmptyList();
    tags->DoCollectCustomRelinkTagData(project, document, state.GetLinks());
    state.SetCollectedCount(state.GetLinks().Length());
    bool16 ids = kFalse;
    for (int32 i = 0; i < state.GetLinks().Length(); ++i) {
        TBCustomRelinkTagData* link = state.GetLinks().GetAt(static_cast<uint32>(i));
        if (!link) continue;
        if (TBUIFactoryDialogState::HasIDs(*link)) ids = kTrue;
        TBUIFactoryDialogState::Reset(*link);
    }
    state.SetHasIDs(ids);
    state.SetVisibleParts(ids ? TBUIFactoryDialogState::kAllParts : TBUIFactoryDialogState::kPartsWithoutIDs);
    FillLinkTable(kFalse);
    utils->SetUntranslatedText(kFactoryAffectedWidgetID, PMString(), kTrue);
}

void TBUIFactoryDialogObserver::AutoDetach()
{
    CDialogObserver::AutoDetach();
    if (IPanelControlData* panel = GetOwnPanel())
        for (const FactoryWatched& watched : kFactoryWatched)
            DetachFromWidget(watched.fWidget, watched.fProtocol, panel);
}

void TBUIFactoryDialogObserver::Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy)
{
    CDialogObserver::Update(message, subject, protocol, changedBy);
    InterfacePtr<IControlView> widget(subject, IID_ICONTROLVIEW);
    if (!widget) return;
    const WidgetID id = widget->GetWidgetID();
    if (id == kFactoryPreviewWidgetID && message == kFactoryPressedMessage) {
        PreviewFactory();
    } else if (id == kFactoryLuaReferenceWidgetID) {
        Utils<ITBReports> reports;
        if (reports) reports->ReportLUACommands();
    }
}

void TBUIFactoryDialogObserver::FillLinkTable(bool16 affected)
{
    IPanelControlData* panel = GetOwnPanel();
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<IPMUnknown> records(this, IID_ITBRECORDLIST);
    IControlView* table = panel ? panel->FindWidget(kFactoryTableWidgetID) : nullptr;
    InterfacePtr<ITBTableController> model(table, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBUITableController> controller(table, IID_ITBUITABLECONTROLLER);
    if (!utils || !records || !model || !controller) return;

    TBUIFactoryDialogState& state = TBUIFactoryDialogState::Get();
    const TBUIFactoryDialogState::Links links(state.GetLinks());
    const PMRect frame = table->GetFrame();
    model->Create(2, links.Length());
    const int32 half = static_cast<int32>(frame.Width().GetValue() / 2);
    model->SetColumn(PMString(), half, 0);
    model->SetColumn(PMString(), half, 1);
    model->SetColumnEnabled(0, kTrue);
    model->SetColumnEnabled(1, kTrue);
    for (int32 i = 0; i < links.Length(); ++i)
        model->SetRow(i, new TBUILinkInfoRow(links.GetAt(static_cast<uint32>(i))));
    model->SetSelectionMode(2);
    model->SelectColumn(-1, kFalse);
    model->SelectRow(-1, kFalse);
    model->SetVScrollPosition(0);
    model->SetHScrollPosition(0);
    model->RemoveSprites(-1);
    auto* sprite = new TBUICustomRelinkSprite(table, frame, model);
    model->AddOverlaySprite(sprite);

    utils->SetUntranslatedText(
        kFactorySummaryWidgetID,
        FactoryCountText("0x53500kTBCustomAdoptSummaryTextKey", model->GetNumberOfRows(), state.GetLinks().Length()),
        kTrue);
    if (affected)
        utils->SetUntranslatedText(kFactoryAffectedWidgetID,
                                   FactoryCountText("0x53500kTBCustomAdoptAffectedTextKey", state.CountAffected()),
                                   kTrue);
    controller->ForceRedraw(nullptr, kTrue);
}

void TBUIFactoryDialogObserver::PreviewFactory()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBProject> project(QueryDialogProject(this));
    Utils<ITBTagUtils> tags;
    if (!utils || !project || !tags) return;
    const PMString script = utils->GetTextWithStraightQuotes(kFactoryScriptWidgetID);
    UIDRef document;
    if (!GetFrontDocument(document)) return;
    TBUIFactoryDialogState& state = TBUIFactoryDialogState::Get();
    state.GetLinks().EmptyList();
    tags->DoCustomRelink(project, document, state.GetLinks(), kTrue, script, state.GetCollectedCount());
    FillLinkTable(kTrue);
}

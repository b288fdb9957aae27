// Selectable dialogs: the switcher that makes and shows their panels, and the bases of
// their controllers and observers (with the host's implementations of them as they are).

#include "objectmodel/Boss.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ServiceRegistry.h"
#include "session/IObserver.h"
#include "session/ISubject.h"
#include "ui/CSelectableDialogController.h"
#include "ui/CSelectableDialogObserver.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IDialogCreator.h"
#include "ui/IListBoxController.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelCreator.h"
#include "ui/ISelectableDialogSwitcher.h"
#include "ui/IStringListControlData.h"
#include "ui/ITextControlData.h"
#include "ui/IWidgetParent.h"

#include "WidgetTree.h"

#include <algorithm>
#include <vector>

namespace {

// The panel a selectable dialog's widgets are found in: the dialog's own panel, or the
// outermost widget holding `widget` when it is in no dialog.
IPanelControlData* SelectableDialogRoot(const IPMUnknown* widget)
{
    InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
    InterfacePtr<IDialog> dialog(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
    InterfacePtr<IPanelControlData> panel(dialog ? static_cast<IPMUnknown*>(dialog->GetDialogPanel()) : widget,
                                          IID_IPANELCONTROLDATA);
    return panel.get();
}

class SelectableDialogSwitcher : public CPMUnknown<ISelectableDialogSwitcher> {
public:
    explicit SelectableDialogSwitcher(IPMUnknown* boss) : CPMUnknown<ISelectableDialogSwitcher>(boss) {}
    ~SelectableDialogSwitcher() override { DetachPanels(); }

    void SetDialogServiceID(ServiceID service, const WidgetID& group, const WidgetID& list,
                            const WidgetID& title) override
    {
        fService = service;
        fGroup = group;
        fList = list;
        fTitle = title;
    }
    ServiceID GetDialogServiceID() const override { return fService; }
    WidgetID GetSelectionListWidgetID() const override { return fList; }

    void LoadDialogPanels() override
    {
        if (fLoaded || !fService.IsValid()) return;
        fLoaded = true;
        IPanelControlData* root = SelectableDialogRoot(this);
        InterfacePtr<IPanelControlData> group(root ? root->FindWidget(fGroup) : nullptr, IID_IPANELCONTROLDATA);
        InterfacePtr<IStringListControlData> titles(root ? root->FindWidget(fList) : nullptr,
                                                    IID_ISTRINGLISTCONTROLDATA);
        for (ClassID cls : OrderedCreators()) {
            InterfacePtr<IK2ServiceProvider> provider(
                ServiceRegistry::Get().QueryServiceProviderByClassID(fService, cls));
            InterfacePtr<IPanelCreator> creator(provider, IID_IPANELCREATOR);
            InterfacePtr<IControlView> panel(creator ? creator->CreatePanel() : nullptr);
            if (!panel) continue;
            panel->Hide();
            if (group) group->AddWidget(panel, -1, kFalse);
            InterfacePtr<ITextControlData> title(panel, IID_ITEXTCONTROLDATA);
            if (titles)
                titles->AddString(title ? title->GetString() : PMString(), IStringListControlData::kEnd, kFalse,
                                  kFalse);
            fPanels.push_back(panel);
        }
    }

    int32 GetNumDialogPanels() const override { return static_cast<int32>(fPanels.size()); }
    WidgetID GetPanelWidgetID(int32 index) const override
    {
        return index >= 0 && index < GetNumDialogPanels() ? fPanels[static_cast<size_t>(index)]->GetWidgetID()
                                                          : kInvalidWidgetID;
    }
    IControlView* GetDialogPanel(const WidgetID& id) const override
    {
        const int32 index = IndexOf(id);
        return index < 0 ? nullptr : fPanels[static_cast<size_t>(index)].get();
    }

    bool16 SwitchDialogPanelByID(const WidgetID& id) override
    {
        const int32 index = IndexOf(id);
        return index < 0 ? kFalse : SwitchDialogPanel(index, kTrue);
    }

    bool16 SwitchDialogPanel(int32 index, bool16 selectInList) override
    {
        if (index < 0 || index >= GetNumDialogPanels()) return kFalse;
        const InterfacePtr<IControlView>& chosen = fPanels[static_cast<size_t>(index)];
        if (chosen.get() == fShown.get()) return kTrue;
        DetachPanels();
        for (const auto& panel : fPanels) panel->Show(panel.get() == chosen.get() ? kTrue : kFalse);
        IPanelControlData* root = SelectableDialogRoot(this);
        InterfacePtr<ITextControlData> title(root ? root->FindWidget(fTitle) : nullptr, IID_ITEXTCONTROLDATA);
        InterfacePtr<ITextControlData> chosenTitle(chosen, IID_ITEXTCONTROLDATA);
        if (title) title->SetString(chosenTitle ? chosenTitle->GetString() : PMString(), kTrue, kFalse);
        InterfacePtr<IListBoxController> list(root ? root->FindWidget(fList) : nullptr, IID_ILISTBOXCONTROLLER);
        if (list && selectInList) list->Select(index, kTrue, kFalse);
        fShown = chosen;
        InterfacePtr<IObserver> observer(chosen, IID_IOBSERVER);
        if (observer) {
            observer->AutoAttach();
            fAttached = chosen;
        }
        return kTrue;
    }

    WidgetID GetCurrentPanelWidgetID() const override { return fShown ? fShown->GetWidgetID() : kInvalidWidgetID; }
    void SetInitialPanel(const WidgetID& id) override { fInitial = id; }
    WidgetID GetInitialPanel() const override { return fInitial; }

    void DetachPanels() override
    {
        InterfacePtr<IControlView> attached(fAttached.forget());
        InterfacePtr<IObserver> observer(attached, IID_IOBSERVER);
        if (observer) observer->AutoDetach();
    }

private:
    int32 IndexOf(const WidgetID& id) const
    {
        for (int32 i = 0; i < GetNumDialogPanels(); ++i)
            if (fPanels[static_cast<size_t>(i)]->GetWidgetID() == id) return i;
        return -1;
    }

    // The creators of the service: those the dialog's creator orders first, in its order,
    // then the others as they registered.
    std::vector<ClassID> OrderedCreators() const
    {
        std::vector<ClassID> registered;
        const int32 count = ServiceRegistry::Get().GetServiceProviderCount(fService);
        for (int32 n = 0; n < count; ++n)
            registered.push_back(ServiceRegistry::Get().GetNthServiceProviderID(fService, n));
        K2Vector<ClassID> order;
        InterfacePtr<IDialogCreator> creator(this, IID_IDIALOGCREATOR);
        if (!creator) {
            InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
            creator.reset(parent ? static_cast<IDialogCreator*>(parent->QueryParentFor(IID_IDIALOGCREATOR)) : nullptr);
        }
        if (creator) creator->GetOrderedPanelIDs(order);
        std::vector<ClassID> ordered;
        for (ClassID cls : order)
            if (std::find(registered.begin(), registered.end(), cls) != registered.end() &&
                std::find(ordered.begin(), ordered.end(), cls) == ordered.end())
                ordered.push_back(cls);
        for (ClassID cls : registered)
            if (std::find(ordered.begin(), ordered.end(), cls) == ordered.end()) ordered.push_back(cls);
        return ordered;
    }

    ServiceID fService;
    WidgetID fGroup = kSelectableDialogGroupPanelWidgetID;
    WidgetID fList = kSelectableDialogSelectionListWidgetID;
    WidgetID fTitle = kSelectableDialogTitleWidgetID;
    bool fLoaded = false;
    std::vector<InterfacePtr<IControlView>> fPanels;
    InterfacePtr<IControlView> fShown;
    InterfacePtr<IControlView> fAttached;
    WidgetID fInitial;
};

// Each panel's own controller, in panel order.
template <class Visit>
void ForEachPanelController(ISelectableDialogSwitcher* switcher, Visit visit)
{
    for (int32 i = 0; switcher && i < switcher->GetNumDialogPanels(); ++i) {
        InterfacePtr<IDialogController> controller(switcher->GetDialogPanel(switcher->GetPanelWidgetID(i)),
                                                   IID_IDIALOGCONTROLLER);
        if (controller && !visit(i, controller.get())) return;
    }
}

}  // namespace

REGISTER_HOST_IMPLEMENTATION(SelectableDialogSwitcher, kSelectableDialogSwitcherImpl)
REGISTER_HOST_IMPLEMENTATION(CSelectableDialogController, kSelectableDialogControllerImpl)
REGISTER_HOST_IMPLEMENTATION(CSelectableDialogObserver, kSelectableDialogObserverImpl)

ISelectableDialogSwitcher* CSelectableDialogController::QuerySwitcher() const
{
    InterfacePtr<ISelectableDialogSwitcher> own(this, IID_ISELECTABLEDIALOGSWITCHER);
    if (own) return own.forget();
    InterfacePtr<ISelectableDialogSwitcher> found;
    InterfacePtr<IControlView> panel(this, IID_ICONTROLVIEW);
    WalkWidgetTree(panel, [&found](IControlView* widget) {
        found = InterfacePtr<ISelectableDialogSwitcher>(widget, IID_ISELECTABLEDIALOGSWITCHER);
        return !found;
    });
    return found.forget();
}

void CSelectableDialogController::InitializeDialogFields(IActiveContext* context)
{
    InterfacePtr<ISelectableDialogSwitcher> switcher(QuerySwitcher());
    if (!switcher) return;
    switcher->LoadDialogPanels();
    ForEachPanelController(switcher, [context](int32, IDialogController* controller) {
        controller->InitializeDialogFields(context);
        return true;
    });
    if (!switcher->SwitchDialogPanelByID(switcher->GetInitialPanel())) switcher->SwitchDialogPanel(0, kTrue);
}

WidgetID CSelectableDialogController::ValidateDialogFields(IActiveContext* context)
{
    InterfacePtr<ISelectableDialogSwitcher> switcher(QuerySwitcher());
    WidgetID refused;
    ForEachPanelController(switcher, [&](int32 index, IDialogController* controller) {
        refused = controller->ValidateDialogFields(context);
        if (!refused.IsValid()) return true;
        // The user sees the panel with the field to correct.
        switcher->SwitchDialogPanel(index, kTrue);
        return false;
    });
    return refused;
}

void CSelectableDialogController::ApplyDialogFields(IActiveContext* context, const WidgetID& button)
{
    InterfacePtr<ISelectableDialogSwitcher> switcher(QuerySwitcher());
    ForEachPanelController(switcher, [&](int32, IDialogController* controller) {
        controller->ApplyDialogFields(context, button);
        return true;
    });
}

void CSelectableDialogController::UserCancelled()
{
    InterfacePtr<ISelectableDialogSwitcher> switcher(QuerySwitcher());
    ForEachPanelController(switcher, [](int32, IDialogController* controller) {
        controller->UserCancelled();
        return true;
    });
}

void CSelectableDialogObserver::AutoAttach()
{
    CDialogObserver::AutoAttach();
    InterfacePtr<ISelectableDialogSwitcher> switcher(this, IID_ISELECTABLEDIALOGSWITCHER);
    if (switcher) AttachToWidget(switcher->GetSelectionListWidgetID(), IID_ISTRINGLISTCONTROLDATA, GetOwnPanel());
}

void CSelectableDialogObserver::AutoDetach()
{
    CDialogObserver::AutoDetach();
    InterfacePtr<ISelectableDialogSwitcher> switcher(this, IID_ISELECTABLEDIALOGSWITCHER);
    if (switcher) DetachFromWidget(switcher->GetSelectionListWidgetID(), IID_ISTRINGLISTCONTROLDATA, GetOwnPanel());
}

void CSelectableDialogObserver::Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy)
{
    CDialogObserver::Update(message, subject, protocol, changedBy);
    if (protocol != IID_ISTRINGLISTCONTROLDATA || message != kListSelectionChangedMessage) return;
    InterfacePtr<ISelectableDialogSwitcher> switcher(this, IID_ISELECTABLEDIALOGSWITCHER);
    InterfacePtr<IControlView> list(subject, IID_ICONTROLVIEW);
    InterfacePtr<IListBoxController> selection(subject, IID_ILISTBOXCONTROLLER);
    if (!switcher || !list || !selection || list->GetWidgetID() != switcher->GetSelectionListWidgetID()) return;
    switcher->SwitchDialogPanel(selection->GetSelected(), kFalse);
}

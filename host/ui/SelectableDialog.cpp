// Selectable dialogs: the switcher that makes and shows their panels, and the bases of
// their controllers and observers (with the host's implementations of them as they are);
// the host's tree view of a selectable dialog's panels.

#include "objectmodel/Boss.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ServiceRegistry.h"
#include "session/IObserver.h"
#include "session/ISubject.h"
#include "ui/CSelectableDialogController.h"
#include "ui/CSelectableDialogObserver.h"
#include "ui/CSelectableDialogSwitcher.h"
#include "ui/CTreeViewWidgetMgr.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IDialogCreator.h"
#include "ui/IListBoxController.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelCreator.h"
#include "ui/ISelectableDialogSwitcher.h"
#include "ui/IStringListControlData.h"
#include "ui/ITextControlData.h"
#include "ui/ITreeViewController.h"
#include "ui/ITreeViewMgr.h"
#include "ui/IWidgetParent.h"
#include "ui/ListTreeViewAdapter.h"

#include "WidgetTree.h"

#include <algorithm>
#include <vector>

namespace {

// The panel a selectable dialog's widgets are found in: the dialog's own panel, or the
// outermost widget holding `widget` when it is in no dialog.
IPanelControlData* SelectableDialogRoot(const IPMUnknown* widget)
{
    // Looks upward for a dialog and uses its panel. With no dialog above, the widget's own panel
    // data is asked for, which may be null. The result carries no reference for the caller, who
    // must not release it.
    InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
    InterfacePtr<IDialog> dialog(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
    InterfacePtr<IPanelControlData> panel(dialog ? static_cast<IPMUnknown*>(dialog->GetDialogPanel()) : widget,
                                          IID_IPANELCONTROLDATA);
    return panel.get();
}

ISelectableDialogSwitcher* FindSwitcherAbove(const IPMUnknown* widget)
{
    // Callers put the result straight into an InterfacePtr, which then owns the reference that
    // QueryParentFor returned.
    InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
    return parent ? static_cast<ISelectableDialogSwitcher*>(parent->QueryParentFor(IID_ISELECTABLEDIALOGSWITCHER))
                  : nullptr;
}

// A tree view as a selectable dialog's selection list: one node per panel of the switcher
// of the dialog holding it.
class SelectablePanelsTreeAdapter : public ListTreeViewAdapter {
public:
    explicit SelectablePanelsTreeAdapter(IPMUnknown* boss) : ListTreeViewAdapter(boss) {}

protected:
    int32 GetListLength() const override
    {
        InterfacePtr<ISelectableDialogSwitcher> switcher(FindSwitcherAbove(this));
        auto* host = dynamic_cast<CSelectableDialogSwitcher*>(switcher.get());
        // For the host's switcher the length is the number of items already listed, which
        // AddListItem raises before each refresh. Another implementation offers just its panel
        // count, and without a switcher the tree is empty.
        return host ? host->GetListItemCount() : switcher ? switcher->GetNumDialogPanels() : 0;
    }
    // The node is the panel's index itself, the same number SelectListItem uses to select and the
    // observer reads back.
    NodeID GetNthListEntry(int32 index) const override { return IntNodeID::Make(index); }
};

class SelectablePanelsTreeRows : public CTreeViewWidgetMgr {
public:
    explicit SelectablePanelsTreeRows(IPMUnknown* boss) : CTreeViewWidgetMgr(boss) {}

protected:
    // Text is fetched through the switcher by index, so the tree keeps no copy of the titles. A
    // switcher of another implementation gives empty rows.
    PMString GetNodeText(const NodeID& node) const override
    {
        InterfacePtr<ISelectableDialogSwitcher> switcher(FindSwitcherAbove(this));
        auto* host = dynamic_cast<CSelectableDialogSwitcher*>(switcher.get());
        return host ? host->GetListItemName(IntNodeID::Get(node)) : PMString();
    }
};

// Each panel's own controller, in panel order.
template <class Visit>
void ForEachPanelController(ISelectableDialogSwitcher* switcher, Visit visit)
{
    // A null switcher visits nothing, so the controller methods can pass on what QuerySwitcher
    // found without testing it.
    for (int32 i = 0; switcher && i < switcher->GetNumDialogPanels(); ++i) {
        InterfacePtr<IDialogController> controller(switcher->GetDialogPanel(switcher->GetPanelWidgetID(i)),
                                                   IID_IDIALOGCONTROLLER);
        // Panels without a controller are passed over, so the index given to visit is the panel's
        // own and may skip numbers. A visit returning false ends the walk.
        if (controller && !visit(i, controller.get())) return;
    }
}

}  // namespace

REGISTER_HOST_IMPLEMENTATION(CSelectableDialogSwitcher, kSelectableDialogSwitcherImpl)
REGISTER_HOST_IMPLEMENTATION(SelectablePanelsTreeAdapter, kSelectablePanelsTreeAdapterImpl)
REGISTER_HOST_IMPLEMENTATION(SelectablePanelsTreeRows, kSelectablePanelsTreeRowsImpl)

CSelectableDialogSwitcher::~CSelectableDialogSwitcher()
{
    // Without this the observer of the panel shown last would stay attached after its switcher is
    // gone.
    DetachPanels();
}

void CSelectableDialogSwitcher::SetDialogServiceID(ServiceID service, const WidgetID& group, const WidgetID& list,
                                                   const WidgetID& title)
{
    // Stores the IDs and creates nothing. This has to come before LoadDialogPanels, which does
    // nothing while the service is invalid.
    fService = service;
    fGroup = group;
    fList = list;
    fTitle = title;
}

void CSelectableDialogSwitcher::LoadDialogPanels()
{
    // Panels are made once. A call made while the service is invalid leaves fLoaded unset, so a
    // later call can still load them.
    if (fLoaded || !fService.IsValid()) return;
    // Set before any panel is created, so a nested call made during creation returns at once and
    // does not build a second set.
    fLoaded = true;
    IPanelControlData* root = SelectableDialogRoot(this);
    // The group may be missing; panels are then still created and listed, but are not added to a
    // parent.
    InterfacePtr<IPanelControlData> group(root ? root->FindWidget(fGroup) : nullptr, IID_IPANELCONTROLDATA);
    // This order fixes the panel indexes, which the list items share.
    for (ClassID cls : OrderedCreators()) {
        InterfacePtr<IK2ServiceProvider> provider(ServiceRegistry::Get().QueryServiceProviderByClassID(fService, cls));
        InterfacePtr<IPanelCreator> creator(provider, IID_IPANELCREATOR);
        InterfacePtr<IControlView> panel(creator ? creator->CreatePanel() : nullptr);
        // A creator that yields no panel takes up no index, so the numbers run without gaps over
        // the panels that were made.
        if (!panel) continue;
        // Each panel joins the group hidden; SwitchDialogPanel is what shows one.
        panel->Hide();
        if (group) group->AddWidget(panel, -1, kFalse);
        fPanels.push_back(panel);
        // The panel must already be in fPanels, because its title is read back through its index:
        // for the third panel that is 2.
        AddListItem(GetListItemName(GetNumDialogPanels() - 1));
    }
}

WidgetID CSelectableDialogSwitcher::GetPanelWidgetID(int32 index) const
{
    // With three panels, indexes 0 to 2 are accepted; anything else, negative numbers included,
    // gives kInvalidWidgetID.
    return index >= 0 && index < GetNumDialogPanels() ? fPanels[static_cast<size_t>(index)]->GetWidgetID()
                                                      : kInvalidWidgetID;
}

IControlView* CSelectableDialogSwitcher::GetDialogPanel(const WidgetID& id) const
{
    const int32 index = IndexOf(id);
    // The pointer is lent: fPanels keeps the reference.
    return index < 0 ? nullptr : fPanels[static_cast<size_t>(index)].get();
}

bool16 CSelectableDialogSwitcher::SwitchDialogPanelByID(const WidgetID& id)
{
    const int32 index = IndexOf(id);
    // A choice by ID comes from code and not from the list, so the list is told to select the item
    // as well.
    return index < 0 ? kFalse : SwitchDialogPanel(index, kTrue);
}

bool16 CSelectableDialogSwitcher::SwitchDialogPanel(int32 index, bool16 selectInList)
{
    // Also catches the -1 the observer passes when the list has no selection interface.
    if (index < 0 || index >= GetNumDialogPanels()) return kFalse;
    const InterfacePtr<IControlView>& chosen = fPanels[static_cast<size_t>(index)];
    // A withdrawn panel is refused before anything changes, so the panel shown until now stays.
    if (!IsDialogPanelOffered(chosen->GetWidgetID())) return kFalse;
    // The shown panel counts as success without being attached a second time.
    if (chosen.get() == fShown.get()) return kTrue;
    // The outgoing panel's observer is detached before visibility and title change, so it does not
    // react to them.
    DetachPanels();
    // Sets the state of each panel and not just the two involved, so that the chosen one alone
    // ends up visible.
    for (const auto& panel : fPanels) panel->Show(panel.get() == chosen.get() ? kTrue : kFalse);
    IPanelControlData* root = SelectableDialogRoot(this);
    InterfacePtr<ITextControlData> title(root ? root->FindWidget(fTitle) : nullptr, IID_ITEXTCONTROLDATA);
    InterfacePtr<ITextControlData> chosenTitle(chosen, IID_ITEXTCONTROLDATA);
    // A chosen panel without text data blanks the title, so the previous panel's name does not
    // linger.
    if (title) title->SetString(chosenTitle ? chosenTitle->GetString() : PMString(), kTrue, kFalse);
    // False when the choice came from the list, which already has the item selected.
    if (selectInList) SelectListItem(index);
    fShown = chosen;
    InterfacePtr<IObserver> observer(chosen, IID_IOBSERVER);
    if (observer) {
        observer->AutoAttach();
        // Remembered just when an observer was attached, so DetachPanels undoes exactly that.
        fAttached = chosen;
    }
    return kTrue;
}

void CSelectableDialogSwitcher::DetachPanels()
{
    // Moving the reference out empties fAttached first. A second call, such as the destructor's,
    // finds nothing and detaches nothing twice.
    InterfacePtr<IControlView> attached(fAttached.forget());
    InterfacePtr<IObserver> observer(attached, IID_IOBSERVER);
    if (observer) observer->AutoDetach();
}

void CSelectableDialogSwitcher::ShowDialogPanel(const WidgetID& id, bool16 show)
{
    // fWithdrawn holds each ID at most once, since it is added just when absent, so a single erase
    // is enough to offer the panel again. The panel's visibility and its list item are untouched;
    // the effect is on later switches. The ID need not belong to a loaded panel, so a panel can be
    // withdrawn before loading.
    const auto found = std::find(fWithdrawn.begin(), fWithdrawn.end(), id);
    if (show && found != fWithdrawn.end()) fWithdrawn.erase(found);
    if (!show && found == fWithdrawn.end()) fWithdrawn.push_back(id);
}

bool16 CSelectableDialogSwitcher::IsDialogPanelOffered(const WidgetID& id) const
{
    // Panels are offered by default; an ID that was never withdrawn gives true, even an unknown
    // one.
    return std::find(fWithdrawn.begin(), fWithdrawn.end(), id) == fWithdrawn.end() ? kTrue : kFalse;
}

PMString CSelectableDialogSwitcher::GetListItemName(int32 index) const
{
    // The panel's own text serves as its title in the list. A missing panel or one without text
    // data gives an empty string.
    InterfacePtr<ITextControlData> title(GetDialogPanel(GetPanelWidgetID(index)), IID_ITEXTCONTROLDATA);
    return title ? title->GetString() : PMString();
}

int32 CSelectableDialogSwitcher::GetListItemCount() const
{
    IControlView* list = GetSelectionList();
    InterfacePtr<ITreeViewMgr> tree(list, IID_ITREEVIEWMGR);
    // A tree takes its length from the switcher through its adapter, so the number has to be kept
    // here. A list box holds its own strings and is asked directly.
    if (tree) return fTreeItems;
    InterfacePtr<IStringListControlData> titles(list, IID_ISTRINGLISTCONTROLDATA);
    return titles ? titles->Length() : 0;
}

void CSelectableDialogSwitcher::AddListItem(const PMString& title)
{
    IControlView* list = GetSelectionList();
    if (InterfacePtr<ITreeViewMgr> tree{list, IID_ITREEVIEWMGR}) {
        // The count must go up before the refresh, since the tree adapter reports it as the list's
        // length. The title argument is not needed on this path: rows ask for their text by index.
        ++fTreeItems;
        tree->RefreshTree();
        return;
    }
    InterfacePtr<IStringListControlData> titles(list, IID_ISTRINGLISTCONTROLDATA);
    if (titles) titles->AddString(title, IStringListControlData::kEnd, kFalse, kFalse);
}

void CSelectableDialogSwitcher::SelectListItem(int32 index)
{
    IControlView* list = GetSelectionList();
    if (InterfacePtr<ITreeViewController> tree{list, IID_ITREEVIEWCONTROLLER}) {
        // Item and panel numbers are the same, so the panel index can be used directly both as a
        // tree node and as a list box position.
        tree->Select(IntNodeID::Make(index), kTrue, kFalse);
        return;
    }
    InterfacePtr<IListBoxController> titles(list, IID_ILISTBOXCONTROLLER);
    if (titles) titles->Select(index, kTrue, kFalse);
}

IControlView* CSelectableDialogSwitcher::GetSelectionList() const
{
    // Looked up anew on each call and possibly null; the callers then find no interface on it and
    // do nothing.
    IPanelControlData* root = SelectableDialogRoot(this);
    return root ? root->FindWidget(fList) : nullptr;
}

int32 CSelectableDialogSwitcher::IndexOf(const WidgetID& id) const
{
    // Linear search where the first match wins, so two panels with the same widget ID would both
    // resolve to the earlier one.
    for (int32 i = 0; i < GetNumDialogPanels(); ++i)
        if (fPanels[static_cast<size_t>(i)]->GetWidgetID() == id) return i;
    return -1;
}

// The creators of the service: those the dialog's creator orders first, in its order, then
// the others as they registered.
std::vector<ClassID> CSelectableDialogSwitcher::OrderedCreators() const
{
    // With A, B, C registered and C, X, C, A asked for, the result is C, A, B: X is dropped as
    // unregistered, the second C as a duplicate, and B follows as the one left over.
    std::vector<ClassID> registered;
    const int32 count = ServiceRegistry::Get().GetServiceProviderCount(fService);
    for (int32 n = 0; n < count; ++n) registered.push_back(ServiceRegistry::Get().GetNthServiceProviderID(fService, n));
    K2Vector<ClassID> order;
    InterfacePtr<IDialogCreator> creator(this, IID_IDIALOGCREATOR);
    // A creator on the switcher's own object is preferred to one further up. With neither, order
    // stays empty and the registration order stands.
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
    // Adds each registered creator the dialog did not name, so leaving one out of the order moves
    // its panel to the end but does not remove it.
    for (ClassID cls : registered)
        if (std::find(ordered.begin(), ordered.end(), cls) == ordered.end()) ordered.push_back(cls);
    return ordered;
}
REGISTER_HOST_IMPLEMENTATION(CSelectableDialogController, kSelectableDialogControllerImpl)
REGISTER_HOST_IMPLEMENTATION(CSelectableDialogObserver, kSelectableDialogObserverImpl)

ISelectableDialogSwitcher* CSelectableDialogController::QuerySwitcher() const
{
    // Looks on the controller's own object first, then through the widgets below its panel. The
    // caller receives a reference and must hold it in an InterfacePtr.
    InterfacePtr<ISelectableDialogSwitcher> own(this, IID_ISELECTABLEDIALOGSWITCHER);
    if (own) return own.forget();
    InterfacePtr<ISelectableDialogSwitcher> found;
    InterfacePtr<IControlView> panel(this, IID_ICONTROLVIEW);
    WalkWidgetTree(panel, [&found](IControlView* widget) {
        found = InterfacePtr<ISelectableDialogSwitcher>(widget, IID_ISELECTABLEDIALOGSWITCHER);
        // Returning false stops the walk at the first widget that has a switcher.
        return !found;
    });
    return found.forget();
}

void CSelectableDialogController::InitializeDialogFields(IActiveContext* context)
{
    InterfacePtr<ISelectableDialogSwitcher> switcher(QuerySwitcher());
    if (!switcher) return;
    // Loading has to come first: the walk below visits the panels that exist by then.
    switcher->LoadDialogPanels();
    // Hidden panels are initialised too, since validating and applying later reach them whether or
    // not the user ever opened them.
    ForEachPanelController(switcher, [context](int32, IDialogController* controller) {
        controller->InitializeDialogFields(context);
        return true;
    });
    // An initial panel that is unknown or withdrawn makes the first call return false, and the
    // panel at index 0 is tried.
    if (!switcher->SwitchDialogPanelByID(switcher->GetInitialPanel())) switcher->SwitchDialogPanel(0, kTrue);
}

WidgetID CSelectableDialogController::ValidateDialogFields(IActiveContext* context)
{
    InterfacePtr<ISelectableDialogSwitcher> switcher(QuerySwitcher());
    WidgetID refused;
    ForEachPanelController(switcher, [&](int32 index, IDialogController* controller) {
        // An invalid ID means the panel accepts its fields. If panel 0 accepts and panel 1 names a
        // field, the dialog switches to panel 1, that field is returned, and panel 2 is not asked.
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
    // Goes to each panel with a controller, withdrawn or never shown ones included. It does no
    // checking of its own.
    ForEachPanelController(switcher, [&](int32, IDialogController* controller) {
        controller->ApplyDialogFields(context, button);
        return true;
    });
}

void CSelectableDialogController::UserCancelled()
{
    InterfacePtr<ISelectableDialogSwitcher> switcher(QuerySwitcher());
    // Panels that were never shown hear of the cancel as well, matching their initialisation.
    ForEachPanelController(switcher, [](int32, IDialogController* controller) {
        controller->UserCancelled();
        return true;
    });
}

// A list box tells its choice on its entries' protocol, a tree view on its controller's.
PMIID CSelectableDialogObserver::GetSelectionListProtocol() const
{
    // Worked out from the list widget on each call. Attaching, detaching and Update have to agree
    // on the answer, so they share this method. If no list is found, the list box protocol is the
    // fallback.
    InterfacePtr<ISelectableDialogSwitcher> switcher(this, IID_ISELECTABLEDIALOGSWITCHER);
    IPanelControlData* panel = GetOwnPanel();
    InterfacePtr<ITreeViewController> tree(
        switcher && panel ? panel->FindWidget(switcher->GetSelectionListWidgetID()) : nullptr, IID_ITREEVIEWCONTROLLER);
    return tree ? IID_ITREEVIEWCONTROLLER : IID_ISTRINGLISTCONTROLDATA;
}

void CSelectableDialogObserver::AutoAttach()
{
    CDialogObserver::AutoAttach();
    InterfacePtr<ISelectableDialogSwitcher> switcher(this, IID_ISELECTABLEDIALOGSWITCHER);
    // Adds the selection list to what the base class attaches. The switcher is asked for on the
    // observer's own object; without one, just the base attachments are made.
    if (switcher) AttachToWidget(switcher->GetSelectionListWidgetID(), GetSelectionListProtocol(), GetOwnPanel());
}

void CSelectableDialogObserver::AutoDetach()
{
    CDialogObserver::AutoDetach();
    InterfacePtr<ISelectableDialogSwitcher> switcher(this, IID_ISELECTABLEDIALOGSWITCHER);
    // Must name the same widget and protocol as AutoAttach, so the switcher's list ID has to stay
    // unchanged between the two calls.
    if (switcher) DetachFromWidget(switcher->GetSelectionListWidgetID(), GetSelectionListProtocol(), GetOwnPanel());
}

int32 CSelectableDialogObserver::GetSelectedListIndex(IControlView* list) const
{
    if (InterfacePtr<ITreeViewController> tree{list, IID_ITREEVIEWCONTROLLER}) {
        const NodeIDList selected = tree->GetSelectedItems();
        // An empty tree selection counts as index 0, the first panel. With several nodes selected,
        // the first decides.
        return selected.empty() ? 0 : IntNodeID::Get(selected.front(), 0);
    }
    InterfacePtr<IListBoxController> selection(list, IID_ILISTBOXCONTROLLER);
    // The -1 for a widget with neither interface is refused by SwitchDialogPanel, which leaves the
    // shown panel alone.
    return selection ? selection->GetSelected() : -1;
}

void CSelectableDialogObserver::Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy)
{
    CDialogObserver::Update(message, subject, protocol, changedBy);
    // The base class has already seen the message; from here on just a changed selection on the
    // list's protocol matters.
    if (protocol != GetSelectionListProtocol() || message != kListSelectionChangedMessage) return;
    InterfacePtr<ISelectableDialogSwitcher> switcher(this, IID_ISELECTABLEDIALOGSWITCHER);
    InterfacePtr<IControlView> list(subject, IID_ICONTROLVIEW);
    // Protocol and message do not identify the sender, so the widget ID is compared to ignore
    // other lists of the same sort.
    if (!switcher || !list || list->GetWidgetID() != switcher->GetSelectionListWidgetID()) return;
    // The list already shows the user's choice, hence kFalse: selecting it again from here would
    // be redundant.
    switcher->SwitchDialogPanel(GetSelectedListIndex(list), kFalse);
}

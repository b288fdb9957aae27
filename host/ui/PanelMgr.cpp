// The application's panels and palettes (IPanelMgr), and the action component that shows
// a panel when its action is performed.

#include "SuppressedWidgets.h"
#include "UIAccess.h"
#include "UIScreen.h"

#include "actions/ActionsSetup.h"
#include "actions/CActionComponent.h"
#include "actions/IActionManager.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ServiceRegistry.h"
#include "session/IObserver.h"
#include "session/ISession.h"
#include "ui/EventDispatcher.h"
#include "ui/IApplicationPanelCall.h"
#include "ui/IControlView.h"
#include "ui/IPaletteContentUpdate.h"
#include "ui/IPalettePlaces.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelMgr.h"
#include "ui/IPanelRegister.h"
#include "ui/IWindow.h"
#include "ui/IWindowList.h"
#include "ui/WidgetBuilder.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The longest result, 0x and eight digits with the closing null, takes 11 of the 16 characters.
std::string PanelHex(uint32 value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(value));
    return text;
}

// The panel in front, which the main menu's requests carry.
IPMUnknown* FrontPanelForMainMenu()
{
    auto panels = QueryApplicationInterface<IPanelMgr>();
    return panels ? panels->GetFrontPanel() : nullptr;
}

// Registers the finder during static initialisation; the comma expression then yields true, so the
// call can stand as an initialiser.
const bool kFrontPanelForMainMenu = (ActionsSetup::SetMainMenuWidgetFinder(&FrontPanelForMainMenu), true);

// Sets the global error code with the reason and returns kFailure, so a caller can refuse in one
// return statement.
ErrorCode RefusePanel(const std::string& reason)
{
    const PMString message(reason, PMString::kDontTranslateDuringCall);
    ErrorUtils::PMSetGlobalErrorCode(kFailure, &message);
    return kFailure;
}

// Registrations say which panels exist, containers say where they are placed, and the two are
// joined by widget ID alone. A panel may be registered without being in any palette; it gets one
// when it is first shown.
class PanelMgr : public CPMUnknown<IPanelMgr> {
public:
    explicit PanelMgr(IPMUnknown* boss) : CPMUnknown<IPanelMgr>(boss) {}

    ~PanelMgr() override
    {
        // Observers go first, while the database can still instantiate their panels. The windows
        // then let go of the panels, and the database the panels live in is destroyed last.
        DetachObservers();
        for (Container& container : fContainers) {
            if (!container.fWindow) continue;
            container.fWindow->CloseWindow();
            InterfacePtr<IPanelControlData> content(container.fWindow, IID_IPANELCONTROLDATA);
            if (content) content->ReleaseAll(kFalse);
        }
        fContainers.clear();
        fDataBase.reset();
    }

    // The panel is built into the user interface database, which gives it the UID that
    // RegisterPanel stores. On failure the result is null and the reason is in the global error
    // code.
    IControlView* CreatePanelControlView(const RsrcSpec& resource) override
    {
        std::string error;
        IControlView* panel = WidgetBuilder::BuildFromResource(resource, &error, GetUserInterfaceDataBase());
        if (!panel) RefusePanel("No panel " + resource.Describe() + ": " + error + ".");
        return panel;
    }

    ErrorCode RegisterPanel(int32, IControlView* panel, bool16, const PMString& name, ActionID action,
                            const PMReal& menuPosition, const PMString&, uint32, PluginID plugin, int32) override
    {
        // The last test matters when no database exists yet: a panel without a database would then
        // compare equal, null to null.
        if (!panel || ::GetDataBase(panel) != fDataBase.get() || !fDataBase)
            return RefusePanel("Only a panel made by the panel manager can be registered.");
        const WidgetID widget = panel->GetWidgetID();
        const UID uid = ::GetUID(panel);
        // Widget ID, action and UID must each be unique, because later lookups by any of them stop
        // at the first match or expect a single one.
        for (const Registration& r : fRegistrations) {
            if (r.fWidget == widget)
                return RefusePanel("Panel ID " + PanelHex(widget.Get()) + " is in use by \"" + r.fName.GetUTF8String() +
                                   "\".");
            if (r.fAction == action)
                return RefusePanel("Action " + PanelHex(action.Get()) + " already shows the panel \"" +
                                   r.fName.GetUTF8String() + "\".");
            if (r.fUID == uid) return RefusePanel("The panel is registered already.");
        }
        fRegistrations.push_back({uid, action, widget, name, menuPosition, plugin});
        // Reached only after every check, so a refused panel leaves no action behind. Performing
        // the action goes through PanelAction, which finds the panel by this action ID.
        if (auto actions = QueryApplicationInterface<IActionManager>())
            actions->AddAction(action, name, kPanelActionBoss);
        return kSuccess;
    }

    int32 GetPanelCount() const override { return static_cast<int32>(fRegistrations.size()); }

    bool16 GetNthPanelRegistration(int32 index, PanelRegistration& registration) const override
    {
        if (index < 0 || index >= GetPanelCount()) return kFalse;
        const Registration& r = fRegistrations[static_cast<size_t>(index)];
        registration = {r.fUID, r.fAction, r.fWidget, r.fName, r.fMenuPosition, r.fPlugin};
        return kTrue;
    }

    bool16 DoesPanelExist(const WidgetID& widget) const override { return Find(widget) != nullptr; }

    // Being open is not enough: a panel behind another tab of its group counts as not shown.
    bool16 IsPanelWithWidgetIDShown(const WidgetID& widget) const override
    {
        const Container* container = ContainerOf(widget);
        const TabGroup* group = GroupOf(widget);
        return container && group && group->fActive == widget && container->fWindow->IsOpen();
    }

    // Follows the order of the window list and takes the first open palette with a registered
    // active panel. Windows that are no palettes are passed over, and within a palette the topmost
    // tab group wins.
    IControlView* GetFrontPanel() const override
    {
        auto windows = QueryApplicationInterface<IWindowList>();
        for (int32 i = 0; windows && i < windows->Length(); ++i) {
            const IWindow* window = windows->GetNthWindow(i);
            for (const Container& container : fContainers) {
                if (container.fWindow.get() != window || !window->IsOpen()) continue;
                for (const TabGroup& group : container.fGroups)
                    if (group.fActive.IsValid() && Find(group.fActive)) return GetPanelFromWidgetID(group.fActive);
            }
        }
        return nullptr;
    }

    // The panel is looked up by UID each time instead of being kept as a pointer. The smart
    // pointer drops its reference on return, so the caller gets a borrowed pointer and must not
    // release it.
    IControlView* GetPanelFromWidgetID(const WidgetID& widget) const override
    {
        const Registration* r = Find(widget);
        if (!r || !fDataBase) return nullptr;
        InterfacePtr<IControlView> view(static_cast<IControlView*>(fDataBase->Instantiate(r->fUID, IID_ICONTROLVIEW)));
        return view.get();
    }

    PMString GetPanelName(const WidgetID& widget) const override
    {
        const Registration* r = Find(widget);
        return r ? r->fName : PMString();
    }

    ErrorCode ShowPanelByWidgetID(const WidgetID& widget, bool16 takeFocus) override
    {
        IControlView* panel = GetPanelFromWidgetID(widget);
        if (!panel) return RefusePanel("No panel " + PanelHex(widget.Get()) + " is registered.");
        // Noted before the panel is placed, since afterwards it always has a group. Only a panel
        // that had none is put back in its remembered place; one already in a palette stays where
        // the user has it.
        const bool newPalette = GroupOf(widget) == nullptr;
        if (newPalette) AddPanelToTabGroup(panel, NewTabGroup(NewContainerPalette(kTrue)));
        // Looked up after the placing, because new palettes and groups are pushed into vectors,
        // which can move the existing elements.
        TabGroup* group = GroupOf(widget);
        Container* container = ContainerOf(widget);
        if (newPalette) PutBackInPlace(*container, panel, GetPanelName(widget));
        // Set before Layout, which shows the active panel of each group and hides the others.
        // Layout in turn runs before the window opens, so it opens with its final size and title.
        group->fActive = widget;
        SuppressedWidgets::Apply(panel);
        Layout(*container);
        container->fWindow->OpenWindow();
        // A panel's observer listens from its first showing until the panel goes.
        if (Registration* shown = FindRegistration(widget); shown && !shown->fObserverAttached) {
            // Set before attaching, so a showing started from within AutoAttach doesn't attach
            // again. It is also set for a panel without an observer.
            shown->fObserverAttached = true;
            if (InterfacePtr<IObserver> observer(panel, IID_IOBSERVER); observer) observer->AutoAttach();
        }
        if (auto windows = QueryApplicationInterface<IWindowList>()) windows->BringToFront(container->fWindow);
        if (takeFocus) {
            // With the focus cleared first, the move starts from no widget instead of from the one
            // that last had the keys.
            container->fWindow->SetKeyFocus(nullptr);
            EventDispatcher::MoveKeyFocus(container->fWindow, kTrue);
        }
        return kSuccess;
    }

    ErrorCode RemovePanel(const UID& uid) override
    {
        auto found = std::find_if(fRegistrations.begin(), fRegistrations.end(),
                                  [uid](const Registration& r) { return r.fUID == uid; });
        if (found == fRegistrations.end() || !fDataBase) return RefusePanel("No registered panel has that UID.");
        // A copy, because the entry is erased below while its action and UID are still needed.
        const Registration gone = *found;
        // The observer is reached by instantiating the panel's UID, so it must be detached before
        // DeleteUID.
        if (gone.fObserverAttached) DetachObserver(gone);
        // Out of its palette while it can still be found by its widget ID.
        TakeOutOfTabGroup(gone.fWidget);
        std::erase_if(fRegistrations, [uid](const Registration& r) { return r.fUID == uid; });
        if (auto actions = QueryApplicationInterface<IActionManager>()) actions->RemoveAction(gone.fAction);
        // Last, since taking the panel out of its palette still reads its frame and removes its
        // view from the window.
        fDataBase->DeleteUID(gone.fUID);
        return kSuccess;
    }

    // Made on first use and owned by this manager; callers must not delete it. Until then
    // fDataBase is null, which the panel lookups treat as no panel.
    IDataBase* GetUserInterfaceDataBase() override
    {
        if (!fDataBase) {
            // Session only: never saved, nothing to undo.
            fDataBase = DataBaseFactory::CreateDataBase("User Interface");
            fDataBase->SetUndoSupport(false);
        }
        return fDataBase.get();
    }

    void RunPanelRegisters() override
    {
        if (fRegistersRun) return;
        // Set before the loop, so a hook that calls back here doesn't start a second round. The
        // hooks run once in the life of this manager.
        fRegistersRun = true;
        const int32 count = ServiceRegistry::Get().GetServiceProviderCount(kPanelRegisterService);
        for (int32 n = 0; n < count; ++n) {
            InterfacePtr<IK2ServiceProvider> provider(
                ServiceRegistry::Get().QueryNthServiceProvider(kPanelRegisterService, n));
            InterfacePtr<IPanelRegister> hook(provider, IID_IPANELREGISTER);
            if (hook) hook->Register(this);
        }
    }

    void RememberPalettePlaces() override
    {
        // Panels in no palette are skipped by RememberPlace, so the place stored when they left
        // their last one stands.
        for (const Registration& r : fRegistrations) RememberPlace(r.fWidget);
    }

    PaletteRef NewContainerPalette(bool16 floating) override
    {
        Container container;
        // Containers and tab groups draw their IDs from the same counter, so a PaletteRef names
        // one or the other, never both. The first ID is 1, and a failed window just leaves a gap.
        container.fID = ++fLastPaletteID;
        container.fFloating = floating != 0;
        container.fWindow.reset(static_cast<IWindow*>(CreateObject(kPaletteWindowBoss, IID_IWINDOW)));
        if (!container.fWindow) return PaletteRef();
        // New palettes cascade from the screen's top left, each a little lower.
        const double step = 24.0 * static_cast<double>(fContainers.size());
        // With two palettes present the step is 48, so the third starts at (88, 128). The count is
        // of present palettes, so offsets are used again after some have gone.
        container.fWindow->SetOrigin(PMPoint(40 + step, 80 + step));
        fContainers.push_back(std::move(container));
        return PaletteRef(fContainers.back().fID);
    }

    PaletteRef NewTabGroup(const PaletteRef& ref) override
    {
        Container* container = FindContainer(ref);
        if (!container) return PaletteRef();
        // The group starts empty with no active panel. Pointers to this container's other groups
        // may be invalid after the push.
        container->fGroups.push_back({++fLastPaletteID, {}, kInvalidWidgetID});
        return PaletteRef(container->fGroups.back().fID);
    }

    // Moves a registered panel into the group, out of any group it was in, and makes it the active
    // tab. The panel must be registered first, because Layout finds panels through their
    // registration.
    ErrorCode AddPanelToTabGroup(IControlView* panel, const PaletteRef& ref) override
    {
        Container* container = nullptr;
        TabGroup* group = FindGroup(ref, &container);
        if (!panel || !group || !Find(panel->GetWidgetID()))
            return RefusePanel("The panel or the tab group is unknown.");
        const WidgetID widget = panel->GetWidgetID();
        TakeOutOfTabGroup(widget);
        // Looked up again: leaving the old group can erase groups or a whole container, which
        // shifts the vector elements that the earlier pointers referred to.
        group = FindGroup(ref, &container);
        group->fPanels.push_back(widget);
        group->fActive = widget;
        InterfacePtr<IPanelControlData> content(container->fWindow, IID_IPANELCONTROLDATA);
        // Position -1 appends. No redraw is asked for here, as Layout sets the window's frame
        // right after.
        if (content) content->AddWidget(panel, -1, kFalse);
        Layout(*container);
        return kSuccess;
    }

    void CenterPalette(const PaletteRef& ref) override
    {
        // Only a container's ref matches; that of a tab group finds nothing, and the call does
        // nothing.
        Container* container = FindContainer(ref);
        InterfacePtr<IControlView> view(container ? container->fWindow.get() : nullptr, IID_ICONTROLVIEW);
        if (!view) return;
        const PMRect frame = view->GetFrame();
        container->fWindow->SetOrigin(UIScreen::CenterOnScreen(frame.Width(), frame.Height()));
    }

    // The dimensions go to each panel, hidden tabs included, not to the window. Layout then
    // derives the window's size: two groups whose active panels both take a height of 200 make a
    // palette 400 high.
    void ResizePalette(const PaletteRef& ref, const PMPoint& dimensions) override
    {
        Container* container = FindContainer(ref);
        if (!container) return;
        for (const TabGroup& group : container->fGroups)
            for (const WidgetID& widget : group.fPanels)
                if (IControlView* panel = GetPanelFromWidgetID(widget)) panel->Resize(dimensions, kTrue);
        Layout(*container);
    }

    PMRect GetPaletteBounds(const PaletteRef& ref) const override
    {
        // The cast is there because FindContainer has no const form; nothing is changed through
        // the pointer.
        Container* container = const_cast<PanelMgr*>(this)->FindContainer(ref);
        InterfacePtr<IControlView> view(container ? container->fWindow.get() : nullptr, IID_ICONTROLVIEW);
        return view ? view->GetFrame() : PMRect();
    }

    PaletteRef GetTabGroupOfPanel(const WidgetID& widget) const override
    {
        const TabGroup* group = GroupOf(widget);
        return group ? PaletteRef(group->fID) : PaletteRef();
    }

    PaletteRef GetContainerOfPanel(const WidgetID& widget) const override
    {
        const Container* container = ContainerOf(widget);
        return container ? PaletteRef(container->fID) : PaletteRef();
    }

    // A panel that is in no palette reports kFalse, the same as one in a palette that doesn't
    // float.
    bool16 IsPanelFloating(const WidgetID& widget) const override
    {
        const Container* container = ContainerOf(widget);
        return container && container->fFloating ? kTrue : kFalse;
    }

    void SetPanelFlyoutMenu(const WidgetID& widget, const PMString& menuName) override
    {
        if (Registration* r = FindRegistration(widget)) r->fFlyoutMenu = menuName;
    }

    PMString GetPanelFlyoutMenu(const WidgetID& widget) const override
    {
        const Registration* r = Find(widget);
        return r ? r->fFlyoutMenu : PMString();
    }

private:
    // The last two members have defaults, so RegisterPanel can fill the struct with its first six
    // values. Their order must match that list and the one in GetNthPanelRegistration.
    struct Registration {
        UID fUID;
        ActionID fAction;
        WidgetID fWidget;
        PMString fName;
        PMReal fMenuPosition;
        PluginID fPlugin;
        bool fObserverAttached = false;
        PMString fFlyoutMenu = {};
    };

    // The pointer is good until a panel is registered or removed, since either can move the
    // entries.
    Registration* FindRegistration(const WidgetID& widget)
    {
        for (Registration& r : fRegistrations)
            if (r.fWidget == widget) return &r;
        return nullptr;
    }

    void DetachObserver(const Registration& r)
    {
        if (!fDataBase) return;
        InterfacePtr<IObserver> observer(static_cast<IObserver*>(fDataBase->Instantiate(r.fUID, IID_IOBSERVER)));
        if (observer) observer->AutoDetach();
    }

    void DetachObservers()
    {
        for (Registration& r : fRegistrations) {
            if (r.fObserverAttached) DetachObserver(r);
            // Cleared so that a second pass doesn't detach the same observer twice.
            r.fObserverAttached = false;
        }
    }
    // The panels are in tab order. The active one is among them, or kInvalidWidgetID while the
    // group is empty.
    struct TabGroup {
        int32 fID;
        std::vector<WidgetID> fPanels;
        WidgetID fActive;
    };
    // Holds the reference that keeps the palette's window alive; erasing the container gives it
    // up. The groups are in the order Layout stacks them, from the top down.
    struct Container {
        int32 fID = 0;
        bool fFloating = true;
        InterfacePtr<IWindow> fWindow;
        std::vector<TabGroup> fGroups;
    };

    const Registration* Find(const WidgetID& widget) const
    {
        auto found = std::find_if(fRegistrations.begin(), fRegistrations.end(),
                                  [&widget](const Registration& r) { return r.fWidget == widget; });
        return found == fRegistrations.end() ? nullptr : &*found;
    }

    Container* FindContainer(const PaletteRef& ref)
    {
        auto found = std::find_if(fContainers.begin(), fContainers.end(),
                                  [&ref](const Container& c) { return c.fID == ref.GetID(); });
        return found == fContainers.end() ? nullptr : &*found;
    }

    // The container is written to `in` only when the group is found, so the caller's null stays on
    // a miss.
    TabGroup* FindGroup(const PaletteRef& ref, Container** in)
    {
        for (Container& container : fContainers)
            for (TabGroup& group : container.fGroups)
                if (group.fID == ref.GetID()) {
                    *in = &container;
                    return &group;
                }
        return nullptr;
    }

    // The first match is the answer, because AddPanelToTabGroup takes a panel out of its old group
    // before adding it to another.
    const Container* ContainerOf(const WidgetID& widget) const
    {
        for (const Container& container : fContainers)
            for (const TabGroup& group : container.fGroups)
                if (std::find(group.fPanels.begin(), group.fPanels.end(), widget) != group.fPanels.end())
                    return &container;
        return nullptr;
    }
    Container* ContainerOf(const WidgetID& widget)
    {
        // Casting const away is sound here, as this overload is called on a manager that isn't
        // const.
        return const_cast<Container*>(static_cast<const PanelMgr*>(this)->ContainerOf(widget));
    }

    const TabGroup* GroupOf(const WidgetID& widget) const
    {
        for (const Container& container : fContainers)
            for (const TabGroup& group : container.fGroups)
                if (std::find(group.fPanels.begin(), group.fPanels.end(), widget) != group.fPanels.end()) return &group;
        return nullptr;
    }
    TabGroup* GroupOf(const WidgetID& widget)
    {
        return const_cast<TabGroup*>(static_cast<const PanelMgr*>(this)->GroupOf(widget));
    }

    // The panel leaves its tab group; the group's next panel becomes active, and a palette
    // left without panels closes and goes.
    void TakeOutOfTabGroup(const WidgetID& widget)
    {
        Container* container = ContainerOf(widget);
        TabGroup* group = GroupOf(widget);
        if (!container || !group) return;
        // Must come before the erase: the place is read from the container, which is found through
        // the group's panel list.
        RememberPlace(widget);
        std::erase(group->fPanels, widget);
        // With A, B and C in the group, removing an active A makes B active, and removing an
        // active C makes A active. If another panel is active, it stays so.
        if (group->fActive == widget)
            group->fActive = group->fPanels.empty() ? kInvalidWidgetID : group->fPanels.front();
        InterfacePtr<IPanelControlData> content(container->fWindow, IID_IPANELCONTROLDATA);
        if (content) content->RemoveWidget(GetPanelFromWidgetID(widget), kFalse);
        // From here on `group` may point at a moved or erased element and must not be used.
        std::erase_if(container->fGroups, [](const TabGroup& g) { return g.fPanels.empty(); });
        if (container->fGroups.empty()) {
            container->fWindow->CloseWindow();
            // The ID is copied because erase_if moves containers about while it compares, so
            // reading it through the pointer could give another one's. The pointer is stale
            // afterwards, hence the return without Layout.
            const int32 id = container->fID;
            std::erase_if(fContainers, [id](const Container& c) { return c.fID == id; });
            return;
        }
        Layout(*container);
    }

    void RememberPlace(const WidgetID& widget)
    {
        const Container* container = ContainerOf(widget);
        IControlView* panel = GetPanelFromWidgetID(widget);
        InterfacePtr<IPalettePlaces> places(QuerySessionPreferences<IPalettePlaces>());
        // Does nothing for a panel in no palette, so an earlier remembered place isn't
        // overwritten.
        if (!container || !panel || !places) return;
        const PMRect frame = panel->GetFrame();
        // The key is the panel's name, not its widget ID, so panels with the same name share a
        // place. The origin is the window's, but the size is the panel's own, without the other
        // tab groups.
        places->SetPlace(GetPanelName(widget),
                         {container->fWindow->GetOrigin(), PMPoint(frame.Width(), frame.Height())});
    }

    // A panel alone in a new palette goes back where it was: its size (as the panel allows)
    // and the palette's top left.
    void PutBackInPlace(Container& container, IControlView* panel, const PMString& name)
    {
        InterfacePtr<IPalettePlaces> places(QuerySessionPreferences<IPalettePlaces>());
        IPalettePlaces::Place place;
        // With no remembered place, the panel keeps its built size and the palette its cascade
        // position.
        if (!places || !places->GetPlace(name, place)) return;
        // Before Layout, which takes the window's size from the panel. The caller runs it next, so
        // no redraw is asked for here.
        panel->Resize(place.fDimensions, kFalse);
        container.fWindow->SetOrigin(place.fOrigin);
    }

    // The tab groups one below the other, each showing its active panel; the window takes
    // their size and its title from the first group's active panel.
    void Layout(Container& container)
    {
        // The width is that of the widest active panel and the height is the sum of them. Active
        // panels of 200 by 150 and 180 by 100 put the second at (0, 150) and make the window 200
        // by 250.
        PMReal width = 0, top = 0;
        PMString title;
        for (const TabGroup& group : container.fGroups) {
            for (const WidgetID& widget : group.fPanels) {
                IControlView* panel = GetPanelFromWidgetID(widget);
                if (!panel) continue;
                const bool active = widget == group.fActive;
                panel->Show(active ? kTrue : kFalse);
                // Hidden tabs are neither moved nor measured, so switching tabs can change the
                // palette's size.
                if (!active) continue;
                panel->MoveTo(PMPoint(0, top), kFalse);
                const PMRect frame = panel->GetFrame();
                width = std::max(ToDouble(width), ToDouble(frame.Width()));
                top += frame.Height();
                // The first active panel with a name that isn't empty gives the title; later
                // groups don't replace it.
                if (title.IsEmpty()) title = GetPanelName(widget);
            }
        }
        InterfacePtr<IControlView> view(container.fWindow, IID_ICONTROLVIEW);
        if (view) view->SetFrame(PMRect(0, 0, width, top), kTrue);
        container.fWindow->SetTitle(title);
    }

    // Null until GetUserInterfaceDataBase is first called. The panels themselves live in it, and
    // registrations refer to them by UID.
    std::unique_ptr<IDataBase> fDataBase;
    std::vector<Registration> fRegistrations;
    std::vector<Container> fContainers;
    // The last ID given to a container or a tab group. It only grows, so a ref to a palette that
    // has gone doesn't match a newer one.
    int32 fLastPaletteID = 0;
    bool fRegistersRun = false;
};

// Performing a panel's action shows the panel, with the keys.
class PanelAction : public CActionComponent {
public:
    explicit PanelAction(IPMUnknown* boss) : CActionComponent(boss) {}

    void DoAction(IActiveContext*, ActionID action, const PMPoint&, IPMUnknown*) override
    {
        auto panels = QueryApplicationInterface<IPanelMgr>();
        IPanelMgr::PanelRegistration registration;
        // The loop ends when the index passes the last registration. Actions are unique among
        // registrations, so at most one panel is shown; an action without a panel does nothing.
        for (int32 i = 0; panels && panels->GetNthPanelRegistration(i, registration); ++i)
            if (registration.fAction == action) panels->ShowPanelByWidgetID(registration.fWidget, kTrue);
    }
};

class PaletteContentUpdate : public CPMUnknown<IPaletteContentUpdate> {
public:
    explicit PaletteContentUpdate(IPMUnknown* boss) : CPMUnknown<IPaletteContentUpdate>(boss) {}

    // Counts the requests and redraws nothing itself.
    void Update() override { ++fCount; }
    int32 GetUpdateCount() const override { return fCount; }

private:
    int32 fCount = 0;
};

class ApplicationPanelCall : public CPMUnknown<IApplicationPanelCall> {
public:
    explicit ApplicationPanelCall(IPMUnknown* boss) : CPMUnknown<IApplicationPanelCall>(boss) {}

    int32 Call(int32 value) override
    {
        // Each call leaves one line, so Call(5) adds "call 5"; the result is 0 whatever the value.
        fRecord.push_back("call " + std::to_string(value));
        return 0;
    }
    const std::vector<std::string>& GetRecord() const override { return fRecord; }

private:
    std::vector<std::string> fRecord;
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(PanelMgr, kPanelMgrImpl)
REGISTER_HOST_IMPLEMENTATION(ApplicationPanelCall, kApplicationPanelCallImpl)
REGISTER_HOST_IMPLEMENTATION(PanelAction, kPanelActionImpl)
REGISTER_HOST_IMPLEMENTATION(PaletteContentUpdate, kPaletteContentUpdateImpl)

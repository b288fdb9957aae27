// The application's action manager (kActionManagerImpl).

#include "actions/ActionsSetup.h"
#include "actions/IActionComponent.h"
#include "actions/IActionManager.h"
#include "actions/IActionStateList.h"
#include "actions/ISuppressedUI.h"

#include "commands/ErrorUtils.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "session/IActiveContext.h"
#include "ui/IControlView.h"
#include "user/HeadlessUser.h"

#include <cstdio>

#include <map>
#include <vector>

namespace {

// An action whose fComponent is kInvalidClass can still be listed, named and even shown enabled,
// but PerformAction refuses it.
struct Action {
    PMString fName;
    ClassID fComponent = kInvalidClass;
    PMString fArea;
    uint32 fEnablingFlags = kAlwaysEnabled;
};

// fName is kept as a bare pointer until a manager is constructed, so it has to stay valid until
// then, as a string literal does.
struct Declared {
    ActionID fAction;
    const char* fName;
    ClassID fComponent;
};

// Both ends belong to the range.
struct DynamicRange {
    ActionID fFirst;
    ActionID fLast;
    ClassID fComponent;
};

// Filled by static initialisers of the modules while they load, before any session starts.
std::vector<Declared>& DeclaredActions()
{
    // Made at the first call, so a static initialiser in another source file can add to it
    // whatever order the initialisers run in.
    static std::vector<Declared> declared;
    return declared;
}

// Each action asked for goes into the user's record: its ID, the widget it was asked from
// and, when it did not run, why.
void RecordAction(ActionID action, IPMUnknown* widget, const char* outcome)
{
    char text[64];
    InterfacePtr<IControlView> view(widget, IID_ICONTROLVIEW);
    if (view)
        std::snprintf(text, sizeof text, "0x%x widget 0x%x", static_cast<unsigned>(action.Get()),
                      static_cast<unsigned>(view->GetWidgetID().Get()));
    else
        std::snprintf(text, sizeof text, "0x%x no widget", static_cast<unsigned>(action.Get()));
    UserEvent event;
    event.fKind = UserEventKind::kAction;
    event.fAction = text;
    event.fDetail = outcome;
    HeadlessUser::Get().Record(std::move(event));
}

// PerformAction returns nothing, so a refusal reaches its caller through the global error code.
void FailAction(const char* why)
{
    const PMString message(why, PMString::kDontTranslateDuringCall);
    ErrorUtils::PMSetGlobalErrorCode(kFailure, &message);
}

class ActionManager : public CPMUnknown<IActionManager> {
public:
    explicit ActionManager(IPMUnknown* boss) : CPMUnknown<IActionManager>(boss)
    {
        // The order of the loops matters: a later assignment replaces the whole entry, so an
        // action declared in a resource wins over one of the same ID declared through
        // DeclareHostAction.
        for (const Declared& declared : DeclaredActions())
            fActions[declared.fAction] = {PMString(declared.fName, PMString::kDontTranslateDuringCall),
                                          declared.fComponent, PMString(), kAlwaysEnabled};
        const ObjectModel& model = ObjectModel::Get();
        for (const DynamicActionRangeResource& range : model.GetDeclaredDynamicActionRanges())
            fRanges.push_back({range.fFirst, range.fLast, range.fComponent});
        for (const ActionResource& declared : model.GetDeclaredActions())
            fActions[declared.fAction] = {
                PMString(declared.fName, declared.fNameTranslatable ? PMString::kTranslateDuringCall
                                                                    : PMString::kDontTranslateDuringCall),
                declared.fComponent, PMString(declared.fArea, PMString::kDontTranslateDuringCall),
                declared.fEnablingFlags};
    }

    void AddAction(ActionID action, const PMString& name, ClassID component) override
    {
        AddAction(action, name, component, PMString(), kAlwaysEnabled);
    }
    void AddAction(ActionID action, const PMString& name, ClassID component, const PMString& area,
                   uint32 enablingFlags) override
    {
        // The ranges are looked up only now, so a range has to be added before the actions that
        // rely on it. With a range 0x100 to 0x10f, action 0x105 added without a component gets the
        // range's component, while 0x110 keeps kInvalidClass.
        if (component == kInvalidClass) component = RangeComponent(action);
        // Adding an ID again replaces its entry completely; through the shorter overload that also
        // resets the area and the enabling flags.
        fActions[action] = {name, component, area, enablingFlags};
    }
    // The ranges stay, so an ID removed from a dynamic range can be added again without naming its
    // component.
    void RemoveAction(ActionID action) override { fActions.erase(action); }
    bool16 IsValidAction(ActionID action) const override { return fActions.count(action) ? kTrue : kFalse; }
    PMString GetActionName(ActionID action) const override
    {
        const Action* found = Find(action);
        return found ? found->fName : PMString();
    }
    PMString GetActionArea(ActionID action) const override
    {
        const Action* found = Find(action);
        return found ? found->fArea : PMString();
    }
    uint32 GetEnablingFlags(ActionID action) const override
    {
        const Action* found = Find(action);
        // An unknown action gives the same answer as one that is always enabled; IsValidAction
        // tells them apart.
        return found ? found->fEnablingFlags : kAlwaysEnabled;
    }
    ClassID GetActionComponent(ActionID action) const override
    {
        const Action* found = Find(action);
        return found ? found->fComponent : kInvalidClass;
    }
    void AddDynamicActionRange(ActionID first, ActionID last, ClassID component) override
    {
        fRanges.push_back({first, last, component});
    }
    std::vector<ActionID> GetActions() const override
    {
        std::vector<ActionID> actions;
        for (const auto& [action, unused] : fActions) actions.push_back(action);
        return actions;
    }

    // States are settled in three steps, each able to override the one before: the enabling flags,
    // then the components of actions with custom enabling, then the suppressed user interface.
    // PerformAction goes through here too, so a menu and a direct request follow the same rules.
    void UpdateActionStates(IActiveContext* context, IActionStateList* states, const PMPoint& mousePoint,
                            IPMUnknown* widget) override
    {
        if (!states) return;
        // A component is asked about its own actions only: some set every entry they are given.
        std::map<ClassID, std::vector<int32>> byComponent;
        const bool noDocument = !context || !context->GetContextDocumentRef().GetDataBase();
        for (int32 i = 0; i < states->Length(); ++i) {
            const Action* action = Find(states->GetNthAction(i));
            if (!action) {
                states->SetNthActionState(i, kDisabledAction);
                continue;
            }
            // The starting state matters: it is what a component is handed, and what remains when
            // the component leaves the entry alone.
            states->SetNthActionState(i, kEnabledAction);
            // The document test comes first and excludes the other: with no document, an action
            // carrying both flags is disabled without its component being asked.
            if ((action->fEnablingFlags & kDisableIfNoFrontDocument) && noDocument)
                states->SetNthActionState(i, kDisabledAction);
            else if ((action->fEnablingFlags & kCustomEnabling) && action->fComponent != kInvalidClass)
                byComponent[action->fComponent].push_back(i);
        }
        for (const auto& [cls, entries] : byComponent) {
            InterfacePtr<IActionComponent> component(
                static_cast<IActionComponent*>(CreateObject(cls, IID_IACTIONCOMPONENT)));
            if (!component) {
                for (int32 i : entries) states->SetNthActionState(i, kDisabledAction);
                continue;
            }
            IActionStateList own;
            // Entry k of the component's own list stands for entry entries[k] of the caller's. If
            // a component owns entries 0 and 3, its entry 1 is copied back to 3. Entries it
            // appends itself are not copied.
            for (int32 i : entries) own.AddAction(states->GetNthAction(i), states->GetNthActionState(i));
            component->UpdateActionStates(context, &own, mousePoint, widget);
            for (size_t k = 0; k < entries.size(); ++k) {
                states->SetNthActionState(entries[k], own.GetNthActionState(static_cast<int32>(k)));
                // An empty name means the component gave none, so a name already in the caller's
                // list is kept.
                if (!own.GetNthActionName(static_cast<int32>(k)).empty())
                    states->SetNthActionName(entries[k], own.GetNthActionName(static_cast<int32>(k)));
            }
        }
        // Last, so that no component can enable an action that is suppressed.
        for (int32 i = 0; i < states->Length(); ++i)
            if (SuppressedUI::IsActionDisabled(states->GetNthAction(i))) states->SetNthActionState(i, kDisabledAction);
    }

    void PerformAction(IActiveContext* context, ActionID action, const PMPoint& mousePoint, IPMUnknown* widget) override
    {
        const Action* found = Find(action);
        if (!found || found->fComponent == kInvalidClass) {
            RecordAction(action, widget, "not available");
            FailAction("This action is not available.");
            return;
        }
        // The state is worked out afresh, because what a menu showed may no longer hold when the
        // action is asked for.
        IActionStateList states({action});
        UpdateActionStates(context, &states, mousePoint, widget);
        if (!states.IsEnabled(action)) {
            RecordAction(action, widget, "disabled");
            FailAction("This action is disabled now.");
            return;
        }
        InterfacePtr<IActionComponent> component(
            static_cast<IActionComponent*>(CreateObject(found->fComponent, IID_IACTIONCOMPONENT)));
        // The state check does not catch this case: an action without custom enabling counts as
        // enabled without its component ever being created.
        if (!component) {
            RecordAction(action, widget, "not available");
            FailAction("This action is not available.");
            return;
        }
        // The outcome recorded below says only that DoAction returned, not that it succeeded.
        component->DoAction(context, action, mousePoint, widget);
        // After what the action itself asked of the user.
        RecordAction(action, widget, "performed");
    }

private:
    // The pointer leads into fActions; adding other actions leaves it valid, removing this one
    // does not.
    const Action* Find(ActionID action) const
    {
        auto found = fActions.find(action);
        return found == fActions.end() ? nullptr : &found->second;
    }
    ClassID RangeComponent(ActionID action) const
    {
        // Where ranges overlap, the one added first wins.
        for (const DynamicRange& range : fRanges)
            if (action.Get() >= range.fFirst.Get() && action.Get() <= range.fLast.Get()) return range.fComponent;
        return kInvalidClass;
    }

    std::map<ActionID, Action> fActions;
    std::vector<DynamicRange> fRanges;
};

}  // namespace

// The result is always true, so that a static variable's initialiser can make the call. Actions
// declared after a manager is constructed do not reach that manager.
bool ActionsSetup::DeclareHostAction(ActionID action, const char* name, ClassID component)
{
    DeclaredActions().push_back({action, name, component});
    return true;
}

namespace {

// Set to null before any dynamic initialiser runs, so a finder installed by one is not
// overwritten.
IPMUnknown* (*gMainMenuWidgetFinder)() = nullptr;

}  // namespace

void ActionsSetup::SetMainMenuWidgetFinder(IPMUnknown* (*finder)())
{
    gMainMenuWidgetFinder = finder;
}

// Null when no finder is installed; otherwise whatever the finder returns.
IPMUnknown* ActionsSetup::FindMainMenuWidget()
{
    return gMainMenuWidgetFinder ? gMainMenuWidgetFinder() : nullptr;
}

REGISTER_HOST_IMPLEMENTATION(ActionManager, kActionManagerImpl)

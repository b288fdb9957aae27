// The application's menus (kMenuManagerImpl): trees of items by path, built as they are
// about to show, and the headless user's choices in them.

#include "actions/ActionsSetup.h"
#include "actions/IActionManager.h"
#include "actions/IActionStateList.h"
#include "actions/IDynamicMenu.h"
#include "actions/IMenuManager.h"
#include "actions/ISuppressedUI.h"

#include "commands/ErrorUtils.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "user/HeadlessUser.h"

#include <algorithm>
#include <cstdio>
#include <list>
#include <sstream>
#include <unordered_map>
#include <utility>

namespace {

struct Node;
// A list: removing an item from the front of a long menu moves no other item.
using NodeList = std::list<Node>;

struct Node {
    PMString fName;  // a menu's level as given; empty for an item (its text is its action's name)
    PMReal fPosition;
    ActionID fAction;
    bool fDynamic = false;
    NodeList fChildren;
    bool fSeparator = false;  // placed by a path ending in "-"

    bool IsMenu() const { return fAction == kInvalidActionID && !fSeparator; }
};

// "&Window" and "Window" name one level.
std::u16string LevelKey(const PMString& level)
{
    std::u16string key = level.Units();
    std::erase(key, u'&');
    return key;
}

// LevelKey(a) == LevelKey(b), without making either.
bool SameLevel(const PMString& a, const PMString& b)
{
    const std::u16string& x = a.Units();
    const std::u16string& y = b.Units();
    size_t i = 0, j = 0;
    for (;;) {
        while (i < x.size() && x[i] == u'&') ++i;
        while (j < y.size() && y[j] == u'&') ++j;
        if (i == x.size() || j == y.size()) return i == x.size() && j == y.size();
        if (x[i++] != y[j++]) return false;
    }
}

std::vector<PMString> SplitPath(const PMString& path)
{
    std::vector<PMString> levels;
    std::u16string current;
    for (char16_t unit : path.Units()) {
        if (unit == u':') {
            levels.emplace_back(std::u16string_view(current));
            current.clear();
        } else {
            current += unit;
        }
    }
    if (!current.empty() || !levels.empty()) levels.emplace_back(std::u16string_view(current));
    std::erase_if(levels, [](const PMString& level) { return level.empty(); });
    return levels;
}

PMString ShownText(const PMString& key)
{
    PMString shown = key;
    shown.Translate();
    std::erase(shown.Units(), u'&');
    shown.SetTranslatable(kFalse);
    return shown;
}

// A menu's path as the user reads it, its levels translated.
PMString ShownPath(const PMString& path)
{
    PMString shown;
    for (const PMString& level : SplitPath(path)) {
        if (!shown.empty()) shown.Append(PMString(":", PMString::kDontTranslateDuringCall));
        shown.Append(ShownText(level));
    }
    shown.SetTranslatable(kFalse);
    return shown;
}

std::string Hex(uint32 value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(value));
    return text;
}

std::string PositionText(const PMReal& position)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", ToDouble(position));
    return text;
}

bool PositionBefore(const Node& a, const Node& b)
{
    return ToDouble(a.fPosition) < ToDouble(b.fPosition);
}

void SortByPosition(NodeList& nodes)
{
    nodes.sort(PositionBefore);
}

// Into nodes kept in position order, after those at the same position: where a stable sort
// of the nodes with it appended puts it, without sorting them again.
NodeList::iterator InsertByPosition(NodeList& nodes, Node node)
{
    // Looked for from the end: menus are mostly filled in position order.
    auto at = nodes.end();
    while (at != nodes.begin() && PositionBefore(node, *std::prev(at))) --at;
    return nodes.insert(at, std::move(node));
}

void RecordMenu(const std::string& action, const PMString& text, const std::string& detail)
{
    UserEvent event;
    event.fKind = UserEventKind::kMenu;
    event.fAction = action;
    event.fText = text;
    event.fDetail = detail;
    HeadlessUser::Get().Record(std::move(event));
}

void RecordRebuild(const std::string& what, const PMString& text, const std::string& detail)
{
    UserEvent event;
    event.fKind = UserEventKind::kMenuRebuild;
    event.fAction = what;
    event.fText = text;
    event.fDetail = detail;
    HeadlessUser::Get().Record(std::move(event));
}

// "widget 0x..." for a widget with a control view, else "no widget".
std::string WidgetForRecord(IPMUnknown* widget)
{
    InterfacePtr<IControlView> view(widget, IID_ICONTROLVIEW);
    if (!view) return "no widget";
    char text[32];
    std::snprintf(text, sizeof text, "widget 0x%x", static_cast<unsigned>(view->GetWidgetID().Get()));
    return text;
}

InterfacePtr<IActionManager> QueryActions(const IPMUnknown* boss)
{
    return InterfacePtr<IActionManager>(boss, IID_IACTIONMANAGER);
}

IActiveContext* CurrentContext()
{
    ISession* session = GetExecutionContextSession();
    return session ? session->GetActiveContext() : nullptr;
}

// The built item a choice names: a path of texts under the menu ("Sub:Item"), else the
// first item anywhere whose text it is.
const IMenuManager::BuiltItem* FindChoice(const std::vector<IMenuManager::BuiltItem>& items,
                                          const std::vector<PMString>& path, size_t at = 0)
{
    if (at >= path.size()) return nullptr;
    const std::u16string wanted = LevelKey(ShownText(path[at]));
    for (const IMenuManager::BuiltItem& item : items) {
        if (item.fText.Units() != wanted) continue;
        if (at + 1 == path.size()) return &item;
        if (const IMenuManager::BuiltItem* deeper = FindChoice(item.fItems, path, at + 1)) return deeper;
    }
    return nullptr;
}

const IMenuManager::BuiltItem* FindByText(const std::vector<IMenuManager::BuiltItem>& items, const PMString& text)
{
    const std::u16string wanted = LevelKey(ShownText(text));
    for (const IMenuManager::BuiltItem& item : items) {
        if (item.fAction != kInvalidActionID && item.fText.Units() == wanted) return &item;
        if (const IMenuManager::BuiltItem* deeper = FindByText(item.fItems, text)) return deeper;
    }
    return nullptr;
}

// The widget a request for the menu at `levels` carries: the one given, else, for the main
// menu, the panel in front, as the host's menu bar passes it.
IPMUnknown* RequestWidget(const std::vector<PMString>& levels, IPMUnknown* widget)
{
    if (widget || levels.empty() || !SameLevel(levels.front(), PMString("Main"))) return widget;
    return ActionsSetup::FindMainMenuWidget();
}

class MenuManager : public CPMUnknown<IMenuManager> {
public:
    explicit MenuManager(IPMUnknown* boss) : CPMUnknown<IMenuManager>(boss)
    {
        for (const MenuItemResource& item : ObjectModel::Get().GetDeclaredMenuItems())
            AddMenuItem(item.fAction, PMString(item.fPath, PMString::kDontTranslateDuringCall), PMReal(item.fPosition),
                        item.fDynamic ? kTrue : kFalse);
    }

    void AddMenuItem(ActionID action, const PMString& menuPath, const PMReal& position, bool16 dynamic) override
    {
        std::vector<PMString> levels = SplitPath(menuPath);
        if (levels.empty()) return;
        if (fRebuilding > 0) RecordRebuiltItem(action, menuPath, position, levels.back() == PMString("-"));
        if (levels.back() == PMString("-")) {
            // A separator of the menu the path names without its last level.
            levels.pop_back();
            if (levels.empty()) return;
            Node& menu = MakeMenu(levels);
            if (action != kInvalidActionID) RemoveFromMenu(action, &menu);
            const auto item = InsertByPosition(menu.fChildren, {PMString(), position, action, false, {}, true});
            if (action != kInvalidActionID) fPlaces[action.Get()].push_back({&menu, item});
            return;
        }
        if (action == kInvalidActionID) {
            // The last level is the submenu being placed.
            const PMString name = levels.back();
            levels.pop_back();
            NodeList& siblings = levels.empty() ? fRoots : MakeMenu(levels).fChildren;
            Node& menu = FindOrAddMenu(siblings, name);
            menu.fPosition = position;
            SortByPosition(siblings);
            return;
        }
        Node& menu = MakeMenu(levels);
        RemoveFromMenu(action, &menu);
        fPlaces[action.Get()].push_back(
            {&menu, InsertByPosition(menu.fChildren, {PMString(), position, action, dynamic != 0, {}})});
    }

    // The action's items are taken from where they are: dynamic menus remove every ID of
    // their range at each rebuild, and a walk of every menu for each was most of the time a
    // popup took to show.
    void RemoveMenuItem(ActionID action) override
    {
        if (action == kInvalidActionID) return;
        const auto found = fPlaces.find(action.Get());
        if (found == fPlaces.end()) return;
        for (const ItemAt& place : found->second) place.fMenu->fChildren.erase(place.fItem);
        fPlaces.erase(found);
    }

    void RemoveMenu(const PMString& menuPath, bool16 removeMenu) override
    {
        std::vector<PMString> levels = SplitPath(menuPath);
        if (levels.empty()) return;
        Node* menu = Find(levels);
        if (!menu) return;
        Forget(*menu);
        if (!removeMenu) {
            menu->fChildren.clear();
            return;
        }
        const PMString name = levels.back();
        levels.pop_back();
        Node* holder = levels.empty() ? nullptr : Find(levels);
        NodeList* siblings = levels.empty() ? &fRoots : holder ? &holder->fChildren : nullptr;
        if (!siblings) return;
        std::erase_if(*siblings, [&](const Node& n) { return n.IsMenu() && SameLevel(n.fName, name); });
    }

    bool16 HasMenu(const PMString& menuPath) const override
    {
        return const_cast<MenuManager*>(this)->Find(SplitPath(menuPath)) ? kTrue : kFalse;
    }

    std::vector<ActionID> GetMenuActions(const PMString& menuPath) const override
    {
        std::vector<ActionID> actions;
        if (const Node* menu = const_cast<MenuManager*>(this)->Find(SplitPath(menuPath)))
            for (const Node& child : menu->fChildren)
                if (!child.IsMenu() && child.fAction != kInvalidActionID) actions.push_back(child.fAction);
        return actions;
    }

    std::vector<ItemPlace> FindItemPlaces(ActionID action) const override
    {
        std::vector<ItemPlace> places;
        for (const Node& root : fRoots) CollectPlaces(root, ShownText(root.fName), action, places);
        return places;
    }

    std::vector<BuiltItem> BuildMenu(const PMString& menuPath, const PMPoint& where, IPMUnknown* given) override
    {
        const std::vector<PMString> levels = SplitPath(menuPath);
        IPMUnknown* widget = RequestWidget(levels, given);
        auto actions = QueryActions(this);
        if (!Find(levels) || !actions) return {};
        RebuildDynamicItems(levels, widget);
        const Node* menu = Find(levels);
        if (!menu) return {};
        std::vector<ActionID> listed;
        CollectActions(*menu, listed);
        IActionStateList states(listed);
        actions->UpdateActionStates(CurrentContext(), &states, where, widget);
        return BuildItems(*menu, JoinPath(levels), states, actions);
    }

    ActionID PopUpMenu(const PMString& menuName, const PMPoint& where, IPMUnknown* widget) override
    {
        // Rebuilt before it shows: what the rebuilds put in comes before the show in the record.
        ++fShowing;
        const std::vector<BuiltItem> items = BuildMenu(menuName, where, widget);
        --fShowing;
        RecordMenu("show", menuName, "at (" + PositionText(where.X()) + "," + PositionText(where.Y()) + ")");
        if (items.empty()) {
            RecordMenu("empty", menuName, "nothing to show");
            return kInvalidActionID;
        }
        int32 line = 0;
        std::optional<PMString> choice = HeadlessUser::Get().TakeMenuChoice(&line);
        if (!choice || choice->empty()) {
            RecordMenu("dismiss", menuName, "nothing chosen");
            TellMenuLine(line, choice ? *choice : PMString(), kInvalidActionID);
            return kInvalidActionID;
        }
        const BuiltItem* chosen = FindChoice(items, SplitPath(*choice));
        if (!chosen) chosen = FindByText(items, *choice);
        const ActionID performed = Perform(chosen, *choice, where, widget);
        // A line naming no item of its menu is mistyped or out of place: the script goes no
        // further, as after any refused line.
        std::string refusal;
        if (!chosen && line > 0) {
            refusal = "the menu " + QuoteForRecord(ShownPath(menuName)) + " has no item " + QuoteForRecord(*choice);
            HeadlessUser::Get().StopScriptAt(line, refusal);
        }
        TellMenuLine(line, *choice, performed, refusal);
        return performed;
    }

    ActionID ChooseMenuItem(const PMString& itemPath) override
    {
        std::vector<PMString> levels = SplitPath(itemPath);
        if (levels.size() < 2) {
            RecordMenu("refused", itemPath, "no item of a menu is named");
            return kInvalidActionID;
        }
        const PMString root = levels.front();
        // Built and performed for the same widget, which the request holds while it runs.
        InterfacePtr<IControlView> widget(RequestWidget(levels, nullptr), IID_ICONTROLVIEW);
        levels.erase(levels.begin());
        ++fShowing;
        const std::vector<BuiltItem> items = BuildMenu(root, kNoMousePoint, widget.get());
        --fShowing;
        return Perform(FindChoice(items, levels), itemPath, kNoMousePoint, widget.get());
    }

    std::string Dump() override
    {
        std::ostringstream out;
        std::vector<PMString> roots;
        for (const Node& root : fRoots) roots.push_back(root.fName);
        for (const PMString& root : roots) {
            out << ShownText(root).GetUTF8String() << "\n";
            DumpItems(out, BuildMenu(root, kNoMousePoint, nullptr), 1);
        }
        return out.str();
    }

private:
    static void CollectPlaces(const Node& menu, const PMString& path, ActionID action, std::vector<ItemPlace>& places)
    {
        for (const Node& child : menu.fChildren) {
            if (child.IsMenu()) {
                PMString deeper = path;
                deeper.Append(PMString(":", PMString::kDontTranslateDuringCall));
                deeper.Append(ShownText(child.fName));
                deeper.SetTranslatable(kFalse);
                CollectPlaces(child, deeper, action, places);
            } else if (child.fAction == action && !child.fSeparator) {
                places.push_back({path, child.fPosition});
            }
        }
    }

    // The script's menu line has run: its listener hears of it, and of a choice that ran nothing.
    static void TellMenuLine(int32 line, const PMString& choice, ActionID performed, const std::string& refusal = {})
    {
        if (line <= 0) return;
        HeadlessUser::LineRun run{line, "menu", "menu " + QuoteForRecord(choice), refusal};
        if (run.fRefusal.empty() && performed == kInvalidActionID && !choice.empty())
            run.fRefusal = "the choice ran no action";
        HeadlessUser::Get().TellLineRun(run);
    }

    static void DumpItems(std::ostringstream& out, const std::vector<BuiltItem>& items, int depth)
    {
        for (const BuiltItem& item : items) {
            out << std::string(static_cast<size_t>(depth) * 2, ' ') << PositionText(item.fPosition) << " "
                << item.fText.GetUTF8String();
            if (item.fAction != kInvalidActionID && item.fText != PMString("-"))
                out << " action " << Hex(item.fAction.Get());
            if (!(item.fState & kEnabledAction)) out << " disabled";
            if (item.fState & kSelectedAction) out << " checked";
            out << "\n";
            DumpItems(out, item.fItems, depth + 1);
        }
    }

    ActionID Perform(const BuiltItem* chosen, const PMString& asked, const PMPoint& where, IPMUnknown* widget)
    {
        if (!chosen) {
            RecordMenu("refused", asked, "no such item");
            return kInvalidActionID;
        }
        if (chosen->fAction == kInvalidActionID || chosen->fText == PMString("-")) {
            RecordMenu("refused", asked, "not an item that runs an action");
            return kInvalidActionID;
        }
        if (!(chosen->fState & kEnabledAction)) {
            RecordMenu("refused", chosen->fText, "disabled: nothing runs");
            return kInvalidActionID;
        }
        RecordMenu("choose", chosen->fText, "action " + Hex(chosen->fAction.Get()));
        auto actions = QueryActions(this);
        if (!actions) return kInvalidActionID;
        actions->PerformAction(CurrentContext(), chosen->fAction, where, widget);
        return chosen->fAction;
    }

    std::vector<BuiltItem> BuildItems(const Node& menu, const PMString& path, const IActionStateList& states,
                                      IActionManager* actions) const
    {
        std::vector<BuiltItem> items;
        for (const Node& node : menu.fChildren) {
            if (node.IsMenu()) {
                const PMString subPath = path + PMString(":") + node.fName;
                if (SuppressedUI::IsMenuHidden(subPath)) continue;
                BuiltItem item{ShownText(node.fName), node.fPosition, kInvalidActionID, kEnabledAction,
                               BuildItems(node, subPath, states, actions)};
                if (SuppressedUI::IsMenuDisabled(subPath)) item.fState = kDisabledAction;
                items.push_back(std::move(item));
                continue;
            }
            if (node.fSeparator) {
                items.push_back({PMString("-"), node.fPosition, node.fAction, kEnabledAction, {}});
                continue;
            }
            if (SuppressedUI::IsActionHidden(node.fAction)) continue;
            // A dynamic item of an unnamed action only asks for the rebuild.
            if (node.fDynamic && actions->GetActionName(node.fAction).empty()) continue;
            const int32 at = states.FindAction(node.fAction);
            const PMString given = at >= 0 ? states.GetNthActionName(at) : PMString();
            BuiltItem item{ShownText(given.empty() ? actions->GetActionName(node.fAction) : given),
                           node.fPosition,
                           node.fAction,
                           at >= 0 ? states.GetNthActionState(at) : kDisabledAction,
                           {}};
            if (item.fText == PMString("-")) item.fState = kEnabledAction;
            items.push_back(std::move(item));
        }
        return items;
    }

    void RebuildDynamicItems(const std::vector<PMString>& levels, IPMUnknown* widget)
    {
        std::vector<std::pair<ActionID, PMString>> dynamic;
        if (const Node* menu = Find(levels)) CollectDynamic(*menu, JoinPath(levels), dynamic);
        auto actions = QueryActions(this);
        for (const auto& [action, itemMenu] : dynamic) {
            const ClassID component = actions ? actions->GetActionComponent(action) : kInvalidClass;
            InterfacePtr<IDynamicMenu> rebuilder(
                component == kInvalidClass ? nullptr
                                           : static_cast<IDynamicMenu*>(CreateObject(component, IID_IDYNAMICMENU)));
            if (!rebuilder) continue;
            // Only a menu shown to the user goes into the record: tests and benchmarks build
            // menus by the thousand.
            const bool shown = fShowing > 0;
            if (shown) {
                RecordRebuild("menu", itemMenu, "for " + Hex(action.Get()) + " " + WidgetForRecord(widget));
                ++fRebuilding;
            }
            rebuilder->RebuildMenu(action, widget);
            if (shown) --fRebuilding;
        }
    }

    // What a rebuild puts in, as the user's record shows it: the item's title, action, path,
    // position, enabling flags and area; a separator's path and position.
    void RecordRebuiltItem(ActionID action, const PMString& menuPath, const PMReal& position, bool separator) const
    {
        const std::string place = "path " + QuoteForRecord(menuPath) + " at " + PositionText(position);
        if (separator) {
            RecordRebuild("separator", PMString(), (action == kInvalidActionID ? "" : Hex(action.Get()) + " ") + place);
            return;
        }
        if (action == kInvalidActionID) {
            RecordRebuild("submenu", PMString(), place);
            return;
        }
        auto actions = QueryActions(this);
        if (!actions) return;
        const PMString title = actions->GetActionName(action);
        if (title == PMString("-")) {
            RecordRebuild("separator", PMString(), Hex(action.Get()) + " " + place);
            return;
        }
        RecordRebuild("item", title,
                      Hex(action.Get()) + " " + place + " enabling " + Hex(actions->GetEnablingFlags(action)) +
                          " area " + QuoteForRecord(actions->GetActionArea(action)));
    }

    // The dynamic items under `menu` (at `path`), each with the path of the menu holding it.
    static void CollectDynamic(const Node& menu, const PMString& path, std::vector<std::pair<ActionID, PMString>>& out)
    {
        for (const Node& node : menu.fChildren) {
            if (node.fDynamic) out.emplace_back(node.fAction, path);
            if (node.IsMenu()) CollectDynamic(node, path + PMString(":") + node.fName, out);
        }
    }
    static void CollectActions(const Node& menu, std::vector<ActionID>& out)
    {
        for (const Node& node : menu.fChildren) {
            if (!node.IsMenu() && !node.fSeparator) out.push_back(node.fAction);
            CollectActions(node, out);
        }
    }
    // The item of `action` in `menu`, when it has one, goes (a new one takes its place).
    void RemoveFromMenu(ActionID action, Node* menu)
    {
        const auto found = fPlaces.find(action.Get());
        if (found == fPlaces.end()) return;
        std::erase_if(found->second, [menu](const ItemAt& place) {
            if (place.fMenu != menu) return false;
            menu->fChildren.erase(place.fItem);
            return true;
        });
        if (found->second.empty()) fPlaces.erase(found);
    }
    // The items of `menu` and of the menus in it are about to go.
    void Forget(const Node& menu)
    {
        for (const Node& item : menu.fChildren) {
            if (item.IsMenu()) {
                Forget(item);
                continue;
            }
            if (item.fAction == kInvalidActionID) continue;
            const auto found = fPlaces.find(item.fAction.Get());
            if (found == fPlaces.end()) continue;
            std::erase_if(found->second, [&](const ItemAt& place) { return place.fMenu == &menu; });
            if (found->second.empty()) fPlaces.erase(found);
        }
    }
    static PMString JoinPath(const std::vector<PMString>& levels)
    {
        PMString path;
        for (size_t i = 0; i < levels.size(); ++i) {
            if (i) path += ":";
            path += levels[i];
        }
        return path;
    }
    static Node& FindOrAddMenu(NodeList& siblings, const PMString& name)
    {
        for (Node& node : siblings)
            if (node.IsMenu() && SameLevel(node.fName, name)) return node;
        return *InsertByPosition(siblings, {name, 0, kInvalidActionID, false, {}});
    }
    Node& MakeMenu(const std::vector<PMString>& levels)
    {
        NodeList* siblings = &fRoots;
        Node* menu = nullptr;
        for (const PMString& level : levels) {
            menu = &FindOrAddMenu(*siblings, level);
            siblings = &menu->fChildren;
        }
        return *menu;
    }
    Node* Find(const std::vector<PMString>& levels)
    {
        NodeList* siblings = &fRoots;
        Node* menu = nullptr;
        for (const PMString& level : levels) {
            menu = nullptr;
            for (Node& node : *siblings)
                if (node.IsMenu() && SameLevel(node.fName, level)) menu = &node;
            if (!menu) return nullptr;
            siblings = &menu->fChildren;
        }
        return menu;
    }

    NodeList fRoots;
    int32 fShowing = 0;     // menus being built to show to the user
    int32 fRebuilding = 0;  // dynamic menus of those being rebuilt: what they add goes into the record
    // Where each action's items are: the menu and the item in it, one for each menu that holds
    // one (a list keeps both where they are while others come and go).
    struct ItemAt {
        Node* fMenu;
        NodeList::iterator fItem;
    };
    std::unordered_map<uint32, std::vector<ItemAt>> fPlaces;
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(MenuManager, kMenuManagerImpl)

// The application's menus (kMenuManagerImpl): trees of items by path, built as they are
// about to show, and the headless user's choices in them.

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
#include "user/HeadlessUser.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace {

struct Node {
    PMString fName;  // a menu's level as given; empty for an item (its text is its action's name)
    PMReal fPosition;
    ActionID fAction;
    bool fDynamic = false;
    std::vector<Node> fChildren;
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

void SortByPosition(std::vector<Node>& nodes)
{
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const Node& a, const Node& b) { return ToDouble(a.fPosition) < ToDouble(b.fPosition); });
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
        if (levels.back() == PMString("-")) {
            // A separator of the menu the path names without its last level.
            levels.pop_back();
            if (levels.empty()) return;
            std::vector<Node>& items = MakeMenu(levels).fChildren;
            if (action != kInvalidActionID)
                std::erase_if(items, [action](const Node& n) { return n.fAction == action; });
            items.push_back({PMString(), position, action, false, {}, true});
            SortByPosition(items);
            return;
        }
        if (action == kInvalidActionID) {
            // The last level is the submenu being placed.
            const PMString name = levels.back();
            levels.pop_back();
            std::vector<Node>& siblings = levels.empty() ? fRoots : MakeMenu(levels).fChildren;
            Node& menu = FindOrAddMenu(siblings, name);
            menu.fPosition = position;
            SortByPosition(siblings);
            return;
        }
        std::vector<Node>& items = MakeMenu(levels).fChildren;
        std::erase_if(items, [action](const Node& n) { return n.fAction == action; });
        items.push_back({PMString(), position, action, dynamic != 0, {}});
        SortByPosition(items);
    }

    void RemoveMenuItem(ActionID action) override { RemoveFrom(fRoots, action); }

    void RemoveMenu(const PMString& menuPath, bool16 removeMenu) override
    {
        std::vector<PMString> levels = SplitPath(menuPath);
        if (levels.empty()) return;
        if (!removeMenu) {
            if (Node* menu = Find(levels)) menu->fChildren.clear();
            return;
        }
        const PMString name = levels.back();
        levels.pop_back();
        Node* holder = levels.empty() ? nullptr : Find(levels);
        std::vector<Node>* siblings = levels.empty() ? &fRoots : holder ? &holder->fChildren : nullptr;
        if (!siblings) return;
        std::erase_if(*siblings, [&](const Node& n) { return n.IsMenu() && LevelKey(n.fName) == LevelKey(name); });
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

    std::vector<BuiltItem> BuildMenu(const PMString& menuPath, const PMPoint& where, IPMUnknown* widget) override
    {
        const std::vector<PMString> levels = SplitPath(menuPath);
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
        RecordMenu("show", menuName, "at (" + PositionText(where.X()) + "," + PositionText(where.Y()) + ")");
        const std::vector<BuiltItem> items = BuildMenu(menuName, where, widget);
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
        TellMenuLine(line, *choice, performed);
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
        levels.erase(levels.begin());
        const std::vector<BuiltItem> items = BuildMenu(root, kNoMousePoint, nullptr);
        return Perform(FindChoice(items, levels), itemPath, kNoMousePoint, nullptr);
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
    static void TellMenuLine(int32 line, const PMString& choice, ActionID performed)
    {
        if (line <= 0) return;
        HeadlessUser::LineRun run{line, "menu", "menu " + QuoteForRecord(choice), std::string()};
        if (performed == kInvalidActionID && !choice.empty()) run.fRefusal = "the choice ran no action";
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
        std::vector<ActionID> dynamic;
        if (const Node* menu = Find(levels)) CollectDynamic(*menu, dynamic);
        auto actions = QueryActions(this);
        for (ActionID action : dynamic) {
            const ClassID component = actions ? actions->GetActionComponent(action) : kInvalidClass;
            InterfacePtr<IDynamicMenu> rebuilder(
                component == kInvalidClass ? nullptr
                                           : static_cast<IDynamicMenu*>(CreateObject(component, IID_IDYNAMICMENU)));
            if (rebuilder) rebuilder->RebuildMenu(action, widget);
        }
    }

    static void CollectDynamic(const Node& menu, std::vector<ActionID>& out)
    {
        for (const Node& node : menu.fChildren) {
            if (node.fDynamic) out.push_back(node.fAction);
            CollectDynamic(node, out);
        }
    }
    static void CollectActions(const Node& menu, std::vector<ActionID>& out)
    {
        for (const Node& node : menu.fChildren) {
            if (!node.IsMenu() && !node.fSeparator) out.push_back(node.fAction);
            CollectActions(node, out);
        }
    }
    static void RemoveFrom(std::vector<Node>& nodes, ActionID action)
    {
        if (action == kInvalidActionID) return;
        std::erase_if(nodes, [action](const Node& n) { return !n.IsMenu() && n.fAction == action; });
        for (Node& node : nodes) RemoveFrom(node.fChildren, action);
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
    static Node& FindOrAddMenu(std::vector<Node>& siblings, const PMString& name)
    {
        for (Node& node : siblings)
            if (node.IsMenu() && LevelKey(node.fName) == LevelKey(name)) return node;
        siblings.push_back({name, 0, kInvalidActionID, false, {}});
        SortByPosition(siblings);
        for (Node& node : siblings)
            if (node.IsMenu() && LevelKey(node.fName) == LevelKey(name)) return node;
        return siblings.back();
    }
    Node& MakeMenu(const std::vector<PMString>& levels)
    {
        std::vector<Node>* siblings = &fRoots;
        Node* menu = nullptr;
        for (const PMString& level : levels) {
            menu = &FindOrAddMenu(*siblings, level);
            siblings = &menu->fChildren;
        }
        return *menu;
    }
    Node* Find(const std::vector<PMString>& levels)
    {
        std::vector<Node>* siblings = &fRoots;
        Node* menu = nullptr;
        for (const PMString& level : levels) {
            menu = nullptr;
            for (Node& node : *siblings)
                if (node.IsMenu() && LevelKey(node.fName) == LevelKey(level)) menu = &node;
            if (!menu) return nullptr;
            siblings = &menu->fChildren;
        }
        return menu;
    }

    std::vector<Node> fRoots;
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(MenuManager, kMenuManagerImpl)

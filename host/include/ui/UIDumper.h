#pragma once
// The user interface as stable text: the open windows (dialogs, and palettes floating or
// docked), front first, each with its widget tree (kind, ID, frame, text, state), the
// registered panels and the menus. A password box shows one "*" per character; a widget's
// line ends with what differs from a fresh widget (hidden, disabled, focus); after a
// window's tree comes what its last draw painted. Two runs that did the same show the same
// text.

#include <string>

class IControlView;
class IDialog;

class UIDumper {
public:
    static std::string DumpWindows();
    // `widget` and the widgets it holds, each line indented by two spaces per level.
    static std::string DumpWidget(IControlView* widget, int depth = 0);
    // One line per registered panel, in registering order: widget ID, name, action, UID,
    // "floating" or "docked", shown or not, its palette and tab group, and each menu its
    // action's item sits in with the item's position ("in no menu" when none).
    static std::string DumpPanels();
    // The menu manager's tree: every root, one item a line (IMenuManager::Dump).
    static std::string DumpMenus();
    // All three under headings: "windows:", "panels:", "menus:".
    static std::string Dump();
    // What the user sees of a dialog: its shown widgets (none inside a hidden one) in tree
    // order, one a line indented by two spaces: kind, ID, text, entries and state, then
    // "disabled" and "focus" where they hold. A container without a text of its own takes no
    // line; its widgets do.
    static std::string DumpShownWidgets(IDialog* dialog);
};

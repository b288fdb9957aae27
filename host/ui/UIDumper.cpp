/*
 * Writes the live user interface as plain text: windows with their widget trees and last recorded
 * draw calls, registered panels, and menus. Managers are looked up on the application at each
 * call, and a missing one yields an empty section instead of a failure. A widget's line is put
 * together from small helpers that probe it for interfaces, so what is printed follows from what
 * the widget carries. The full dump keeps hidden widgets and the nesting, while the dump of a
 * dialog's shown widgets is a flat list without frames.
 */
#include "ui/UIDumper.h"

#include "DrawPass.h"
#include "UIAccess.h"
#include "WidgetKinds.h"

#include "actions/IMenuManager.h"
#include "objectmodel/IIntData.h"
#include "ui/ICollapsibleAreaData.h"
#include "ui/IControlView.h"
#include "ui/ICounterControlData.h"
#include "ui/IDialog.h"
#include "ui/IDropDownListController.h"
#include "ui/IEditBoxSelection.h"
#include "ui/IListBoxController.h"
#include "ui/IMultilineEditBox.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelMgr.h"
#include "ui/IStaticTextAttributes.h"
#include "ui/IStringListControlData.h"
#include "ui/ITextControlData.h"
#include "ui/ITreeNodeData.h"
#include "ui/ITreeViewController.h"
#include "ui/ITreeViewMgr.h"
#include "ui/ITriStateControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/IWindow.h"
#include "ui/IWindowList.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace {

std::string DumpHex(uint32 value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(value));
    return text;
}

// %g keeps six significant digits and drops trailing zeros: 12.50 prints as 12.5, but 1234567
// prints as 1.23457e+06, so large coordinates lose precision here.
std::string DumpNumber(const PMReal& value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", ToDouble(value));
    return text;
}

std::string DumpRect(const PMRect& r)
{
    return "(" + DumpNumber(r.Left()) + "," + DumpNumber(r.Top()) + "," + DumpNumber(r.Right()) + "," +
           DumpNumber(r.Bottom()) + ")";
}

// Like EntriesOf and StateOf, this returns either nothing or text that begins with a space, so
// callers can join the parts without separators.
std::string ShownText(IControlView* widget)
{
    InterfacePtr<ITextControlData> text(widget, IID_ITEXTCONTROLDATA);
    if (!text) return std::string();
    PMString shown = text->GetDisplayString();
    // A password shows as one asterisk per character: the dump gives away its length but not its
    // text.
    if (WidgetKinds::IsOfClass(widget, kPasswordEditBoxWidgetBoss))
        return " " + QuoteForRecord(PMString(std::string(static_cast<size_t>(shown.CharCount()), '*')));
    return " " + QuoteForRecord(shown);
}

// Lists the entries in order, then the selected position counted from 0. With a separator second
// and a disabled third entry that is selected, the line reads: entries [first, -, third disabled]
// selected 2, each text quoted for the record.
std::string EntriesOf(IControlView* widget)
{
    InterfacePtr<IStringListControlData> entries(widget, IID_ISTRINGLISTCONTROLDATA);
    if (!entries) return std::string();
    std::string line = " entries [";
    for (int32 i = 0; i < entries->Length(); ++i) {
        if (i > 0) line += ", ";
        PMString entry = entries->GetString(i);
        // Translates the local string object, just before it is quoted.
        entry.Translate();
        line += entries->IsSeparator(i) ? std::string("-") : QuoteForRecord(entry);
        if (!entries->IsItemEnabled(i)) line += " disabled";
    }
    line += "]";
    InterfacePtr<IDropDownListController> dropDown(widget, IID_IDROPDOWNLISTCONTROLLER);
    InterfacePtr<IListBoxController> list(widget, IID_ILISTBOXCONTROLLER);
    // A drop-down controller is asked before a list box controller. With neither, -1 stands for no
    // selection and the mark is left out.
    const int32 selected = dropDown ? dropDown->GetSelected() : list ? list->GetSelected() : -1;
    if (selected >= 0) line += " selected " + std::to_string(selected);
    return line;
}

// Each block adds its words only when the widget has the interface concerned, so one widget may
// collect several. The order of the blocks fixes the order of the words, and anything comparing
// dumps as text depends on it.
std::string StateOf(IControlView* widget)
{
    std::string line;
    // An icon button lets go as soon as it is pressed: its state tells nothing.
    InterfacePtr<ITriStateControlData> state(
        WidgetKinds::IsOfClass(widget, kIconButtonWidgetBoss) ? nullptr : widget, IID_ITRISTATECONTROLDATA);
    if (state) {
        const ITriStateControlData::TriState s = state->GetState();
        line += s == ITriStateControlData::kSelected  ? " checked"
                : s == ITriStateControlData::kUnknown ? " mixed"
                                                      : " unchecked";
    }
    if (InterfacePtr<ICounterControlData> counter(widget, IID_ICOUNTERCONTROLDATA); counter)
        line += " value " + std::to_string(counter->GetValue()) + " of " + std::to_string(counter->GetMinimum()) +
                ".." + std::to_string(counter->GetMaximum());
    if (InterfacePtr<IEditBoxSelection> selection(widget, IID_IEDITBOXSELECTION); selection) {
        int32 start = 0, end = 0;
        selection->GetSelection(start, end);
        line += " selection " + std::to_string(start) + "-" + std::to_string(end);
    }
    if (InterfacePtr<IMultilineEditBox> box(widget, IID_IMULTILINEEDITBOX); box)
        line += " lines " + std::to_string(box->GetLineCount()) + " from " + std::to_string(box->GetFirstVisibleLine());
    if (InterfacePtr<IStaticTextAttributes> attributes(widget, IID_ISTATICTEXTATTRIBUTES); attributes) {
        const int32 align = attributes->GetAlignment();
        if (align == IStaticTextAttributes::kAlignCenter) line += " centred";
        if (align == IStaticTextAttributes::kAlignRight) line += " right-aligned";
    }
    // The link's address lies in a second text data under its own interface ID, apart from the
    // text ShownText prints.
    if (InterfacePtr<ITextControlData> target(widget, IID_ILINKTARGETDATA); target)
        line += " link " + QuoteForRecord(target->GetDisplayString());
    if (InterfacePtr<ICollapsibleAreaData> area(widget, IID_ICOLLAPSIBLEAREADATA); area)
        line += std::string(area->IsCollapsed() ? " collapsed" : " expanded") + " split " +
                std::to_string(area->GetSplitPosition());
    if (WidgetKinds::IsOfClass(widget, kIconButtonWidgetBoss) && widget->GetRsrcID().Get() != 0)
        line += " icon " + std::to_string(widget->GetRsrcID().Get());
    // Zero means that no target widget is set, so nothing is printed for it.
    if (InterfacePtr<IIntData> target(widget, IID_ITARGETWIDGETDATA); target && target->Get() != 0)
        line += " serves " + DumpHex(static_cast<uint32>(target->Get()));
    if (InterfacePtr<ITreeNodeData> node(widget, IID_ITREENODEDATA); node) {
        line += " depth " + std::to_string(node->GetDepth());
        // Whether a row is expanded or selected is known to the tree, not to the row. The row's
        // direct holder is therefore asked for the tree interfaces; if it has none, only the depth
        // is printed.
        InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
        InterfacePtr<ITreeViewMgr> tree(parent ? parent->GetParent() : nullptr, IID_ITREEVIEWMGR);
        InterfacePtr<ITreeViewController> selection(parent ? parent->GetParent() : nullptr, IID_ITREEVIEWCONTROLLER);
        if (tree && tree->IsNodeExpanded(node->GetNode())) line += " expanded";
        if (selection && selection->IsSelected(node->GetNode())) line += " selected";
    }
    return line;
}

// Compares the widget with the key focus of the window found up its chain of parents. A widget
// outside any window has no focus.
bool HasKeyFocus(IControlView* widget)
{
    InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
    InterfacePtr<IWindow> window(parent ? static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)) : nullptr);
    return window && window->GetKeyFocus() == widget;
}

// " floating" or " docked", as the panel manager placed the palette's panels.
std::string PaletteKind(IWindow* window)
{
    // Only the first panel in the window is looked up and it speaks for the whole palette. The
    // result is empty when the window has no content or the panel manager does not know that
    // panel.
    auto panels = QueryApplicationInterface<IPanelMgr>();
    InterfacePtr<IPanelControlData> content(window, IID_IPANELCONTROLDATA);
    IControlView* first = content && content->Length() > 0 ? content->GetWidget(0) : nullptr;
    if (!panels || !first || !panels->DoesPanelExist(first->GetWidgetID())) return std::string();
    return panels->IsPanelFloating(first->GetWidgetID()) ? " floating" : " docked";
}

}  // namespace

// Writes one line for the widget, then its children in panel order, one level deeper. Hidden
// widgets are kept and marked, with their children below them. Each level indents by two spaces,
// so depth 2 starts after four; the depth must not be negative, as it is converted to an unsigned
// size.
std::string UIDumper::DumpWidget(IControlView* widget, int depth)
{
    if (!widget) return std::string();
    std::string line(static_cast<size_t>(depth) * 2, ' ');
    line += WidgetKinds::GetKindName(widget) + " " + DumpHex(widget->GetWidgetID().Get()) + " " +
            DumpRect(widget->GetFrame()) + ShownText(widget) + EntriesOf(widget) + StateOf(widget);
    if (!widget->IsVisible()) line += " hidden";
    if (!widget->IsEnabled()) line += " disabled";
    if (HasKeyFocus(widget)) line += " focus";
    std::string text = line + "\n";
    InterfacePtr<IPanelControlData> panel(widget, IID_IPANELCONTROLDATA);
    for (int32 i = 0; panel && i < panel->Length(); ++i) text += DumpWidget(panel->GetWidget(i), depth + 1);
    return text;
}

namespace {

// Appends to the caller's text and skips a hidden widget with everything under it, even children
// that are themselves marked visible.
void DumpShownUnder(IControlView* widget, std::string& text)
{
    if (!widget || !widget->IsVisible()) return;
    InterfacePtr<IPanelControlData> panel(widget, IID_IPANELCONTROLDATA);
    InterfacePtr<ITextControlData> own(widget, IID_ITEXTCONTROLDATA);
    // A panel without text of its own only groups others: it gets no line, yet its children are
    // still visited. A panel that has text, such as a titled group, gets a line and its children
    // follow at the same indent.
    const bool container = panel && (!own || own->GetString().IsEmpty());
    if (!container) {
        text += "  " + WidgetKinds::GetKindName(widget) + " " + DumpHex(widget->GetWidgetID().Get()) +
                ShownText(widget) + EntriesOf(widget) + StateOf(widget);
        if (!widget->IsEnabled()) text += " disabled";
        if (HasKeyFocus(widget)) text += " focus";
        text += "\n";
    }
    for (int32 i = 0; panel && i < panel->Length(); ++i) DumpShownUnder(panel->GetWidget(i), text);
}

}  // namespace

std::string UIDumper::DumpShownWidgets(IDialog* dialog)
{
    std::string text;
    if (dialog) DumpShownUnder(dialog->GetDialogPanel(), text);
    return text;
}

// Goes through the window list in its own order. A window counts as a dialog when it has the
// dialog interface and as a palette otherwise.
std::string UIDumper::DumpWindows()
{
    auto windows = QueryApplicationInterface<IWindowList>();
    std::ostringstream out;
    for (int32 i = 0; windows && i < windows->Length(); ++i) {
        IWindow* window = windows->GetNthWindow(i);
        InterfacePtr<IControlView> view(window, IID_ICONTROLVIEW);
        InterfacePtr<IDialog> dialog(window, IID_IDIALOG);
        const PMPoint origin = window->GetOrigin();
        out << "window " << QuoteForRecord(window->GetTitle());
        if (dialog)
            out << " dialog " << dialog->GetResource().fID.Get() << (dialog->IsModal() ? " modal" : " modeless");
        else
            out << " palette" << PaletteKind(window);
        out << " at (" << DumpNumber(origin.X()) << "," << DumpNumber(origin.Y()) << ")";
        if (view)
            out << " size " << DumpNumber(view->GetFrame().Width()) << "x" << DumpNumber(view->GetFrame().Height());
        out << "\n";
        InterfacePtr<IPanelControlData> content(window, IID_IPANELCONTROLDATA);
        // Depth 1 sets the widgets two spaces in, below the window's heading.
        for (int32 w = 0; content && w < content->Length(); ++w) out << DumpWidget(content->GetWidget(w), 1);
        const std::vector<std::string>& drawn = DrawPass::GetLastDraw(window);
        // A window with no recorded draw calls ends here, without the heading for them.
        if (drawn.empty()) continue;
        out << "  last draw\n";
        for (const std::string& call : drawn) out << "    " << call << "\n";
    }
    return out.str();
}

std::string UIDumper::DumpPanels()
{
    auto panels = QueryApplicationInterface<IPanelMgr>();
    auto menus = QueryApplicationInterface<IMenuManager>();
    std::ostringstream out;
    // One registration is reused for all rounds; the loop stops at the first index for which the
    // manager returns false.
    IPanelMgr::PanelRegistration r;
    for (int32 i = 0; panels && panels->GetNthPanelRegistration(i, r); ++i) {
        out << "panel " << DumpHex(r.fWidget.Get()) << " " << QuoteForRecord(r.fName) << " action "
            << DumpHex(r.fAction.Get()) << " uid " << r.fPanelUID.Get()
            << (panels->IsPanelFloating(r.fWidget) ? " floating" : " docked")
            << (panels->IsPanelWithWidgetIDShown(r.fWidget) ? " shown" : " not shown");
        // A panel without a valid container gets neither palette nor group.
        const PaletteRef palette = panels->GetContainerOfPanel(r.fWidget);
        if (palette.IsValid())
            out << " palette " << palette.GetID() << " group " << panels->GetTabGroupOfPanel(r.fWidget).GetID();
        const std::vector<IMenuManager::ItemPlace> places =
            menus ? menus->FindItemPlaces(r.fAction) : std::vector<IMenuManager::ItemPlace>();
        // A panel's action may stand in several menus, and each place is added to the same line.
        // Without a menu manager the list is empty too, so the panel also reads as being in no
        // menu.
        if (places.empty()) out << " in no menu";
        for (const IMenuManager::ItemPlace& place : places)
            out << " in " << QuoteForRecord(place.fMenuPath) << " at " << DumpNumber(place.fPosition);
        out << "\n";
    }
    return out.str();
}

std::string UIDumper::DumpMenus()
{
    auto menus = QueryApplicationInterface<IMenuManager>();
    return menus ? menus->Dump() : std::string();
}

// The three headings are written even when a section is empty, so a reader can split the text at
// them.
std::string UIDumper::Dump()
{
    return "windows:\n" + DumpWindows() + "panels:\n" + DumpPanels() + "menus:\n" + DumpMenus();
}

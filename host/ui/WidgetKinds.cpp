#include "WidgetKinds.h"

#include "objectmodel/Boss.h"
#include "objectmodel/ObjectModel.h"
#include "ui/UIIDs.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<ClassID, const char*>, 29> kWidgetKindNames{{
    {kButtonWidgetBoss, "button"},
    {kCancelButtonWidgetBoss, "button"},
    {kIconButtonWidgetBoss, "icon-button"},
    {kStaticTextWidgetBoss, "static-text"},
    {kHyperlinkTextWidgetBoss, "hyperlink"},
    {kEditBoxWidgetBoss, "edit-box"},
    {kPasswordEditBoxWidgetBoss, "password-box"},
    {kMultilineEditBoxWidgetBoss, "multi-line-box"},
    {kNumberEditBoxWidgetBoss, "number-box"},
    {kCheckBoxWidgetBoss, "check-box"},
    {kRadioButtonWidgetBoss, "radio-button"},
    {kDropDownListWidgetBoss, "drop-down"},
    {kComboBoxWidgetBoss, "combo-box"},
    {kListBoxWidgetBoss, "list"},
    {kVScrollBarWidgetBoss, "scroll-bar"},
    {kHScrollBarWidgetBoss, "scroll-bar"},
    {kGroupPanelWidgetBoss, "group"},
    {kSeparatorWidgetBoss, "separator"},
    {kCollapsiblePanelWidgetBoss, "collapsible"},
    {kTreeViewWidgetBoss, "tree-view"},
    {kTreeNodeWidgetBoss, "tree-node"},
    {kGenericPanelWidgetBoss, "panel"},
    {kDVControlWidgetBoss, "owner-drawn"},
    {kPalettePanelWidgetBoss, "palette-panel"},
    {kDialogWindowBoss, "dialog-window"},
    {kPaletteWindowBoss, "palette-window"},
    {kBookListWidgetBoss, "book-list"},
    {kLibraryListWidgetBoss, "library-list"},
    {kSwatchDropDownWidgetBoss, "swatch-drop-down"},
}};

}  // namespace

namespace WidgetKinds {

std::string GetKindName(ClassID cls)
{
    for (; cls.IsValid(); cls = ObjectModel::Get().GetParentClass(cls)) {
        for (const auto& [kind, name] : kWidgetKindNames)
            if (kind == cls) return name;
        if (cls == kDialogBoss || cls == kSelectableDialogBoss) return "dialog-panel";
    }
    return "widget";
}

std::string GetKindName(const IPMUnknown* widget)
{
    return GetKindName(::GetClass(widget));
}

bool IsOfClass(const IPMUnknown* widget, ClassID hostClass)
{
    for (ClassID cls = ::GetClass(widget); cls.IsValid(); cls = ObjectModel::Get().GetParentClass(cls))
        if (cls == hostClass) return true;
    return false;
}

}  // namespace WidgetKinds

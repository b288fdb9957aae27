#pragma once
// The pieces the plug-in's dialog layouts are written with.

#include "objectmodel/Resources.h"
#include "ui/UIIDs.h"

#include <string>
#include <vector>

// A widget of a layout: its class, number, frame and (translatable) text.
inline ViewWidget LayoutWidget(ClassID cls, uint32 id, double left, double top, double right, double bottom,
                               const char* text = "")
{
    return ViewWidget{.fClass = cls, .fID = WidgetID(id), .fFrame = {left, top, right, bottom}, .fText = text};
}

// The same with a text shown as it is, never looked up as a string key.
inline ViewWidget LayoutUntranslatedWidget(ClassID cls, uint32 id, double left, double top, double right,
                                           double bottom, const char* text = "")
{
    ViewWidget widget = LayoutWidget(cls, id, left, top, right, bottom, text);
    widget.fTextTranslatable = false;
    return widget;
}

// A layout's OK or Cancel button, `width` by `height` from (left, top).
inline ViewWidget LayoutOKCancel(bool ok, double left, double top, double width = 80, double height = 20)
{
    return ViewWidget{.fClass = ok ? kButtonWidgetBoss : kCancelButtonWidgetBoss,
                      .fID = ok ? kOKButtonWidgetID : kCancelButtonWidgetID,
                      .fFrame = {left, top, left + width, top + height},
                      .fText = ok ? "OK" : "Cancel"};
}

// The parts of a selectable dialog 570 wide: its list of panels, the shown panel's title, the
// group panel the panels show in, Cancel and OK.
inline std::vector<ViewWidget> LayoutSelectableDialogParts()
{
    return {
        {.fClass = kListBoxWidgetBoss, .fID = kSelectableDialogSelectionListWidgetID, .fFrame = {10, 10, 160, 160}},
        {.fClass = kStaticTextWidgetBoss,
         .fID = kSelectableDialogTitleWidgetID,
         .fFrame = {170, 10, 560, 30},
         .fTextTranslatable = false},
        {.fClass = kGenericPanelWidgetBoss, .fID = kSelectableDialogGroupPanelWidgetID, .fFrame = {170, 40, 560, 160}},
        LayoutOKCancel(false, 380, 176, 80, 24),
        LayoutOKCancel(true, 470, 176, 80, 24),
    };
}

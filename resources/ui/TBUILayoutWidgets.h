#pragma once
// The pieces the plug-in's dialog layouts are written with.

#include "objectmodel/Resources.h"
#include "ui/UIIDs.h"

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

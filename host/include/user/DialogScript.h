#pragma once
// What the scripted user does in one dialog: steps taken in order once the dialog waits
// for its user, or a callback that acts on the dialog's panel itself. Scripts are queued
// per dialog resource (HeadlessUser::QueueDialogScript); the widgets are named by ID.

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "objectmodel/IDs.h"
#include "objectmodel/IPMUnknown.h"
#include "user/PointerStep.h"

#include <functional>
#include <string>
#include <vector>

struct DialogStep {
    enum class Kind {
        kClick,        // a left click on the widget
        kDoubleClick,  // two clicks, the second a double click
        kRightClick,
        kType,         // fText typed into the widget (the focused one when fWidget is 0)
        kKey,          // the key named by fText ("Return", "Tab", "Home", ...) pressed
        kCheck,        // a check box or radio button clicked unless it is checked already
        kUncheck,      // a check box clicked unless it is unchecked already
        kChoose,       // the list entry whose text is fText chosen
        kChooseIndex,  // the list entry at fIndex chosen
        kSet,          // fText put into an edit box, or its number into a number box or scroll bar
        kOK,           // the dialog's OK button pressed
        kCancel,       // the dialog's Cancel button pressed
        kFlyout,       // a panel's flyout menu opened from its button (panels only)
        kPointer,      // fPointer on the widget, at its points in the widget's coordinates
        kSelect,       // characters fIndex to fEnd of an edit box selected, as a drag over them
        kMenu,         // fText chosen in the menu the step before showed at a point
        kPicture,      // the picture of the window the steps act in written as a PNG file to fText
        kDrag,         // a press at fPointer.fWhere, moves with the button down and the release at
                       // fPointer.fTo of fToWidget, fPointer.fModifiers held throughout
    };

    Kind fKind = Kind::kOK;
    WidgetID fWidget = {};
    PMString fText = {};
    int32 fIndex = 0;
    int32 fEnd = 0;
    PointerStep fPointer = {};
    // The widget a drag ends on.
    WidgetID fToWidget = {};

    // The step as a script line writes it ("set 0xa4208 \"12.5\"").
    std::string ToString() const;
    // The step's verb as the record names it ("click", "double-click", ...).
    const char* GetVerb() const;
};

struct DialogScript {
    // The dialog resource the script is for; 0 stands for any dialog.
    int32 fResourceID = 0;
    std::vector<DialogStep> fSteps;
    // When set, called instead of the steps with the dialog's panel (its control view).
    std::function<void(IPMUnknown* dialogPanel)> fCallback;
    // The line of the user's script the dialog's steps came from; 0 for none.
    int32 fLine = 0;
};

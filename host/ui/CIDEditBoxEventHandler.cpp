/*
 * Handles the mouse and keys of a text edit box: an edit reads the text and selection into an
 * EditBoxState, works out the change and writes it straight back, so the handler keeps nothing
 * between events. Keys answered with kFalse are left to others. Up, Down and the page keys step
 * the value where the box has an ITextValue and move the caret where it has none. Getting the
 * focus selects all, and a click then reduces that to a caret at the end.
 */
#include "ui/CIDEditBoxEventHandler.h"

#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/EventDispatcher.h"
#include "ui/IControlView.h"
#include "ui/IEditBoxSelection.h"
#include "ui/IEvent.h"
#include "ui/ITextControlData.h"
#include "ui/ITextValue.h"
#include "ui/IWidgetParent.h"
#include "ui/IWindow.h"

#include <algorithm>

REGISTER_HOST_IMPLEMENTATION(CIDEditBoxEventHandler, kEditBoxEHImpl)

namespace {

// The text, its selection and the widget's number, as one key changes them.
struct EditBoxState {
    InterfacePtr<ITextControlData> fText;
    InterfacePtr<IEditBoxSelection> fSelection;
    PMString fUnits;
    int32 fStart = 0;
    int32 fEnd = 0;

    explicit EditBoxState(const IPMUnknown* box)
        : fText(box, IID_ITEXTCONTROLDATA), fSelection(box, IID_IEDITBOXSELECTION)
    {
        if (fText) fUnits = fText->GetString();
        if (fSelection) fSelection->GetSelection(fStart, fEnd);
    }
    bool IsUsable() const { return fText && fSelection; }

    // Replaces the selection by `typed` (possibly nothing) and leaves the caret after it.
    void Replace(const PMString& typed)
    {
        PMString changed = fUnits;
        // fStart must not lie after fEnd. With "12.5" and 1 to 3 selected, typing 7 removes "2."
        // and inserts at 1, giving "175" with the caret at 2.
        changed.Remove(fStart, fEnd - fStart);
        changed.Insert(typed, fStart);
        // What the user typed is shown as it is.
        changed.SetTranslatable(kFalse);
        const int32 caret = fStart + typed.CharCount();
        // fUnits, fStart and fEnd keep their old values, so a state serves for one edit.
        fText->SetString(changed, kTrue, kTrue);
        fSelection->SetSelection(caret, caret);
    }
    void MoveCaret(int32 position) { fSelection->SetSelection(position, position); }
};

PMString TypedCharacter(UTF32TextChar c)
{
    PMString typed;
    typed.AppendW(c);
    return typed;
}

IWindow* WindowOfBox(const IPMUnknown* box)
{
    InterfacePtr<IWidgetParent> parent(box, IID_IWIDGETPARENT);
    InterfacePtr<IWindow> window(parent ? static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)) : nullptr);
    return window.get();
}

}  // namespace

bool16 CIDEditBoxEventHandler::LButtonDn(IEvent*)
{
    // The dispatcher gave the box the focus; the caret goes after the text.
    EditBoxState box(this);
    if (!box.IsUsable()) return kFalse;
    box.MoveCaret(box.fUnits.CharCount());
    return kTrue;
}

bool16 CIDEditBoxEventHandler::KeyDown(IEvent* event)
{
    EditBoxState box(this);
    if (!event || !box.IsUsable()) return kFalse;
    const VirtualKey key = event->GetVirtualKey();
    const int32 length = box.fUnits.CharCount();
    if (key.IsCharacter()) {
        box.Replace(TypedCharacter(event->GetChar()));
        return kTrue;
    }
    if (key == kVirtualBackspaceKey || key == kVirtualDeleteKey) {
        // With only a caret, the selection is first widened by one character, so both keys end in
        // the same removal: at 3, Backspace removes 2 to 3 and Delete 3 to 4. Backspace at the
        // start and Delete at the end change nothing, but the key is still used up.
        if (box.fStart == box.fEnd) {
            if (key == kVirtualBackspaceKey && box.fStart > 0) --box.fStart;
            if (key == kVirtualDeleteKey && box.fEnd < length) ++box.fEnd;
        }
        if (box.fStart != box.fEnd) box.Replace(PMString());
        return kTrue;
    }
    if (key == kVirtualLeftArrowKey) {
        // An arrow pressed with text selected only drops the selection to that side: from 2 to 5,
        // Left gives 2 and Right gives 5.
        box.MoveCaret(box.fStart == box.fEnd ? std::max(0, box.fStart - 1) : box.fStart);
        return kTrue;
    }
    if (key == kVirtualRightArrowKey) {
        box.MoveCaret(box.fStart == box.fEnd ? std::min(length, box.fEnd + 1) : box.fEnd);
        return kTrue;
    }
    if (key == kVirtualHomeKey || key == kVirtualEndKey) {
        box.MoveCaret(key == kVirtualHomeKey ? 0 : length);
        return kTrue;
    }
    const bool up = key == kVirtualUpArrowKey || key == kVirtualPageUpKey;
    if (up || key == kVirtualDownArrowKey || key == kVirtualPageDownKey) {
        InterfacePtr<ITextValue> number(this, IID_ITEXTVALUE);
        if (!number) {
            box.MoveCaret(up ? 0 : length);
            return kTrue;
        }
        const int32 step = key == kVirtualPageUpKey || key == kVirtualPageDownKey ? 10 : 1;
        bool16 blank = kFalse, failed = kFalse;
        const PMReal value = number->GetTextAsValue(&blank, &failed);
        // Text that cannot be read as a value is left as typed, and the key is still used up.
        if (failed) return kTrue;
        // From 12, Page Up gives 22 and Down gives 11.
        number->SetTextFromValue(value + (up ? step : -step));
        // Selected whole, so that the next typed character replaces the number.
        box.fSelection->SetSelection(0, 32767);
        return kTrue;
    }
    if (key == kVirtualTabKey)
        return EventDispatcher::MoveKeyFocus(WindowOfBox(this), event->ShiftKeyDown() ? kFalse : kTrue);
    // Return, Enter and Escape are the dialog's.
    return kFalse;
}

bool16 CIDEditBoxEventHandler::KeyUp(IEvent*)
{
    return kFalse;
}

bool16 CIDEditBoxEventHandler::KeyCmd(IEvent* event)
{
    // Command-A selects the whole text; other commands are the menus'.
    if (!event || event->GetVirtualKey() != VirtualKey('a')) return kFalse;
    InterfacePtr<IEditBoxSelection> selection(this, IID_IEDITBOXSELECTION);
    if (!selection) return kFalse;
    selection->SetSelection(0, 32767);
    return kTrue;
}

void CIDEditBoxEventHandler::GetKeyFocus()
{
    InterfacePtr<IEditBoxSelection> selection(this, IID_IEDITBOXSELECTION);
    if (selection) selection->SetSelection(0, 32767);
}

// The data of the host's standard widgets: button and check box states, texts, numbers,
// scroll bar values, edit box selections, static text and group attributes. Each tells
// the widget's observers on its own interface ID.

#include "WidgetNotice.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "ui/IBooleanControlData.h"
#include "ui/IControlView.h"
#include "ui/ICounterControlData.h"
#include "ui/IEditBoxSelection.h"
#include "ui/IGroupPanelAttributes.h"
#include "ui/IStaticTextAttributes.h"
#include "ui/ITextControlData.h"
#include "ui/ITextValue.h"
#include "ui/ITriStateControlData.h"

#include <algorithm>
#include <cmath>

namespace {

// Does nothing unless the caller asked for a redraw, so each setter can pass its own flag straight
// through. A widget without a view is skipped quietly.
void InvalidateWidget(const IPMUnknown* widget, bool16 invalidate)
{
    if (!invalidate) return;
    InterfacePtr<IControlView> view(widget, IID_ICONTROLVIEW);
    if (view) view->Invalidate();
}

// The on/off state behind buttons and check boxes. Select and Deselect share one path, so the
// redraw and the notice follow the same rules both ways.
class BooleanControlData : public CPMUnknown<IBooleanControlData> {
public:
    explicit BooleanControlData(IPMUnknown* boss) : CPMUnknown<IBooleanControlData>(boss) {}

    bool16 IsSelected() const override { return fSelected; }
    void Select(bool16 invalidate, bool16 notify) override { Set(kTrue, invalidate, notify); }
    void Deselect(bool16 invalidate, bool16 notify) override { Set(kFalse, invalidate, notify); }

private:
    void Set(bool16 selected, bool16 invalidate, bool16 notify)
    {
        // Setting the state it already has is silent: no redraw, no message. A second Select in a
        // row tells nobody, so a widget that must report again has to be deselected in between.
        if (fSelected == selected) return;
        // The state is stored before anyone is told, so an observer that reads IsSelected during
        // the notice gets the new value.
        fSelected = selected;
        InvalidateWidget(this, invalidate);
        if (notify)
            TellWidgetObservers(this, selected ? kTrueStateMessage : kFalseStateMessage, IID_IBOOLEANCONTROLDATA, this);
    }

    bool16 fSelected = kFalse;
};

// One implementation for every text a widget keeps: the interface ID it answers under is
// the protocol it tells on.
class TextControlData : public CPMUnknown<ITextControlData> {
public:
    explicit TextControlData(IPMUnknown* boss) : CPMUnknown<ITextControlData>(boss) {}

    // Unlike the state and counter classes here, this does not compare with the old text: setting
    // the same string again still redraws and notifies when asked. An observer that writes the
    // text back with notify set would therefore be called again.
    void SetString(const PMString& text, bool16 invalidate, bool16 notify, bool16) override
    {
        fText = text;
        InvalidateWidget(this, invalidate);
        if (notify) TellWidgetObservers(this, kTextControlChangedMessage, OwnInterfaceID(), this);
    }
    PMString GetString() const override { return fText; }
    // Translates a copy, so the stored text keeps its untranslated form and GetString goes on
    // returning what was set.
    PMString GetDisplayString() const override
    {
        PMString shown = fText;
        shown.Translate();
        return shown;
    }

private:
    // Finds which of the three text interfaces this object serves on its boss. A boss may carry
    // several text objects of this class, and observers attach by protocol, so a notice on the
    // wrong ID would reach the wrong ones.
    PMIID OwnInterfaceID() const
    {
        // The slot this object fills names the interface it was asked for.
        for (PMIID iid : {IID_ITEXTCONTROLDATA, IID_ISTOREDTEXTDATA, IID_ILINKTARGETDATA}) {
            // Asks the boss for each ID and compares the answer with this object. If
            // IID_ITEXTCONTROLDATA gives another object and IID_ISTOREDTEXTDATA gives this one,
            // the notice goes out on IID_ISTOREDTEXTDATA.
            InterfacePtr<ITextControlData> answer(this, iid);
            if (answer.get() == this) return iid;
        }
        // Reached when no slot answers with this object; the plain text protocol is then used.
        return IID_ITEXTCONTROLDATA;
    }

    PMString fText;
};

// A check box state with a third, mixed value. It follows the same order as the two-state class:
// store, redraw, then tell.
class TriStateControlData : public CPMUnknown<ITriStateControlData> {
public:
    explicit TriStateControlData(IPMUnknown* boss) : CPMUnknown<ITriStateControlData>(boss) {}

    TriState GetState() const override { return fState; }
    void SetState(TriState state, bool16 invalidate, bool16 notify) override
    {
        // Folds every value other than the unselected and unknown ones into kSelected, so fState
        // holds one of three known values and the message choice below covers them all.
        if (state != kUnselected && state != kUnknown) state = kSelected;
        if (state == fState) return;
        fState = state;
        InvalidateWidget(this, invalidate);
        if (!notify) return;
        // The mixed state has its own message, so an observer that handles just the true and false
        // messages will not notice a change to kUnknown.
        const MessageID message = state == kSelected  ? kTrueStateMessage
                                  : state == kUnknown ? kMixedStateMessage
                                                      : kFalseStateMessage;
        TellWidgetObservers(this, message, IID_ITRISTATECONTROLDATA, this);
    }

private:
    TriState fState = kUnselected;
};

// Reads and writes the widget's text as a number. It keeps no value of its own: the text in
// ITextControlData is the value, and only the limits live here.
class TextValue : public CPMUnknown<ITextValue> {
public:
    explicit TextValue(IPMUnknown* boss) : CPMUnknown<ITextValue>(boss) {}

    // Returns 0 for blank text, for unreadable text and for a real zero, so callers must look at
    // the two flags to tell them apart. Either flag pointer may be null. The limits are not
    // applied: text typed outside them is returned as it reads.
    PMReal GetTextAsValue(bool16* isBlank, bool16* conversionError) const override
    {
        if (isBlank) *isBlank = kFalse;
        if (conversionError) *conversionError = kFalse;
        InterfacePtr<ITextControlData> text(this, IID_ITEXTCONTROLDATA);
        PMString shown = text ? text->GetString() : PMString();
        shown.StripWhiteSpace();
        // Text of nothing but white space counts as blank, which is not a conversion error.
        if (shown.IsEmpty()) {
            if (isBlank) *isBlank = kTrue;
            return 0;
        }
        bool failed = false;
        const double value = shown.GetAsDouble(&failed);
        // Infinities and NaN are refused as well, so callers get a finite number.
        if (failed || !std::isfinite(value)) {
            if (conversionError) *conversionError = kTrue;
            return 0;
        }
        return value;
    }

    void SetTextFromValue(const PMReal& value, bool16 invalidate, bool16 notify) override
    {
        // Writing is where the limits apply. With limits 0 and 100, a value of 150 is shown as
        // 100.
        const PMReal held = std::clamp(ToDouble(value), ToDouble(fMinimum), ToDouble(fMaximum));
        PMString shown = PMString::AsNumber(held);
        // The digits are data, so they are marked not to be looked up as a translatable string.
        shown.SetTranslatable(kFalse);
        InterfacePtr<ITextControlData> text(this, IID_ITEXTCONTROLDATA);
        if (text) text->SetString(shown, invalidate, notify);
        // With notify set, observers can hear twice: first of the text change through SetString,
        // then of the value on IID_ITEXTVALUE. By the second notice the text is already in place.
        if (notify) TellWidgetObservers(this, kValueChangedMessage, IID_ITEXTVALUE, this);
    }

    // Changes the limits without touching the text already shown; they take effect at the next
    // SetTextFromValue.
    void SetLimits(const PMReal& minimum, const PMReal& maximum) override
    {
        fMinimum = minimum;
        // Keeps the minimum at or below the maximum, as std::clamp requires. SetLimits(10, 5)
        // leaves both at 10.
        fMaximum = maximum < minimum ? minimum : maximum;
    }
    PMReal GetMinimum() const override { return fMinimum; }
    PMReal GetMaximum() const override { return fMaximum; }

private:
    PMReal fMinimum = -1e12;
    PMReal fMaximum = 1e12;
};

// An integer value within limits, with the step sizes and visible span a scroll bar needs. The
// limits start at 0 and 0, so a value set before SetLimits is held to 0.
class CounterControlData : public CPMUnknown<ICounterControlData> {
public:
    explicit CounterControlData(IPMUnknown* boss) : CPMUnknown<ICounterControlData>(boss) {}

    int32 GetValue() const override { return fValue; }
    void SetValue(int32 value, bool16 invalidate, bool16 notify) override
    {
        const int32 held = std::clamp(value, fMinimum, fMaximum);
        // Compares the value after clamping. At a maximum of 10, setting 15 while already at 10
        // neither redraws nor notifies.
        if (held == fValue) return;
        // Carries the old and the new value to observers. It lives on the stack, so an observer
        // may read it during the call but must not keep the pointer.
        CounterChange change{fValue, held};
        fValue = held;
        InvalidateWidget(this, invalidate);
        if (notify) TellWidgetObservers(this, kValueChangedMessage, IID_ICOUNTERCONTROLDATA, &change);
    }
    int32 GetMinimum() const override { return fMinimum; }
    int32 GetMaximum() const override { return fMaximum; }
    void SetLimits(int32 minimum, int32 maximum, bool16 notify) override
    {
        fMinimum = minimum;
        fMaximum = std::max(minimum, maximum);
        // Pushes the current value through the new limits. A value of 80 under new limits 0 to 50
        // becomes 50, with a redraw and, if asked, a notice; a value that still fits causes
        // neither.
        SetValue(fValue, kTrue, notify);
    }
    int32 GetSmallIncrement() const override { return fSmall; }
    int32 GetLargeIncrement() const override { return fLarge; }
    void SetIncrements(int32 small, int32 large) override
    {
        fSmall = small;
        fLarge = large;
    }
    // The span is kept for whoever draws or scrolls; it does not narrow the range SetValue
    // accepts.
    int32 GetVisibleSpan() const override { return fSpan; }
    void SetVisibleSpan(int32 span) override { fSpan = span; }

private:
    int32 fValue = 0;
    int32 fMinimum = 0;
    int32 fMaximum = 0;
    int32 fSmall = 1;
    int32 fLarge = 10;
    int32 fSpan = 0;
};

// The selected range of an edit box, as character positions with start never after end. It is
// clamped both when set and when read, because the text can change without this object being told.
class EditBoxSelection : public CPMUnknown<IEditBoxSelection> {
public:
    explicit EditBoxSelection(IPMUnknown* boss) : CPMUnknown<IEditBoxSelection>(boss) {}

    void GetSelection(int32& start, int32& end) const override
    {
        // Held inside the text as it is now: the text may have been set since.
        const int32 length = TextLength();
        start = std::clamp(fStart, 0, length);
        // The end is held to the start just computed. A stored range of 5 to 8 over text cut to 3
        // characters reads as 3 to 3; the stored numbers stay as they were.
        end = std::clamp(fEnd, start, length);
    }
    void SetSelection(int32 start, int32 end) override
    {
        const int32 length = TextLength();
        fStart = std::clamp(start, 0, length);
        // A reversed range collapses at its start: 5 to 2 in a text of 10 characters becomes 5 to
        // 5. A large end such as 32767 selects to the end of the text.
        fEnd = std::clamp(end, fStart, length);
    }

private:
    int32 TextLength() const
    {
        InterfacePtr<ITextControlData> text(this, IID_ITEXTCONTROLDATA);
        // Without text data the length is 0, which forces any selection to 0, 0.
        return text ? text->GetString().CharCount() : 0;
    }

    int32 fStart = 0;
    int32 fEnd = 0;
};

// Plain storage: changing these attributes neither redraws the widget nor tells observers, so a
// caller that changes them on a visible widget must see to the redraw.
class StaticTextAttributes : public CPMUnknown<IStaticTextAttributes> {
public:
    explicit StaticTextAttributes(IPMUnknown* boss) : CPMUnknown<IStaticTextAttributes>(boss) {}

    int32 GetAlignment() const override { return fAlignment; }
    void SetAlignment(int32 alignment) override { fAlignment = alignment; }
    bool16 IsHyperlink() const override { return fHyperlink; }
    void SetHyperlink(bool16 hyperlink) override { fHyperlink = hyperlink ? kTrue : kFalse; }

private:
    int32 fAlignment = kAlignLeft;
    bool16 fHyperlink = kFalse;
};

// Holds the ID of the group's title widget rather than a pointer, so it keeps no widget alive and
// needs a lookup to be used.
class GroupPanelAttributes : public CPMUnknown<IGroupPanelAttributes> {
public:
    explicit GroupPanelAttributes(IPMUnknown* boss) : CPMUnknown<IGroupPanelAttributes>(boss) {}

    WidgetID GetTitleWidgetID() const override { return fTitle; }
    void SetTitleWidgetID(const WidgetID& id) override { fTitle = id; }

private:
    WidgetID fTitle;
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(BooleanControlData, kBooleanControlDataImpl)
REGISTER_HOST_IMPLEMENTATION(TextControlData, kTextControlDataImpl)
REGISTER_HOST_IMPLEMENTATION(TriStateControlData, kTriStateControlDataImpl)
REGISTER_HOST_IMPLEMENTATION(TextValue, kTextValueImpl)
REGISTER_HOST_IMPLEMENTATION(CounterControlData, kCounterControlDataImpl)
REGISTER_HOST_IMPLEMENTATION(EditBoxSelection, kEditBoxSelectionImpl)
REGISTER_HOST_IMPLEMENTATION(StaticTextAttributes, kStaticTextAttributesImpl)
REGISTER_HOST_IMPLEMENTATION(GroupPanelAttributes, kGroupPanelAttributesImpl)

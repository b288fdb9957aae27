// The multi-line edit box: its lines and scrolling, and its keys (line breaks, moving the
// caret by lines and pages, the wheel).

#include "ui/CIDEditBoxEventHandler.h"
#include "ui/IMultilineEditBox.h"

#include "drawing/IInterfaceFonts.h"
#include "drawing/StringUtils.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/IEditBoxSelection.h"
#include "ui/IEvent.h"
#include "ui/ITextControlData.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Where each line starts and ends (before its break), in code units.
struct Lines {
    std::vector<int32> fStarts{0};
    std::vector<int32> fEnds;

    explicit Lines(const std::u16string& units)
    {
        const int32 length = static_cast<int32>(units.size());
        for (int32 i = 0; i < length; ++i) {
            if (units[i] != u'\n' && units[i] != u'\r') continue;
            fEnds.push_back(i);
            if (units[i] == u'\r' && i + 1 < length && units[i + 1] == u'\n') ++i;
            fStarts.push_back(i + 1);
        }
        fEnds.push_back(length);
    }
    int32 Count() const { return static_cast<int32>(fStarts.size()); }
    int32 LineOf(int32 position) const
    {
        const auto after = std::upper_bound(fStarts.begin(), fStarts.end(), position);
        return std::max(0, static_cast<int32>(after - fStarts.begin()) - 1);
    }
};

class MultilineEditBox : public CPMUnknown<IMultilineEditBox> {
public:
    explicit MultilineEditBox(IPMUnknown* boss) : CPMUnknown<IMultilineEditBox>(boss) {}

    int32 GetLineCount() const override { return CurrentLines().Count(); }
    int32 GetLineOfPosition(int32 position) const override { return CurrentLines().LineOf(position); }
    int32 GetLineStart(int32 line) const override
    {
        const Lines lines = CurrentLines();
        return lines.fStarts[std::clamp(line, 0, lines.Count() - 1)];
    }
    int32 GetLineEnd(int32 line) const override
    {
        const Lines lines = CurrentLines();
        return lines.fEnds[std::clamp(line, 0, lines.Count() - 1)];
    }

    int32 GetVisibleLineCount() const override
    {
        InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
        InterfacePtr<IInterfaceFonts> fonts(GetExecutionContextSession(), IID_IINTERFACEFONTS);
        if (!view || !fonts) return 1;
        const PMReal lineHeight =
            StringUtils::PMMeasureString(nullptr, PMString("X"), fonts->GetFontInfo(kInterfaceFontStandard), kFalse)
                .Y();
        if (lineHeight <= 0.0) return 1;
        return std::max(1, static_cast<int32>(std::floor(ToDouble(view->GetFrame().Height() / lineHeight))));
    }

    // Held inside the text as it is now: the text may have been set since.
    int32 GetFirstVisibleLine() const override { return Clamped(fFirstVisible); }
    void ScrollToLine(int32 first) override
    {
        const int32 clamped = Clamped(first);
        if (clamped == GetFirstVisibleLine()) return;
        fFirstVisible = clamped;
        if (InterfacePtr<IControlView> view{this, IID_ICONTROLVIEW}) view->Invalidate();
    }

    void ScrollSelectionIntoView() override
    {
        InterfacePtr<IEditBoxSelection> selection(this, IID_IEDITBOXSELECTION);
        if (!selection) return;
        int32 start = 0, end = 0;
        selection->GetSelection(start, end);
        const int32 line = GetLineOfPosition(end);
        const int32 first = GetFirstVisibleLine();
        if (line < first)
            ScrollToLine(line);
        else if (line >= first + GetVisibleLineCount())
            ScrollToLine(line - GetVisibleLineCount() + 1);
    }

    void InsertText(const PMString& text, bool16 selectInserted) override
    {
        InterfacePtr<ITextControlData> data(this, IID_ITEXTCONTROLDATA);
        InterfacePtr<IEditBoxSelection> selection(this, IID_IEDITBOXSELECTION);
        if (!data || !selection) return;
        int32 start = 0, end = 0;
        selection->GetSelection(start, end);
        PMString changed = data->GetString();
        changed.Remove(start, end - start);
        changed.Insert(text, start);
        // What the user typed or inserted is shown as it is.
        changed.SetTranslatable(kFalse);
        data->SetString(changed, kTrue, kTrue);
        const int32 after = start + text.CharCount();
        selection->SetSelection(selectInserted ? start : after, after);
        ScrollSelectionIntoView();
    }

private:
    Lines CurrentLines() const
    {
        InterfacePtr<ITextControlData> data(this, IID_ITEXTCONTROLDATA);
        return Lines(data ? data->GetString().Units() : std::u16string());
    }
    int32 Clamped(int32 first) const
    {
        return std::clamp(first, 0, std::max(0, GetLineCount() - GetVisibleLineCount()));
    }

    int32 fFirstVisible = 0;
};

// Keys the single-line box leaves to the dialog or takes for the whole text work on lines
// here; the rest is the edit box's, after which the caret is scrolled into view.
class MultilineEditBoxEH : public CIDEditBoxEventHandler {
public:
    explicit MultilineEditBoxEH(IPMUnknown* boss) : CIDEditBoxEventHandler(boss) {}

    bool16 KeyDown(IEvent* event) override
    {
        InterfacePtr<IMultilineEditBox> box(this, IID_IMULTILINEEDITBOX);
        InterfacePtr<IEditBoxSelection> selection(this, IID_IEDITBOXSELECTION);
        if (!event || !box || !selection) return CIDEditBoxEventHandler::KeyDown(event);
        const VirtualKey key = event->GetVirtualKey();
        if (key == kVirtualReturnKey) {
            box->InsertText(PMString("\n", PMString::kDontTranslateDuringCall), kFalse);
            return kTrue;
        }
        int32 start = 0, end = 0;
        selection->GetSelection(start, end);
        const int32 line = box->GetLineOfPosition(end);
        const int32 page = box->GetVisibleLineCount();
        const bool byLines = key == kVirtualUpArrowKey || key == kVirtualDownArrowKey || key == kVirtualPageUpKey ||
                             key == kVirtualPageDownKey;
        if (byLines) {
            const int32 step = key == kVirtualUpArrowKey     ? -1
                               : key == kVirtualDownArrowKey ? 1
                               : key == kVirtualPageUpKey    ? -page
                                                             : page;
            const int32 target = line + step;
            // Past the first or last line the caret goes to the text's start or end.
            int32 caret = 0;
            if (target >= box->GetLineCount()) {
                caret = box->GetLineEnd(box->GetLineCount() - 1);
            } else if (target >= 0) {
                const int32 column = end - box->GetLineStart(line);
                caret = std::min(box->GetLineStart(target) + column, box->GetLineEnd(target));
            }
            MoveCaret(box, selection, caret);
            return kTrue;
        }
        if (key == kVirtualHomeKey || key == kVirtualEndKey) {
            MoveCaret(box, selection, key == kVirtualHomeKey ? box->GetLineStart(line) : box->GetLineEnd(line));
            return kTrue;
        }
        const bool16 handled = CIDEditBoxEventHandler::KeyDown(event);
        if (handled) box->ScrollSelectionIntoView();
        return handled;
    }

    bool16 MouseWheel(IEvent* event) override
    {
        InterfacePtr<IMultilineEditBox> box(this, IID_IMULTILINEEDITBOX);
        if (!event || !box) return kFalse;
        // A wheel turned away from the user (positive) shows earlier lines.
        int32 lines = static_cast<int32>(std::lround(ToDouble(event->GetWheelDelta(IEvent::kWheelLines).Y())));
        // A device that gives only the precise form still scrolls, a line at a time.
        if (lines == 0) {
            const double precise = ToDouble(event->GetWheelDelta(IEvent::kWheelPrecise).Y());
            lines = precise > 0 ? 1 : precise < 0 ? -1 : 0;
        }
        box->ScrollToLine(box->GetFirstVisibleLine() - lines);
        return kTrue;
    }

private:
    static void MoveCaret(IMultilineEditBox* box, IEditBoxSelection* selection, int32 caret)
    {
        selection->SetSelection(caret, caret);
        box->ScrollSelectionIntoView();
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(MultilineEditBox, kMultilineEditBoxImpl)
REGISTER_HOST_IMPLEMENTATION(MultilineEditBoxEH, kMultilineEditBoxEHImpl)

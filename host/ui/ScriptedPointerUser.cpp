/*
 * Plays a list of scripted pointer steps on one widget by turning them into host mouse and wheel
 * events, and records what was done. The entry points end in one function that refuses a missing
 * widget and otherwise builds a short-lived runner. The runner keeps two pieces of shared state,
 * the index of the current step and the pointer's position, and handles the steps in order. A
 * press may consume the moves and the release after it, so the index can advance inside a step.
 * Drags and page clicks are handed to ScriptedDragUser, and the caller's callback is told when the
 * last step of a line is done.
 */
#include "ui/ScriptedPointerUser.h"

#include "UIAccess.h"

#include "drawing/IDragDropSource.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/CursorUtils.h"
#include "ui/EventDispatcher.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"
#include "ui/ScriptedDragUser.h"
#include "ui/TipUtils.h"
#include "user/HeadlessUser.h"
#include "user/ModifierKeys.h"

#include <cstdio>

namespace {

// Ten precise units make one line of a wheel that turns by lines.
constexpr double kPreciseUnitsPerLine = 10;

// %g drops trailing zeros, so a point at 12.0 and 7.5 is recorded as "(12,7.5)".
std::string DescribePoint(const PMPoint& point)
{
    char text[64];
    std::snprintf(text, sizeof text, "(%g,%g)", ToDouble(point.X()), ToDouble(point.Y()));
    return text;
}

// Gives the ID in hexadecimal with a 0x prefix, the form a panel line of the script also accepts.
// The longest result, with eight digits, is 17 characters and fits the buffer with its terminator.
std::string WidgetText(uint32 id)
{
    char text[24];
    std::snprintf(text, sizeof text, "widget 0x%x", static_cast<unsigned>(id));
    return text;
}

// Most steps are recorded before their events go out, so whatever a handler records in response
// comes after the step that caused it. A hover and a page click are recorded afterwards, because
// their detail is the result.
void RecordStep(const PointerStep& step, const std::string& detail)
{
    RecordUserInterface(UserEventKind::kEvent, "pointer", 0, PMString(step.ToString().c_str()),
                        "line " + std::to_string(step.fLine) + " " + detail);
}

// Holds the step's modifier keys on top of what the script holds, for as long as it lives.
class HeldKeys {
public:
    // The step's keys are OR-ed onto those already down: with Shift held by an earlier line, a
    // step naming another key acts with both. The old mask is kept so that the destructor can put
    // it back.
    explicit HeldKeys(uint32 keys) : fBefore(HeadlessUser::Get().GetModifierKeys())
    {
        HeadlessUser::Get().SetModifierKeys(fBefore | keys);
    }
    ~HeldKeys() { HeadlessUser::Get().SetModifierKeys(fBefore); }
    // Reads the live state and not a stored copy, so a handler that changes the keys between two
    // events of one step affects the second event.
    uint32 Keys() const { return HeadlessUser::Get().GetModifierKeys(); }

private:
    uint32 fBefore;
};

// A move passes 0 clicks; a press or release passes its place in the click sequence, 1 to 3. The
// event is a local, so it exists just for the length of the dispatch.
void Send(IEvent::EventType type, const PMPoint& global, uint32 keys, int32 clicks = 1)
{
    HostEvent event = HostEvent::Mouse(type, global, keys, clicks);
    EventDispatcher::Dispatch(&event);
}

// State of one run over a list of steps. It refers to the caller's vectors and callback without
// copying them, so it must not outlive the call that made it.
class PointerRun {
public:
    PointerRun(IControlView* widget, const std::vector<PointerStep>& steps, const std::vector<IControlView*>& panels,
               const std::function<void(const PointerStep&)>& lineDone)
        : fWidget(widget), fSteps(steps), fPanels(panels), fLineDone(lineDone)
    {
        // The pointer starts at the middle of the widget, in view coordinates: a 200 by 100 frame
        // gives (100,50). A wheel or release that comes before any positioned step acts there. The
        // widget must not be null here; the caller has checked it.
        const PMRect frame = widget->GetFrame();
        fWhere = PMPoint(frame.Width() / 2, frame.Height() / 2);
    }

    int32 Run()
    {
        // A drag onto a panel that is not shown refuses the whole script, before any step
        // has changed anything.
        for (const PointerStep& step : fSteps) {
            // Drags onto a numbered panel are the ones checked in advance. A target named by
            // widget ID is looked up when its drag runs.
            if (step.fKind != PointerStep::Kind::kDrag || step.fTarget != PointerStep::DragTarget::kPanel) continue;
            // Panel numbers count from 1: with two panels, 1 and 2 pass while 0 and 3 refuse. The
            // lower bound is needed because 0 would pass the size comparison.
            if (step.fTargetNumber >= 1 && static_cast<size_t>(step.fTargetNumber) <= fPanels.size()) continue;
            RecordUserInterface(UserEventKind::kDrag, "refused", step.fLine, PMString(),
                                "line " + std::to_string(step.fLine) + ": no panel " +
                                    std::to_string(step.fTargetNumber) + " is shown; no step ran");
            return 0;
        }
        int32 ran = 0;
        // A line refused meanwhile (a menu line naming no item) ends the script: no step after it.
        for (fAt = 0; fAt < fSteps.size() && !HeadlessUser::Get().IsScriptStopped(); ++fAt, ++ran) {
            // May move fAt forward when a press takes the steps after it, so the code below must
            // read fAt again and not keep a reference to the step from before the call.
            RunStep(fSteps[fAt]);
            if (fLineDone && (fAt + 1 == fSteps.size() || fSteps[fAt + 1].fLine != fSteps[fAt].fLine))
                fLineDone(fSteps[fAt]);
        }
        return ran;
    }

private:
    // Converts at the time of the call, so a widget that an earlier step moved is hit at its
    // present place.
    PMPoint Global(const PMPoint& view) const { return fWidget->ViewToGlobal(view); }

    void RunStep(const PointerStep& step)
    {
        using Kind = PointerStep::Kind;
        // Lives until RunStep returns, by whichever path, so the down and up events of a click and
        // a whole drag see the same added keys.
        const HeldKeys keys(step.fModifiers);
        // Page steps leave before fWhere is touched: their point is in the page's coordinates, not
        // in the widget's.
        if (step.fOnPage > 0) {
            OnPage(step, keys.Keys());
            return;
        }
        // A wheel or release acts where the pointer already is, so it must not overwrite the
        // position left by the step before.
        if (step.fKind != Kind::kWheel && step.fKind != Kind::kRelease) fWhere = step.fWhere;
        const PMPoint global = Global(fWhere);
        switch (step.fKind) {
            case Kind::kHover: {
                // The move goes out first, then the cursor and the tip are asked for at the same
                // global point, so both reflect what the widget did on the move.
                Send(IEvent::kMouseMove, global, keys.Keys(), 0);
                const CursorSpec cursor = CursorUtils::UpdateCursorAt(global, keys.Keys());
                const PMString tip = TipUtils::GetTipTextAt(global);
                RecordStep(step, "at " + DescribePoint(fWhere) + ": " + cursor.Describe() + ", tip \"" +
                                     std::string(tip.GetUTF8String()) + "\"");
                return;
            }
            case Kind::kClick:
            case Kind::kDoubleClick:
            case Kind::kTripleClick: {
                RecordStep(step, "at " + DescribePoint(fWhere));
                // Multiple clicks build on the single one. A triple click sends down and up with
                // count 1, double-click and up with count 2, then triple-click and up with count
                // 3, six events in all. The early returns cut the sequence short for the lesser
                // clicks.
                Send(IEvent::kLButtonDn, global, keys.Keys(), 1);
                Send(IEvent::kLButtonUp, global, keys.Keys(), 1);
                if (step.fKind == Kind::kClick) return;
                Send(IEvent::kButtonDblClk, global, keys.Keys(), 2);
                Send(IEvent::kLButtonUp, global, keys.Keys(), 2);
                if (step.fKind == Kind::kDoubleClick) return;
                Send(IEvent::kButtonTrplClk, global, keys.Keys(), 3);
                Send(IEvent::kLButtonUp, global, keys.Keys(), 3);
                return;
            }
            case Kind::kRightClick:
                RecordStep(step, "at " + DescribePoint(fWhere));
                Send(IEvent::kRButtonDn, global, keys.Keys(), 1);
                Send(IEvent::kRButtonUp, global, keys.Keys(), 1);
                return;
            case Kind::kWheel: {
                RecordStep(step, "at " + DescribePoint(fWhere));
                // A wheel turning by lines fills both amounts: (0,-3) gives lines (0,-3) and
                // precise (0,-30). A precise wheel gives zero lines and passes its amount through
                // unchanged.
                const PMPoint lines = step.fPrecise ? PMPoint(0, 0) : step.fWheel;
                const PMPoint precise = step.fPrecise ? step.fWheel
                                                      : PMPoint(step.fWheel.X() * kPreciseUnitsPerLine,
                                                                step.fWheel.Y() * kPreciseUnitsPerLine);
                HostEvent event = HostEvent::Wheel(global, lines, precise, keys.Keys());
                EventDispatcher::Dispatch(&event);
                return;
            }
            case Kind::kPress:
                Press(step, global, keys.Keys());
                return;
            case Kind::kMove:
                RecordStep(step, "at " + DescribePoint(fWhere));
                Send(IEvent::kMouseMove, global, keys.Keys(), 0);
                return;
            case Kind::kRelease:
                RecordStep(step, "at " + DescribePoint(fWhere));
                Send(IEvent::kLButtonUp, global, keys.Keys(), 1);
                return;
            case Kind::kDrag:
                Drag(step);
                return;
        }
    }

    // The moves up to the release are the samples of a tracking loop the press may start;
    // what the loop took is done, the rest follows as events.
    void Press(const PointerStep& step, const PMPoint& global, uint32 keys)
    {
        // The order matters: samples must be queued before the button goes down, because a
        // tracking loop would run inside that dispatch and read them there.
        HeadlessUser& user = HeadlessUser::Get();
        std::vector<HeadlessUser::MouseSample> samples;
        // Looks ahead without consuming anything. For press, move, move, release, hover it gathers
        // two samples and leaves end at the release.
        size_t end = fAt + 1;
        for (; end < fSteps.size() && fSteps[end].fKind == PointerStep::Kind::kMove; ++end)
            samples.push_back({Global(fSteps[end].fWhere), true, {}});
        const bool released = end < fSteps.size() && fSteps[end].fKind == PointerStep::Kind::kRelease;
        // Leftover samples would be read by the tracking loop and would also spoil the count taken
        // after the press.
        user.DropMouseSamples();
        user.QueueMouseSamples(samples);
        RecordStep(step, "at " + DescribePoint(fWhere));
        Send(IEvent::kLButtonDn, global, keys, 1);
        // Samples queued less samples still pending: with three queued and one left, the loop took
        // two.
        const size_t tracked = samples.size() - user.CountPendingMouseSamples();
        // Unread samples must go, or a later tracking loop would follow them. Their moves are
        // still in fSteps and go out as ordinary events.
        user.DropMouseSamples();
        // Nothing was polled, so fAt stays on the press and the run continues with the first move,
        // or the release, as an event.
        if (tracked == 0) return;
        // A loop polled the button: it followed the moves it took, and when it took them all
        // it saw the button come up, so the release is done too.
        for (size_t i = 0; i < tracked; ++i) {
            // Advancing fAt is what consumes the move: the main loop then continues after it and
            // does not send it a second time.
            const PointerStep& move = fSteps[++fAt];
            fWhere = move.fWhere;
            RecordStep(move, "at " + DescribePoint(fWhere) + " followed by the press's tracking");
        }
        // If the loop left a move unread, the release stays in the list and is sent as an event
        // after the remaining moves.
        if (tracked == samples.size() && released && tracked > 0) {
            const PointerStep& release = fSteps[++fAt];
            RecordStep(release, "at " + DescribePoint(fWhere) + " ended the press's tracking");
        }
    }

    // A click or a drag on a page of the front layout, in the page's coordinates: the
    // selection tool's click, or the selection dragged onto a widget.
    void OnPage(const PointerStep& step, uint32 keys)
    {
        // Pages are numbered from 1 in the script and from 0 in the drag helper, so page 1 becomes
        // 0. A value of 0 means the step is not on a page and never gets here.
        const int32 page = step.fOnPage - 1;
        if (step.fKind == PointerStep::Kind::kClick) {
            // ClickOnPage is evaluated to build the text, so the click happens before its record
            // is written. Shift counts whether this step or an earlier line holds it.
            RecordStep(step, "at " + DescribePoint(step.fWhere) + ": " +
                                 ScriptedDragUser::ClickOnPage(page, step.fWhere, (keys & ModifierKeys::kShift) != 0));
            return;
        }
        // Any kind other than a click is handled as a drag from here on.
        RecordStep(step, "from " + DescribePoint(step.fWhere));
        IControlView* target = ShownPanelWidget(WidgetID(step.fToWidget));
        if (!target) {
            // A missing target skips this one step; the run goes on with the next.
            RecordUserInterface(UserEventKind::kDrag, "refused", step.fLine, PMString(),
                                "no shown panel holds " + WidgetText(step.fToWidget));
            return;
        }
        ScriptedDragUser::DragSelectionFromPage(page, step.fWhere, target, step.fTo);
    }

    void Drag(const PointerStep& step)
    {
        using Target = PointerStep::DragTarget;
        RecordStep(step, "from " + DescribePoint(step.fWhere));
        if (step.fTarget == Target::kPage) {
            // The page number goes from counting from 1 to counting from 0. The early return
            // leaves fWhere at the point where the drag began.
            ScriptedDragUser::PressDragToLayout(fWidget, step.fWhere, step.fTargetNumber - 1, step.fTo);
            return;
        }
        // The default target is the widget itself, for a drag that begins and ends inside it.
        IControlView* target = fWidget;
        if (step.fTarget == Target::kPanel) {
            const size_t index = static_cast<size_t>(step.fTargetNumber - 1);
            // Panel 2 is fPanels[1]. The run has already checked the number, but the entry may
            // still be null, which the test further down refuses.
            target = index < fPanels.size() ? fPanels[index] : nullptr;
        }
        if (step.fTarget == Target::kWidget) {
            target = ShownPanelWidget(WidgetID(step.fToWidget));
            if (!target) {
                RecordUserInterface(UserEventKind::kDrag, "refused", step.fLine, PMString(),
                                    "no shown panel holds " + WidgetText(step.fToWidget));
                return;
            }
        }
        if (!target) {
            RecordUserInterface(UserEventKind::kDrag, "refused", step.fLine, PMString(),
                                "no panel " + std::to_string(step.fTargetNumber) + " is shown");
            return;
        }
        // Onto another widget the press goes to the widget's own handler first, as the user's does.
        if (step.fTarget == Target::kPanel || step.fTarget == Target::kWidget)
            ScriptedDragUser::PressDragToWidget(fWidget, step.fWhere, target, step.fTo);
        else if (!InterfacePtr<IDragDropSource>(fWidget, IID_IDRAGDROPSOURCE))
            // A widget that drags within itself by following the mouse (a table moving its
            // slots) has no drag source: it gets the press, the moves and the release.
            ScriptedDragUser::PressMoveRelease(fWidget, step.fWhere, target, step.fTo);
        else
            ScriptedDragUser::DragToWidget(fWidget, step.fWhere, target, step.fTo);
        fWhere = step.fTo;
    }

    IControlView* fWidget;
    const std::vector<PointerStep>& fSteps;
    const std::vector<IControlView*>& fPanels;
    const std::function<void(const PointerStep&)>& fLineDone;
    // Index of the step being run, advanced by both the main loop and Press.
    size_t fAt = 0;
    PMPoint fWhere;
};

}  // namespace

int32 ScriptedPointerUser::Run(IControlView* widget, const std::vector<PointerStep>& steps,
                               const std::vector<IControlView*>& panels)
{
    // The empty function means that no one is told when a line ends; the runner tests for it
    // before calling.
    return Run(widget, steps, panels, {});
}

int32 ScriptedPointerUser::Run(IControlView* widget, const std::vector<PointerStep>& steps,
                               const std::vector<IControlView*>& panels,
                               const std::function<void(const PointerStep&)>& lineDone)
{
    // With no widget nothing is sent and the result is 0. The refusal is recorded just when there
    // were steps to lose.
    if (!widget) {
        if (!steps.empty())
            RecordUserInterface(UserEventKind::kEvent, "refused", 0, PMString(),
                                "no widget shows for the pointer's " + std::to_string(steps.size()) + " steps");
        return 0;
    }
    // The runner is a temporary that lasts to the end of this statement, so the references it
    // holds stay valid for the whole run.
    return PointerRun(widget, steps, panels, lineDone).Run();
}

int32 ScriptedPointerUser::RunQueued(IControlView* widget, const std::vector<IControlView*>& panels)
{
    // The queued steps are taken before the widget is tested, so a null widget refuses them in the
    // call and they are not left to it.
    return Run(widget, HeadlessUser::Get().TakePointerSteps(), panels);
}

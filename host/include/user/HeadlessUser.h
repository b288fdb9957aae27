#pragma once
// The person in front of the headless host. Whatever would wait for someone (an alert, a
// chooser, a cancel button, a held key) asks here: the answer comes from a script that a
// test or the host program lined up, or is the default when the script has nothing for
// it, and the question is recorded. One per process; tests call Reset() first.

#include "base/BaseTypes.h"
#include "base/PMPoint.h"
#include "base/PMString.h"
#include "user/DialogScript.h"
#include "user/PointerStep.h"
#include "user/UserAct.h"
#include "user/UserEvent.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class BaseProgressBar;
class UserScreen;

class HeadlessUser {
public:
    // A scripted alert answer: a button by its 1-based position, and whether the alert's
    // check box (don't show again, apply to all) is ticked.
    struct AlertAnswer {
        int16 fButton = 1;
        bool fTicked = false;
        int32 fLine = 0;  // the script's line, 0 for none
    };
    // A scripted chooser answer: a path, the cancel button, or OK on what the chooser offers
    // (its start folder, with its default file name for a file).
    struct ChooserAnswer {
        bool fCancel = true;
        PMString fPath;
        bool fAcceptOffered = false;
        int32 fLine = 0;  // the script's line, 0 for none
    };
    // Where the mouse is at one poll of a tracking loop, and whether its button is down;
    // `fThen` (optional) runs once the loop has taken the sample, before the poll answers: a
    // test looks there at what the loop showed on its pass before.
    struct MouseSample {
        PMPoint fWhere;
        bool fButtonDown = false;
        std::function<void()> fThen = nullptr;
    };

    static HeadlessUser& Get();

    // Empties the script and the record, forgets don't-show-again ticks, releases keys,
    // clears the clipboard, shows alerts again and forgets open progress bars.
    void Reset();

    // --- The script. Each kind is its own queue, answered in order. `line` is the line of
    // the script the answer came from (0 for none), named while the answer waits
    // (GetPendingScriptLines).
    // Alerts with a single button and no check box take no answer: there is nothing to choose.
    void QueueAlertAnswer(int16 button, bool tickCheckBox = false, int32 line = 0);
    void QueueChooserAnswer(const PMString& path, int32 line = 0);
    void QueueChooserCancel(int32 line = 0);
    void QueueChooserAcceptOffered(int32 line = 0);
    // The next cancellable, visible progress bar is cancelled once its position reaches
    // `position`. With a title, the next such bar whose title (the key or its translation)
    // equals it; titled entries are matched before untitled ones.
    void QueueProgressCancel(int32 position, int32 line = 0);
    void QueueProgressCancel(const PMString& title, int32 position);
    // What the user does in the next dialog of resource `resourceID` (0: the next dialog
    // that finds no script of its own) once it waits for its user.
    void QueueDialogScript(int32 resourceID, std::vector<DialogStep> steps, int32 line = 0);
    void QueueDialogCallback(int32 resourceID, std::function<void(IPMUnknown* dialogPanel)> callback);
    void QueueDialogScript(DialogScript script);
    // The mouse during the next tracking loops: each poll of the button takes the next
    // sample; once none is left, the button is up.
    void QueueMouseSamples(const std::vector<MouseSample>& samples);
    // The item the user chooses in the next menu that shows at a point (a context menu or a
    // flyout): its path under the menu ("Sub:Item") or its text; empty text dismisses it.
    // `line` is the script's line, told to the line listener once the choice has run.
    void QueueMenuChoice(const PMString& item, int32 line = 0);
    std::optional<PMString> TakeMenuChoice(int32* line = nullptr);
    // A dialog step's choice, for the menu its step before is about to show: ahead of the
    // queued ones, and taken back when no menu took it (false then).
    void QueueMenuChoiceFirst(const PMString& item) { fMenuChoices.push_front({item, 0}); }
    size_t CountPendingMenuChoices() const { return fMenuChoices.size(); }
    void DropFirstMenuChoice()
    {
        if (!fMenuChoices.empty()) fMenuChoices.pop_front();
    }
    // What the user does with the pointer, in order, for the job that shows the widget to run
    // (ScriptedPointerUser); taking them empties the queue.
    void QueuePointerStep(const PointerStep& step) { fPointerSteps.push_back(step); }
    std::vector<PointerStep> TakePointerSteps();
    // Only the steps of lines before `line`, in order; the others stay queued.
    std::vector<PointerStep> TakePointerStepsBefore(int32 line);
    // What the user does when the run gets to it (panel steps, held keys, undo), in order,
    // for ScriptedPanelUser to run.
    void QueueAct(const UserAct& act) { fActs.push_back(act); }
    std::optional<UserAct> TakeAct();
    size_t CountPendingActs() const { return fActs.size(); }
    // A refused line ends the script: the acts and pointer steps of later lines are dropped
    // (answers wait for questions and stay queued). Answers how many went.
    size_t DropScriptAfter(int32 line);
    // A line refused while another line runs (a menu line naming no item of the menu the line
    // before showed) ends the script the same way: dropped after it, the stop kept for the
    // runner to report ("line N: why"); a later stop does not replace the first.
    void StopScriptAt(int32 line, const std::string& why);
    bool IsScriptStopped() const { return !fScriptStop.empty(); }
    // The stop's report, empty when the script was not stopped; taken, it is cleared.
    std::string TakeScriptStop();

    // Told after each panel, hold, undo, menu and pointer line of the script has run (a menu
    // line once its menu took the choice and ran it), in the order they ran, with the line's
    // number, its first word and the line as the script would write it (a pointer line as its
    // last step's ToString); also after a refused line, with fRefusal saying why. One
    // listener; an empty function removes it. Reset() removes it too.
    struct LineRun {
        int32 fLine = 0;
        std::string fVerb;
        std::string fText;
        std::string fRefusal;
    };
    void SetLineListener(std::function<void(const LineRun&)> listener) { fLineListener = std::move(listener); }
    // Tells the listener now, or, while tells are held, once they are released.
    void TellLineRun(const LineRun& run);
    // While a line runs, the lines it brings about (a menu choice its right-click opened)
    // are told after it, once what they did is drawn: held, then released in line order.
    void HoldLineTells() { ++fLineTellHolds; }
    // Every line told so far, in the order told; Reset() clears them.
    const std::vector<LineRun>& GetToldLines() const { return fToldLines; }
    void ReleaseLineTells();

    // Scripted answers not yet taken, of every kind.
    size_t CountPendingAnswers() const;
    // The lines of the script whose answers, acts or steps are still queued or were dropped
    // after a refused line, in order, each once; answers queued without a line are counted
    // above but not named here.
    std::vector<int32> GetPendingScriptLines() const;

    // Keys stay held (ModifierKeys bits) until the script changes them.
    void SetModifierKeys(uint32 keys) { fModifierKeys = keys; }
    uint32 GetModifierKeys() const { return fModifierKeys; }

    // The test's own view of the system clipboard: not recorded (ExternalClipboard is).
    void SetClipboardText(const PMString& text) { fClipboardText = text; }
    const PMString& GetClipboardText() const { return fClipboardText; }

    // --- Alert settings.
    bool GetShowAlerts() const { return fShowAlerts; }
    void SetShowAlerts(bool show) { fShowAlerts = show; }
    bool IsDontShowAgainTicked(int32 alertID) const { return fDontShowAgain.count(alertID) != 0; }
    void SetDontShowAgainTicked(int32 alertID, bool ticked);
    std::vector<int32> GetDontShowAgainTicked() const { return {fDontShowAgain.begin(), fDontShowAgain.end()}; }
    void ResetDontShowAgain() { fDontShowAgain.clear(); }

    // --- The terminal of a plain run (host program); none by default. Not owned; Reset()
    // keeps it.
    void SetScreen(UserScreen* screen) { fScreen = screen; }
    UserScreen* GetScreen() const { return fScreen; }
    // Progress steps are recorded unless a run that never reads them says so: a long run's
    // steps would otherwise be kept for the whole process. Reset() records them again.
    void SetRecordsProgress(bool records) { fRecordsProgress = records; }

    // --- The record.
    const std::vector<UserEvent>& GetRecord() const { return fRecord; }
    std::vector<UserEvent> GetRecord(UserEventKind kind) const;
    // One line per event, each ending in "\n".
    std::string Dump() const;
    void ClearRecord() { fRecord.clear(); }

    // --- For the user module's own classes (alerts, bars, choosers, keys).
    void Record(UserEvent event);
    // Records a step (position, task, text) of a bar that recorded `steps` steps before: past
    // a bound, it replaces the bar's last step when that is the record's last event.
    void RecordProgressStep(UserEvent event, int32 steps);
    std::optional<AlertAnswer> TakeAlertAnswer();
    std::optional<ChooserAnswer> TakeChooserAnswer();
    // The position at which the bar with this title is to be cancelled, if the script says so.
    std::optional<int32> TakeProgressCancel(const PMString& key, const PMString& shown);
    // The script for a dialog of `resourceID`: its own first, else (unless `ownOnly`) the
    // first for any dialog.
    std::optional<DialogScript> TakeDialogScript(int32 resourceID, bool ownOnly = false);
    // The first script in the script's order that is for `resourceID` or for any dialog: the
    // next line, for a dialog that another dialog's step opens.
    std::optional<DialogScript> TakeNextDialogScript(int32 resourceID);
    std::optional<MouseSample> TakeMouseSample();
    size_t CountPendingMouseSamples() const { return fMouseSamples.size(); }
    // Drops the samples no tracking loop took; answers how many.
    size_t DropMouseSamples();

    // Open bars by number, in opening order; numbers restart at 1 after Reset().
    int32 RegisterProgressBar(BaseProgressBar* bar);
    void UnregisterProgressBar(int32 number, const BaseProgressBar* bar);
    bool IsRegistered(int32 number, const BaseProgressBar* bar) const;
    BaseProgressBar* FindProgressBar(int32 number) const;
    // Number of the most recently opened bar still open, 0 when none.
    int32 GetInnermostProgressBar() const;

    // Bars opened while display is suppressed are hidden (and cannot be cancelled).
    void PushProgressSuppression() { ++fProgressSuppression; }
    void PopProgressSuppression();
    bool AreProgressBarsSuppressed() const { return fProgressSuppression > 0; }

private:
    HeadlessUser() = default;

    struct ProgressCancel {
        std::optional<PMString> fTitle;
        int32 fPosition = 0;
        int32 fLine = 0;
    };

    std::deque<AlertAnswer> fAlertAnswers;
    std::deque<ChooserAnswer> fChooserAnswers;
    std::deque<ProgressCancel> fProgressCancels;
    std::deque<DialogScript> fDialogScripts;
    std::deque<MouseSample> fMouseSamples;
    struct MenuChoice {
        PMString fItem;
        int32 fLine = 0;
    };
    std::deque<MenuChoice> fMenuChoices;
    std::deque<UserAct> fActs;
    std::string fScriptStop;
    std::vector<int32> fDroppedLines;
    std::function<void(const LineRun&)> fLineListener;
    int32 fLineTellHolds = 0;
    std::vector<LineRun> fHeldLineTells;
    std::vector<PointerStep> fPointerSteps;
    uint32 fModifierKeys = 0;
    PMString fClipboardText;
    bool fShowAlerts = true;
    std::set<int32> fDontShowAgain;
    std::vector<LineRun> fToldLines;
    std::vector<UserEvent> fRecord;
    UserScreen* fScreen = nullptr;
    bool fRecordsProgress = true;
    std::map<int32, BaseProgressBar*> fOpenBars;
    int32 fLastBarNumber = 0;
    int32 fProgressSuppression = 0;
};

/*
 * Holds the simulated user shared by the whole process: queues of prepared answers, modifier keys,
 * clipboard text, open progress bars and the record of what happened. Callers fill the queues
 * ahead of time through the Queue methods; code that would ask a person takes entries out through
 * the Take methods, where an empty optional means nothing was prepared. Many entries carry a
 * script line, with 0 for none, so that leftovers can be reported by line.
 */
#include "user/HeadlessUser.h"

#include <algorithm>

HeadlessUser& HeadlessUser::Get()
{
    // Reset clears this one object in place, so references obtained from Get stay valid across it.
    static HeadlessUser user;
    return user;
}

void HeadlessUser::Reset()
{
    fAlertAnswers.clear();
    fChooserAnswers.clear();
    fProgressCancels.clear();
    fDialogScripts.clear();
    fMouseSamples.clear();
    fMenuChoices.clear();
    fPointerSteps.clear();
    fActs.clear();
    fScriptStop.clear();
    fDroppedLines.clear();
    // The listener goes too; whoever wants to hear of lines after a reset has to set it again.
    fLineListener = nullptr;
    fLineTellHolds = 0;
    fHeldLineTells.clear();
    fToldLines.clear();
    fModifierKeys = 0;
    fClipboardText.clear();
    fShowAlerts = true;
    fDontShowAgain.clear();
    fRecord.clear();
    fRecordsProgress = true;
    // Bars still alive from before stay harmless: they are no longer registered, so their
    // later steps are neither recorded nor taken for a new bar of the same number.
    fOpenBars.clear();
    fLastBarNumber = 0;
    fProgressSuppression = 0;
}

void HeadlessUser::QueueAlertAnswer(int16 button, bool tickCheckBox, int32 line)
{
    fAlertAnswers.push_back({button, tickCheckBox, line});
}

void HeadlessUser::QueueChooserAnswer(const PMString& path, int32 line)
{
    fChooserAnswers.push_back({false, path, false, line});
}

void HeadlessUser::QueueChooserCancel(int32 line)
{
    fChooserAnswers.push_back({true, PMString(), false, line});
}

void HeadlessUser::QueueChooserAcceptOffered(int32 line)
{
    fChooserAnswers.push_back({false, PMString(), true, line});
}

void HeadlessUser::QueueProgressCancel(int32 position, int32 line)
{
    // An entry without a title fits any bar, but TakeProgressCancel hands it out only when no
    // titled entry matches.
    fProgressCancels.push_back({std::nullopt, position, line});
}

void HeadlessUser::QueueProgressCancel(const PMString& title, int32 position)
{
    fProgressCancels.push_back({title, position, 0});
}

void HeadlessUser::QueueDialogScript(int32 resourceID, std::vector<DialogStep> steps, int32 line)
{
    fDialogScripts.push_back({resourceID, std::move(steps), {}, line});
}

void HeadlessUser::QueueDialogCallback(int32 resourceID, std::function<void(IPMUnknown*)> callback)
{
    fDialogScripts.push_back({resourceID, {}, std::move(callback), 0});
}

void HeadlessUser::QueueDialogScript(DialogScript script)
{
    fDialogScripts.push_back(std::move(script));
}

void HeadlessUser::QueueMouseSamples(const std::vector<MouseSample>& samples)
{
    fMouseSamples.insert(fMouseSamples.end(), samples.begin(), samples.end());
}

// Counts what is still queued. Lines noted by DropScriptAfter are not part of it, whereas
// GetPendingScriptLines does list them.
size_t HeadlessUser::CountPendingAnswers() const
{
    return fAlertAnswers.size() + fChooserAnswers.size() + fProgressCancels.size() + fDialogScripts.size() +
           fMouseSamples.size() + fMenuChoices.size() + fPointerSteps.size() + fActs.size();
}

std::vector<int32> HeadlessUser::GetPendingScriptLines() const
{
    std::set<int32> lines;
    const auto add = [&lines](int32 line) {
        if (line > 0) lines.insert(line);
    };
    for (const AlertAnswer& answer : fAlertAnswers) add(answer.fLine);
    for (const ChooserAnswer& answer : fChooserAnswers) add(answer.fLine);
    for (const ProgressCancel& cancel : fProgressCancels) add(cancel.fLine);
    for (const DialogScript& script : fDialogScripts) add(script.fLine);
    for (const MenuChoice& choice : fMenuChoices) add(choice.fLine);
    for (const PointerStep& step : fPointerSteps) add(step.fLine);
    for (const UserAct& act : fActs) add(act.fLine);
    for (int32 line : fDroppedLines) add(line);
    return {lines.begin(), lines.end()};
}

size_t HeadlessUser::DropMouseSamples()
{
    const size_t dropped = fMouseSamples.size();
    fMouseSamples.clear();
    return dropped;
}

std::vector<PointerStep> HeadlessUser::TakePointerSteps()
{
    std::vector<PointerStep> steps;
    steps.swap(fPointerSteps);
    return steps;
}

std::vector<PointerStep> HeadlessUser::TakePointerStepsBefore(int32 line)
{
    std::vector<PointerStep> taken, kept;
    for (PointerStep& step : fPointerSteps) (step.fLine < line ? taken : kept).push_back(std::move(step));
    fPointerSteps.swap(kept);
    return taken;
}

void HeadlessUser::QueueMenuChoice(const PMString& item, int32 line)
{
    fMenuChoices.push_back({item, line});
}

std::optional<PMString> HeadlessUser::TakeMenuChoice(int32* line)
{
    // Cleared before the empty check, so a caller that gets no choice does not read a stale line
    // number.
    if (line) *line = 0;
    if (fMenuChoices.empty()) return std::nullopt;
    MenuChoice choice = fMenuChoices.front();
    fMenuChoices.pop_front();
    if (line) *line = choice.fLine;
    return choice.fItem;
}

std::optional<UserAct> HeadlessUser::TakeAct()
{
    if (fActs.empty()) return std::nullopt;
    UserAct act = std::move(fActs.front());
    fActs.pop_front();
    return act;
}

// Drops acts and pointer steps only; queued answers, dialog scripts and menu choices stay. Entries
// of the given line itself survive, since the comparison is strict.
size_t HeadlessUser::DropScriptAfter(int32 line)
{
    const size_t before = fActs.size() + fPointerSteps.size();
    // The line numbers have to be noted before the erasures below destroy the entries that hold
    // them.
    for (const UserAct& act : fActs)
        if (act.fLine > line) fDroppedLines.push_back(act.fLine);
    for (const PointerStep& step : fPointerSteps)
        if (step.fLine > line) fDroppedLines.push_back(step.fLine);
    std::erase_if(fActs, [line](const UserAct& act) { return act.fLine > line; });
    std::erase_if(fPointerSteps, [line](const PointerStep& step) { return step.fLine > line; });
    // With 10 entries before and 4 acts and 3 pointer steps left, the result is 3.
    return before - fActs.size() - fPointerSteps.size();
}

void HeadlessUser::StopScriptAt(int32 line, const std::string& why)
{
    // The first stop wins. A later one neither drops more of the script nor replaces the reason
    // until TakeScriptStop has emptied it.
    if (!fScriptStop.empty()) return;
    DropScriptAfter(line);
    fScriptStop = "line " + std::to_string(line) + ": " + why;
}

std::string HeadlessUser::TakeScriptStop()
{
    std::string stop;
    stop.swap(fScriptStop);
    return stop;
}

void HeadlessUser::TellLineRun(const LineRun& run)
{
    // While a hold is on, the run is only stored: it reaches neither fToldLines nor the listener
    // until ReleaseLineTells passes it through here again.
    if (fLineTellHolds > 0) {
        fHeldLineTells.push_back(run);
        return;
    }
    fToldLines.push_back(run);
    // A copy: the listener may replace itself.
    if (auto listener = fLineListener) listener(run);
}

void HeadlessUser::ReleaseLineTells()
{
    // Holds nest, and only the release that brings the count to zero lets the stored runs out. The
    // check keeps a release without a hold from making the count negative.
    if (fLineTellHolds > 0) --fLineTellHolds;
    if (fLineTellHolds > 0) return;
    std::vector<LineRun> held;
    // Moving the runs into a local lets a listener start a new hold during the loop below:
    // TellLineRun then appends to the member, not to the vector being walked.
    held.swap(fHeldLineTells);
    // Runs are told in line order, and the stable sort keeps those of the same line in the order
    // they arrived.
    std::stable_sort(held.begin(), held.end(), [](const LineRun& a, const LineRun& b) { return a.fLine < b.fLine; });
    for (const LineRun& run : held) TellLineRun(run);
}

std::optional<DialogScript> HeadlessUser::TakeDialogScript(int32 resourceID, bool ownOnly)
{
    // A script made for this very dialog goes first, wherever it stands in the queue. A script
    // with ID 0 serves any dialog and is the fallback, unless ownOnly is set. With scripts for 0
    // and then 12 queued, dialog 12 gets the second one here.
    auto own = std::find_if(fDialogScripts.begin(), fDialogScripts.end(),
                            [resourceID](const DialogScript& s) { return s.fResourceID == resourceID; });
    auto chosen = own != fDialogScripts.end() || ownOnly ? own
                                              : std::find_if(fDialogScripts.begin(), fDialogScripts.end(),
                                                             [](const DialogScript& s) { return s.fResourceID == 0; });
    if (chosen == fDialogScripts.end()) return std::nullopt;
    DialogScript script = std::move(*chosen);
    // The script has to be moved out first, because erase destroys the element.
    fDialogScripts.erase(chosen);
    return script;
}

std::optional<DialogScript> HeadlessUser::TakeNextDialogScript(int32 resourceID)
{
    // Queue order decides here, not the closeness of the match: with scripts for 0 and then 12
    // queued, dialog 12 gets the one for 0, unlike in TakeDialogScript.
    auto chosen = std::find_if(fDialogScripts.begin(), fDialogScripts.end(), [resourceID](const DialogScript& s) {
        return s.fResourceID == resourceID || s.fResourceID == 0;
    });
    if (chosen == fDialogScripts.end()) return std::nullopt;
    DialogScript script = std::move(*chosen);
    fDialogScripts.erase(chosen);
    return script;
}

std::optional<HeadlessUser::MouseSample> HeadlessUser::TakeMouseSample()
{
    if (fMouseSamples.empty()) return std::nullopt;
    MouseSample sample = fMouseSamples.front();
    fMouseSamples.pop_front();
    return sample;
}

void HeadlessUser::SetDontShowAgainTicked(int32 alertID, bool ticked)
{
    if (ticked)
        fDontShowAgain.insert(alertID);
    else
        fDontShowAgain.erase(alertID);
}

std::vector<UserEvent> HeadlessUser::GetRecord(UserEventKind kind) const
{
    std::vector<UserEvent> events;
    std::copy_if(fRecord.begin(), fRecord.end(), std::back_inserter(events),
                 [kind](const UserEvent& e) { return e.fKind == kind; });
    return events;
}

std::string HeadlessUser::Dump() const
{
    std::string text;
    for (const auto& event : fRecord) text += event.ToString() + "\n";
    return text;
}

void HeadlessUser::Record(UserEvent event)
{
    // Progress events are discarded while fRecordsProgress is off; other kinds are recorded
    // regardless.
    if (event.fKind == UserEventKind::kProgress && !fRecordsProgress) return;
    fRecord.push_back(std::move(event));
}

void HeadlessUser::RecordProgressStep(UserEvent event, int32 steps)
{
    // Enough steps to see a bar move and where it was cancelled, not one per record of a load.
    constexpr int32 kKeptSteps = 64;
    const auto isStep = [](const std::string& action) {
        return action == "position" || action == "task" || action == "text";
    };
    // From a steps value of 64 on, a step overwrites the last event if that is a step of the same
    // bar, so the latest position survives. Anything else recorded in between, such as an alert or
    // another bar's step, makes the new one append again.
    if (steps >= kKeptSteps && !fRecord.empty() && fRecord.back().fKind == UserEventKind::kProgress &&
        isStep(fRecord.back().fAction) && fRecord.back().fNumber == event.fNumber) {
        if (fRecordsProgress) fRecord.back() = std::move(event);
        return;
    }
    Record(std::move(event));
}

std::optional<HeadlessUser::AlertAnswer> HeadlessUser::TakeAlertAnswer()
{
    if (fAlertAnswers.empty()) return std::nullopt;
    AlertAnswer answer = fAlertAnswers.front();
    fAlertAnswers.pop_front();
    return answer;
}

std::optional<HeadlessUser::ChooserAnswer> HeadlessUser::TakeChooserAnswer()
{
    if (fChooserAnswers.empty()) return std::nullopt;
    ChooserAnswer answer = fChooserAnswers.front();
    fChooserAnswers.pop_front();
    return answer;
}

std::optional<int32> HeadlessUser::TakeProgressCancel(const PMString& key, const PMString& shown)
{
    // A title may be given either as the untranslated key or as the text shown. A titled match
    // beats an untitled entry even when it was queued later.
    auto titled = std::find_if(fProgressCancels.begin(), fProgressCancels.end(), [&](const ProgressCancel& c) {
        return c.fTitle && (c.fTitle->Units() == key.Units() || c.fTitle->Units() == shown.Units());
    });
    auto chosen = titled != fProgressCancels.end() ? titled
                                                   : std::find_if(fProgressCancels.begin(), fProgressCancels.end(),
                                                                  [](const ProgressCancel& c) { return !c.fTitle; });
    if (chosen == fProgressCancels.end()) return std::nullopt;
    int32 position = chosen->fPosition;
    fProgressCancels.erase(chosen);
    return position;
}

int32 HeadlessUser::RegisterProgressBar(BaseProgressBar* bar)
{
    // Incrementing first makes numbers start at 1, which leaves 0 free to mean no bar in
    // GetInnermostProgressBar.
    fOpenBars[++fLastBarNumber] = bar;
    return fLastBarNumber;
}

void HeadlessUser::UnregisterProgressBar(int32 number, const BaseProgressBar* bar)
{
    // The pointer is checked along with the number because Reset restarts the numbering: an old
    // bar 1 that ends late must not remove a new bar 1.
    if (IsRegistered(number, bar)) fOpenBars.erase(number);
}

bool HeadlessUser::IsRegistered(int32 number, const BaseProgressBar* bar) const
{
    auto found = fOpenBars.find(number);
    return found != fOpenBars.end() && found->second == bar;
}

BaseProgressBar* HeadlessUser::FindProgressBar(int32 number) const
{
    auto found = fOpenBars.find(number);
    return found == fOpenBars.end() ? nullptr : found->second;
}

int32 HeadlessUser::GetInnermostProgressBar() const
{
    // Keys are ordered and numbers only grow between resets, so the last key is the most recently
    // opened bar still registered.
    return fOpenBars.empty() ? 0 : fOpenBars.rbegin()->first;
}

void HeadlessUser::PopProgressSuppression()
{
    // A suppressor that outlived Reset() must not drive the count below zero.
    if (fProgressSuppression > 0) --fProgressSuppression;
}

#pragma once
// What a headless run shows its user on the terminal, where a person would see a screen: each
// alert answered without a script of the user's answers, one line with its text, the answer
// taken and whether it was the default; and, on a terminal only, the open progress bar as one
// line that updates, with the bar's title, its task and the share done. Set on the headless
// user by the host program; the user's record does not depend on it.

#include "base/BaseTypes.h"

#include <chrono>
#include <iosfwd>
#include <map>
#include <string>

class BaseProgressBar;
struct UserEvent;

class UserScreen {
public:
    // `alerts`: answered alerts are shown; `progress`: progress bars are (`out` is a terminal),
    // each once it has been open for `delay`: work done sooner leaves no line to flicker.
    UserScreen(std::ostream& out, bool alerts, bool progress,
               std::chrono::milliseconds delay = std::chrono::milliseconds(500));

    // An alert as the record has it; one the user never saw (suppressed, don't show again) is
    // not shown.
    void ShowAlert(const UserEvent& alert);
    // The alert's line as the screen shows it, without its end: its kind, its text on one line
    // and the answer; one the user never saw says so in place of the answer.
    static std::string AlertLine(const UserEvent& alert);
    // The bar's line, drawn again when what it shows changed; hidden bars are not shown.
    void ShowProgress(const BaseProgressBar& bar);
    // The bar went: its parent's line again, or none.
    void EndProgress(const BaseProgressBar& bar, const BaseProgressBar* parent);

private:
    void ClearLine();

    std::ostream& fOut;
    bool fAlerts;
    bool fProgress;
    std::chrono::milliseconds fDelay;
    // When each open bar (by its number) was first seen.
    std::map<int32, std::chrono::steady_clock::time_point> fOpened;
    // The progress line on the terminal now, empty when none.
    std::string fLine;
    const BaseProgressBar* fShown = nullptr;
};

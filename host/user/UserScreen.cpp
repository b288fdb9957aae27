/*
 * Writes answered alerts and the progress bar to a text stream, the bar on a single terminal line
 * that is redrawn in place. fLine holds the bar's text now on the terminal and fShown the bar it
 * belongs to. ShowAlert clears that line, prints the alert and draws the bar again below it.
 * EndProgress has to come before a shown bar is destroyed, since fShown is a plain pointer to it.
 */
#include "user/UserScreen.h"

#include "user/BaseProgressBar.h"
#include "user/UserEvent.h"

#include <ostream>

namespace {

// An alert's text on one line: its lines joined, a line ending in a colon or a full stop (a
// sentence of its own) followed by a space, others by "; ".
std::string OneLine(const std::string& text)
{
    // A break is only noted, then written before the next character, so "\r\n" and blank lines
    // count once and breaks at either end vanish: "Done:\nA\n\nB\n" becomes "Done: A; B".
    std::string line;
    bool pendingBreak = false;
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            pendingBreak = !line.empty();
            continue;
        }
        if (pendingBreak) {
            while (!line.empty() && line.back() == ' ') line.pop_back();
            const char last = line.empty() ? ':' : line.back();
            line += last == ':' || last == '.' || last == '!' || last == '?' || last == ';' ? " " : "; ";
            pendingBreak = false;
        }
        line += c;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

const char* Kind(const std::string& style)
{
    if (style == "error") return "Error";
    if (style == "warning") return "Warning";
    if (style == "information") return "Information";
    return "Alert";
}

}  // namespace

UserScreen::UserScreen(std::ostream& out, bool alerts, bool progress, std::chrono::milliseconds delay)
    : fOut(out), fAlerts(alerts), fProgress(progress), fDelay(delay)
{
}

void UserScreen::ShowAlert(const UserEvent& alert)
{
    if (!fAlerts) return;
    if (alert.fSource == UserAnswerSource::kSuppressed || alert.fSource == UserAnswerSource::kNotShown) return;
    const std::string bar = fLine;
    ClearLine();
    fOut << AlertLine(alert) << "\n";
    if (!bar.empty()) {
        fLine = bar;
        fOut << "\r" << fLine << std::flush;
    }
}

std::string UserScreen::AlertLine(const UserEvent& alert)
{
    std::string line = std::string(Kind(alert.fAction)) + ": " + OneLine(alert.fText.GetUTF8String());
    if (alert.fSource == UserAnswerSource::kSuppressed) return line + " [not shown: the host's alerts were off]";
    if (alert.fSource == UserAnswerSource::kNotShown) return line + " [not shown: \"don't show again\" was ticked]";
    std::string answer;
    // Answers count from 1, so 2 picks fChoices[1]. A 0 wraps to a huge index here, and the test
    // for fAnswer >= 1 keeps it from being used.
    const size_t at = static_cast<size_t>(alert.fAnswer - 1);
    if (alert.fAnswer >= 1 && at < alert.fChoices.size()) answer = alert.fChoices[at].GetUTF8String();
    return line + " [answered \"" + answer + "\"" +
           (alert.fSource == UserAnswerSource::kQueued ? "" : ", the default") + "]";
}

void UserScreen::ShowProgress(const BaseProgressBar& bar)
{
    if (!fProgress || bar.IsHidden()) return;
    const auto now = std::chrono::steady_clock::now();
    // emplace keeps an existing entry, so the delay runs from the first call for this number, not
    // the latest; EndProgress erases the entry.
    const auto opened = fOpened.emplace(bar.GetNumber(), now).first->second;
    if (now - opened < fDelay) return;
    const int32 range = bar.GetMaximum() - bar.GetMinimum();
    const int32 share = range > 0 ? static_cast<int32>(int64(bar.GetPosition() - bar.GetMinimum()) * 100 / range) : 0;
    std::string line = bar.GetTitle().GetUTF8String();
    const std::string task = bar.GetTaskText().GetUTF8String();
    if (!task.empty()) line += ": " + OneLine(task);
    // A terminal line that wraps can no longer be drawn over: what does not fit is cut.
    const std::string done = " " + std::to_string(share) + "%";
    constexpr size_t kMostColumns = 79;
    if (line.size() + done.size() > kMostColumns) {
        // " 25%" is 4 bytes, which leaves 79 - 4 - 3 = 72 for the text before the dots. line[cut]
        // is the first byte dropped; stepping back while it is a UTF-8 continuation byte avoids
        // cutting a character in half.
        size_t cut = kMostColumns - done.size() - 3;
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
        line = line.substr(0, cut) + "...";
    }
    line += done;
    // Set even when the text is unchanged, so that EndProgress knows which bar owns the line.
    fShown = &bar;
    if (line == fLine) return;
    fOut << "\r\x1b[K" << line << std::flush;
    fLine = line;
}

void UserScreen::EndProgress(const BaseProgressBar& bar, const BaseProgressBar* parent)
{
    if (!fProgress) return;
    fOpened.erase(bar.GetNumber());
    if (fShown != &bar) return;
    fShown = nullptr;
    // Cleared before the parent is drawn, as ShowProgress draws nothing while the parent is hidden
    // or within its delay.
    ClearLine();
    if (parent) ShowProgress(*parent);
}

void UserScreen::ClearLine()
{
    if (fLine.empty()) return;
    fOut << "\r\x1b[K" << std::flush;
    fLine.clear();
}

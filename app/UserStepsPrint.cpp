#include "UserStepsPrint.h"

#include "user/UserScreen.h"

#include <cstdlib>
#include <ostream>
#include <set>
#include <string>

namespace {

// The line a pointer event ran ("line 4 at (50,350)"), 0 for any other event.
int32 PointerLine(const UserEvent& event)
{
    if (event.fKind != UserEventKind::kEvent || event.fAction != "pointer" || event.fDetail.rfind("line ", 0) != 0)
        return 0;
    return std::atoi(event.fDetail.c_str() + 5);
}

bool IsPointerVerb(const std::string& verb)
{
    return verb != "panel" && verb != "menu" && verb != "hold" && verb != "undo";
}

// Whether the event is where the told line starts: a pointer line's first event, a menu line's
// choice, a panel line's first step, a hold or undo line's own entry.
bool StartsLine(const UserEvent& event, const HeadlessUser::LineRun& line)
{
    if (IsPointerVerb(line.fVerb)) return PointerLine(event) == line.fLine;
    if (line.fVerb == "menu") return event.fKind == UserEventKind::kMenu && event.fAction == "choose";
    // A panel line's first step ("panel Catalogue: flyout"), not a step of a dialog still open.
    if (line.fVerb == "panel") {
        const size_t colon = line.fText.find(": ");
        const std::string step = colon == std::string::npos ? std::string() : line.fText.substr(colon + 2);
        return event.fKind == UserEventKind::kWidgetStep && !event.fAction.empty() &&
               step.compare(0, event.fAction.size(), event.fAction) == 0 &&
               (step.size() == event.fAction.size() || step[event.fAction.size()] == ' ');
    }
    return event.fKind == UserEventKind::kLine && event.fNumber == line.fLine;
}

// What the user was asked or told, or what refused a step, as one line; empty for the rest
// (events, menus shown, progress, menus rebuilt), which only the trace shows.
std::string AskLine(const UserEvent& event)
{
    switch (event.fKind) {
        case UserEventKind::kAlert:
            return UserScreen::AlertLine(event);
        case UserEventKind::kChooser:
        case UserEventKind::kExternal:
            return event.ToString();
        case UserEventKind::kDialog:
            // One line a dialog, as it closes, with the button; and what was refused in it.
            if (event.fAction == "close")
                return "Dialog " + std::to_string(event.fNumber) + " " + QuoteForRecord(event.fText) + ": " +
                       event.fDetail;
            return event.fAction == "made" || event.fAction == "open" || event.fAction == "wait" ? std::string()
                                                                                                 : event.ToString();
        case UserEventKind::kWidgetStep:
        case UserEventKind::kMenu:
        case UserEventKind::kDrag:
            return event.fAction.rfind("refused", 0) == 0 ? event.ToString() : std::string();
        default:
            return std::string();
    }
}

}  // namespace

void PrintUserSteps(const std::vector<UserEvent>& record, const std::vector<HeadlessUser::LineRun>& told,
                    std::ostream& out)
{
    bool titled = false;
    auto title = [&]() {
        if (!titled) out << (told.empty() ? "\nWhat the run asked the user:\n" : "\nThe user's steps:\n");
        titled = true;
    };
    // The lines up to `end` not printed yet, each as the user wrote it; `shown` the numbers
    // printed, a pointer line's by its event when it was not told (all but the last of a run
    // of pointer lines on one widget are told as that last).
    size_t printed = 0;
    std::set<int32> shown;
    auto printLine = [&](int32 number, const std::string& text, const std::string& refusal) {
        if (!shown.insert(number).second) return;
        title();
        out << "  line " << number << ": " << text;
        if (!refusal.empty()) out << " (refused: " << refusal << ")";
        out << "\n";
    };
    auto printLinesTo = [&](size_t end) {
        for (; printed < end; ++printed) printLine(told[printed].fLine, told[printed].fText, told[printed].fRefusal);
    };
    // What the record holds goes under the last line that started before it. Only the next
    // told line can start but a pointer line, which its event names: a dialog's step or a menu
    // choice within a line is the line's own.
    for (const UserEvent& event : record) {
        if (const int32 pointer = PointerLine(event); pointer != 0) {
            size_t next = printed;
            while (next < told.size() && !StartsLine(event, told[next])) ++next;
            if (next < told.size())
                printLinesTo(next + 1);
            else
                printLine(pointer, event.fText.GetUTF8String(), std::string());
        } else if (printed < told.size() && StartsLine(event, told[printed])) {
            printLinesTo(printed + 1);
        }
        const std::string ask = AskLine(event);
        if (ask.empty()) continue;
        title();
        out << (shown.empty() ? "  " : "    ") << ask << "\n";
    }
    printLinesTo(told.size());
}

#include "UserStepsPrint.h"

#include "user/UserScreen.h"

#include <cstdlib>
#include <ostream>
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
    if (line.fVerb == "panel") return event.fKind == UserEventKind::kWidgetStep;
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
            return event.fAction == "wait" ? std::string() : event.ToString();
        case UserEventKind::kWidgetStep:
        case UserEventKind::kMenu:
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
    // The lines up to `end` not printed yet, each as the user wrote it.
    size_t printed = 0;
    auto printLinesTo = [&](size_t end) {
        for (; printed < end; ++printed) {
            const HeadlessUser::LineRun& line = told[printed];
            title();
            out << "  line " << line.fLine << ": " << line.fText;
            if (!line.fRefusal.empty()) out << " (refused: " << line.fRefusal << ")";
            out << "\n";
        }
    };
    // What the record holds goes under the last line that started before it. Only the next
    // line can start but a pointer line, which its event names: a dialog's step or a menu
    // choice within a line is the line's own.
    for (const UserEvent& event : record) {
        for (size_t next = printed; next < told.size(); ++next) {
            if (StartsLine(event, told[next])) {
                printLinesTo(next + 1);
                break;
            }
            if (PointerLine(event) == 0) break;
        }
        const std::string ask = AskLine(event);
        if (ask.empty()) continue;
        title();
        out << (printed > 0 ? "    " : "  ") << ask << "\n";
    }
    printLinesTo(told.size());
}

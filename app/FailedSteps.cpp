#include "FailedSteps.h"

#include "user/UserEvent.h"

#include <ostream>
#include <vector>

namespace {

struct Failure {
    std::string fStep;
    std::string fError;
};

// One run of the program is one job: the record it reads is the headless user's, never
// cleared while the program runs.
std::vector<Failure> gFailures;
size_t gSeen = 0;
// Where the last told line's listener left the record, and how many failures were its.
size_t gAfterLastLine = static_cast<size_t>(-1);
size_t gLastLineFailures = 0;

// Whether the alert at `at` told why a dialog refused what was typed into it: the dialog stays
// open for the user to put it right, which is no failure of the step.
bool RefusedFields(const std::vector<UserEvent>& record, size_t at)
{
    for (size_t i = at + 1; i < record.size(); ++i) {
        if (record[i].fKind == UserEventKind::kAlert) return false;
        if (record[i].fKind == UserEventKind::kDialog) return record[i].fAction == "fields-refused";
    }
    return false;
}

// The error alerts the user was shown from the record's `gSeen` on, each as `step`'s.
size_t TakeErrors(const std::string& step)
{
    const std::vector<UserEvent>& record = HeadlessUser::Get().GetRecord();
    size_t taken = 0;
    for (size_t i = gSeen; i < record.size(); ++i) {
        const UserEvent& event = record[i];
        // An alert switched off or not to be shown again was a question the code could do
        // without: what it failed at, the code said otherwise.
        if (event.fKind != UserEventKind::kAlert || event.fAction != "error" ||
            event.fSource == UserAnswerSource::kSuppressed || event.fSource == UserAnswerSource::kNotShown ||
            RefusedFields(record, i))
            continue;
        gFailures.push_back({step, event.fText.GetUTF8String()});
        ++taken;
    }
    gSeen = record.size();
    return taken;
}

}  // namespace

namespace FailedSteps {

LineListener Following(LineListener listener)
{
    return [listener = std::move(listener)](const HeadlessUser::LineRun& run) {
        if (run.fRefusal.empty()) {
            const std::string step = "line " + std::to_string(run.fLine) + " (" + run.fText + ")";
            const bool sameStep = HeadlessUser::Get().GetRecord().size() == gAfterLastLine;
            const size_t taken = TakeErrors(step);
            if (sameStep && taken == 0) {
                for (size_t i = gFailures.size() - gLastLineFailures; i < gFailures.size(); ++i)
                    gFailures[i].fStep = step;
            } else {
                gLastLineFailures = taken;
            }
        }
        if (listener) listener(run);
        gSeen = HeadlessUser::Get().GetRecord().size();
        gAfterLastLine = gSeen;
    };
}

void Forget()
{
    gSeen = HeadlessUser::Get().GetRecord().size();
    gAfterLastLine = static_cast<size_t>(-1);
}

void EndStep(const std::string& step)
{
    TakeErrors(step);
    gAfterLastLine = static_cast<size_t>(-1);
}

int Finish(int status, const std::string& rest, std::ostream& err)
{
    TakeErrors(rest);
    if (gFailures.empty()) return status;
    size_t steps = 0;
    for (size_t i = 0; i < gFailures.size(); ++i) {
        const Failure& failure = gFailures[i];
        if (i == 0 || gFailures[i - 1].fStep != failure.fStep) ++steps;
        err << "Failed: " << failure.fStep << ": ";
        for (char c : failure.fError) err << c << (c == '\n' ? "  " : "");
        err << "\n";
    }
    err << steps << " step(s) failed.\n";
    return status == 0 ? 1 : status;
}

}  // namespace FailedSteps

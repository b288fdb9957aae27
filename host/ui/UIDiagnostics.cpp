/*
 * Keeps a capped list of text lines on observer attachments reported as left behind, and passes on
 * counts of live objects. A callback set during static initialisation fills the list, which
 * callers read in place or take.
 */
#include "ui/UIDiagnostics.h"

#include "session/ISubject.h"
#include "ui/DVControlView.h"

#include <cstdio>

namespace {

// At most this many reports are kept: a leak in a loop must not fill the memory.
constexpr size_t kMostLeftAttachmentReports = 1000;

std::vector<std::string>& LeftAttachments()
{
    // Built on first use, so a report arriving during static initialisation still finds a list.
    static std::vector<std::string> reports;
    return reports;
}

void ReportLeftAttachment(ClassID subjectClass, ClassID observerClass, PMIID protocol)
{
    auto& reports = LeftAttachments();
    if (reports.size() >= kMostLeftAttachmentReports) return;
    char text[128];
    std::snprintf(text, sizeof text, "observer 0x%x attached to 0x%x for protocol 0x%x",
                  static_cast<unsigned>(observerClass.Get()), static_cast<unsigned>(subjectClass.Get()),
                  static_cast<unsigned>(protocol.Get()));
    reports.push_back(text);
}

[[maybe_unused]] const bool gLeftAttachmentReporterSet = [] {
    SetLeftAttachmentReporter(&ReportLeftAttachment);
    return true;
}();

}  // namespace

std::vector<std::string> UIDiagnostics::TakeLeftAttachments()
{
    std::vector<std::string> reports;
    // The swap empties the shared list, which makes room for 1000 new reports.
    reports.swap(LeftAttachments());
    return reports;
}

const std::vector<std::string>& UIDiagnostics::GetLeftAttachments()
{
    return LeftAttachments();
}

int64 UIDiagnostics::CountLiveWidgetViews()
{
    return DVControlView::CountLive();
}

int64 UIDiagnostics::CountLiveAttachments()
{
    // Without the leading :: the name would find this member and recurse without end.
    return ::CountLiveAttachments();
}

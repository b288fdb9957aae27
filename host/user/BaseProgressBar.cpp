#include "user/BaseProgressBar.h"

#include "user/HeadlessUser.h"
#include "user/UserScreen.h"

#include <algorithm>

namespace {

PMString Shown(PMString text)
{
    text.Translate();
    return text;
}

const char* StyleName(int style)
{
    static const char* const kNames[] = {"range", "task", "subtask"};
    return kNames[style];
}

}  // namespace

BaseProgressBar::BaseProgressBar(Style style, const PMString& title, int32 minimum, int32 maximum, bool16 barOnly,
                                 bool16 cancellable)
    : fStyle(style),
      fTitle(Shown(title)),
      fMinimum(minimum),
      fMaximum(std::max(minimum, maximum)),
      fPosition(minimum),
      fCancellable(cancellable != 0)
{
    auto& user = HeadlessUser::Get();
    fParent = user.GetInnermostProgressBar();
    fParentBar = user.FindProgressBar(fParent);
    if (fStyle == Style::kSubTask && fParentBar && fParentBar->fCancellable) fCancellable = true;
    fHidden = user.AreProgressBarsSuppressed();
    fNumber = user.RegisterProgressBar(this);
    // Only a cancel button that someone can see can be pressed.
    if (fCancellable && !fHidden) {
        auto cancelAt = user.TakeProgressCancel(title, fTitle);
        fHasCancelAt = cancelAt.has_value();
        fCancelAt = cancelAt.value_or(0);
    }

    std::string detail = std::string(StyleName(static_cast<int>(fStyle))) + " " + std::to_string(fMinimum) + ".." +
                         std::to_string(fMaximum);
    if (fCancellable) detail += " cancellable";
    if (barOnly) detail += " bar-only";
    if (fHidden) detail += " hidden";
    if (fParent != 0) detail += " in #" + std::to_string(fParent);
    UserEvent event;
    event.fKind = UserEventKind::kProgress;
    event.fAction = "open";
    event.fNumber = fNumber;
    event.fText = fTitle;
    event.fAnswer = fPosition;
    event.fDetail = detail;
    user.Record(std::move(event));
    if (UserScreen* screen = user.GetScreen()) screen->ShowProgress(*this);
    CheckScriptedCancel();
}

BaseProgressBar::~BaseProgressBar()
{
    RecordStep("close", PMString());
    auto& user = HeadlessUser::Get();
    if (UserScreen* screen = user.GetScreen()) screen->EndProgress(*this, FindParent());
    user.UnregisterProgressBar(fNumber, this);
}

void BaseProgressBar::SetTaskText(const PMString& text)
{
    ShowTaskText(text);
    RecordStep("text", fTaskText);
}

void BaseProgressBar::SetPosition(int32 position)
{
    if (!Move(position)) return;
    RecordStep("position", PMString());
    CheckScriptedCancel();
}

bool16 BaseProgressBar::WasCancelled(bool16) const
{
    if (fCancelled) return kTrue;
    const BaseProgressBar* parent = fStyle == Style::kSubTask ? FindParent() : nullptr;
    return parent && parent->fCancelled ? kTrue : kFalse;
}

bool BaseProgressBar::Move(int32 position)
{
    position = std::clamp(position, fMinimum, fMaximum);
    if (position == fPosition) return false;
    fPosition = position;
    return true;
}

void BaseProgressBar::ShowTaskText(const PMString& text)
{
    fTaskText = Shown(text);
}

void BaseProgressBar::RecordStep(const char* action, const PMString& text)
{
    auto& user = HeadlessUser::Get();
    // A bar left over from before a Reset belongs to a finished script.
    if (!user.IsRegistered(fNumber, this)) return;
    UserEvent event;
    event.fKind = UserEventKind::kProgress;
    event.fAction = action;
    event.fNumber = fNumber;
    event.fText = text;
    event.fAnswer = fPosition;
    if (fStyle == Style::kTask) event.fDetail = std::to_string(fPosition) + "/" + std::to_string(fMaximum);
    const std::string step = action;
    if (step == "position" || step == "task" || step == "text")
        user.RecordProgressStep(std::move(event), fRecordedSteps++);
    else
        user.Record(std::move(event));
    if (step == "close" || step == "cancelled") return;
    if (UserScreen* screen = user.GetScreen()) screen->ShowProgress(*this);
}

void BaseProgressBar::CheckScriptedCancel()
{
    if (!fHasCancelAt || fCancelled || fPosition < fCancelAt) return;
    MarkCancelled();
}

void BaseProgressBar::MarkCancelled()
{
    fCancelled = true;
    RecordStep("cancelled", PMString());
    // A folded-up sub-task is the same bar on screen as its parent.
    if (fStyle != Style::kSubTask) return;
    if (BaseProgressBar* parent = FindParent()) parent->fCancelled = true;
}

BaseProgressBar* BaseProgressBar::FindParent() const
{
    return HeadlessUser::Get().IsRegistered(fParent, fParentBar) ? fParentBar : nullptr;
}

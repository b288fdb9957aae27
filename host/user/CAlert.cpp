#include "user/CAlert.h"

#include "user/HeadlessUser.h"
#include "user/UserScreen.h"

#include <array>

namespace {

const char* const kOKKey = "OK";
const char* const kCancelKey = "Cancel";

// An alert as the caller asked for it; texts untranslated.
struct AlertRequest {
    const char* fStyle = "";
    PMString fMessage;
    std::array<PMString, 3> fButtons;
    int16 fDefault = 1;
    int16 fIcon = CAlert::kNoIcon;
    int32 fAlertID = 0;
    bool fHasCheckBox = false;
};

struct AlertOutcome {
    int16 fButton = 1;
    bool fTicked = false;
    UserAnswerSource fSource = UserAnswerSource::kDefault;
};

PMString AlertText(PMString text)
{
    text.Translate();
    return text;
}

bool HasButton(const AlertRequest& request, int32 button)
{
    return button >= 1 && button <= 3 && !request.fButtons[static_cast<size_t>(button - 1)].IsEmpty();
}

int CountButtons(const AlertRequest& request)
{
    int count = 0;
    for (const auto& label : request.fButtons) count += label.IsEmpty() ? 0 : 1;
    return count;
}

// An alert nobody can dismiss cannot exist: no label gives one "OK" button, and a default
// that names no button falls to the first one there is.
void Normalise(AlertRequest& request)
{
    if (CountButtons(request) == 0) request.fButtons[0] = kOKKey;
    if (HasButton(request, request.fDefault)) return;
    for (int16 button = 1; button <= 3; ++button) {
        if (!HasButton(request, button)) continue;
        request.fDefault = button;
        return;
    }
}

AlertOutcome Decide(HeadlessUser& user, const AlertRequest& request)
{
    if (!user.GetShowAlerts()) return {request.fDefault, false, UserAnswerSource::kSuppressed};
    if (request.fAlertID != 0 && user.IsDontShowAgainTicked(request.fAlertID))
        return {request.fDefault, false, UserAnswerSource::kNotShown};
    // One button and nothing to tick: the person can only dismiss it, so no scripted
    // answer is spent on it and scripts need not know about every information alert.
    if (CountButtons(request) == 1 && !request.fHasCheckBox) return {request.fDefault, false, UserAnswerSource::kDefault};
    auto answer = user.TakeAlertAnswer();
    if (!answer) return {request.fDefault, false, UserAnswerSource::kDefault};
    if (!HasButton(request, answer->fButton)) return {request.fDefault, false, UserAnswerSource::kRefused};
    return {answer->fButton, answer->fTicked && request.fHasCheckBox, UserAnswerSource::kQueued};
}

AlertOutcome Show(AlertRequest request)
{
    Normalise(request);
    auto& user = HeadlessUser::Get();
    AlertOutcome outcome = Decide(user, request);

    UserEvent event;
    event.fKind = UserEventKind::kAlert;
    event.fAction = request.fStyle;
    event.fText = AlertText(request.fMessage);
    for (const auto& label : request.fButtons) event.fChoices.push_back(label.IsEmpty() ? PMString() : AlertText(label));
    event.fNumber = request.fAlertID;
    event.fIcon = request.fIcon;
    event.fDefault = request.fDefault;
    event.fAnswer = outcome.fButton;
    event.fTicked = outcome.fTicked;
    event.fSource = outcome.fSource;
    if (UserScreen* screen = user.GetScreen()) screen->ShowAlert(event);
    user.Record(std::move(event));
    return outcome;
}

int16 OneButtonAlert(const char* style, const PMString& message, int16 icon)
{
    AlertRequest request;
    request.fStyle = style;
    request.fMessage = message;
    request.fButtons[0] = kOKKey;
    request.fIcon = icon;
    return Show(request).fButton;
}

AlertRequest ModalRequest(const char* style, const PMString& message, const PMString& button1, const PMString& button2,
                          const PMString& button3, int16 defaultButton, int16 icon)
{
    AlertRequest request;
    request.fStyle = style;
    request.fMessage = message;
    request.fButtons = {button1, button2, button3};
    request.fDefault = defaultButton;
    request.fIcon = icon;
    return request;
}

// Answer codes of the don't-show-again alert: two per button, the second with the tick.
int16 DontShowAgainCode(int16 button, bool ticked)
{
    return static_cast<int16>((button - 1) * 2 + 1 + (ticked ? 1 : 0));
}

int16 DontShowAgainButton(int16 code)
{
    return code >= CAlert::kSecondButton ? 2 : 1;
}

}  // namespace

int16 CAlert::ErrorAlert(const PMString& message)
{
    return OneButtonAlert("error", message, kErrorIcon);
}

int16 CAlert::WarningAlert(const PMString& message)
{
    return OneButtonAlert("warning", message, kWarningIcon);
}

int16 CAlert::InformationAlert(const PMString& message)
{
    return OneButtonAlert("information", message, kInformationIcon);
}

int16 CAlert::ModalAlert(const PMString& message, const PMString& button1, const PMString& button2,
                         const PMString& button3, int16 defaultButton, int16 icon)
{
    return Show(ModalRequest("modal", message, button1, button2, button3, defaultButton, icon)).fButton;
}

int16 CAlert::ModalAlertWithApplyToAll(const PMString& message, const PMString& button1, const PMString& button2,
                                       const PMString& button3, int16 defaultButton, int16 icon, bool16& applyToAll)
{
    AlertRequest request = ModalRequest("apply-to-all", message, button1, button2, button3, defaultButton, icon);
    request.fHasCheckBox = true;
    AlertOutcome outcome = Show(request);
    applyToAll = outcome.fTicked ? kTrue : kFalse;
    return outcome.fButton;
}

int16 CAlert::StartupModalAlert(const PMString& message, int16 withCancel, int16 defaultButton, int16 icon)
{
    PMString cancel = withCancel ? PMString(kCancelKey) : PMString();
    return Show(ModalRequest("startup", message, kOKKey, cancel, PMString(), defaultButton, icon)).fButton;
}

int16 CAlert::WarningAlertWithDontShowAgain(const PMString& message, int32 alertID, int16 withSecondButton, int16 icon,
                                            const PMString& /*checkBoxText: not recorded*/, const PMString& firstButton,
                                            const PMString& secondButton, int16 defaultAnswer)
{
    PMString first = firstButton.IsEmpty() ? PMString(kOKKey) : firstButton;
    PMString second;
    if (withSecondButton) second = secondButton.IsEmpty() ? PMString(kCancelKey) : secondButton;

    AlertRequest request = ModalRequest("dont-show-again", message, first, second, PMString(),
                                        DontShowAgainButton(defaultAnswer), icon);
    request.fAlertID = alertID;
    request.fHasCheckBox = true;
    AlertOutcome outcome = Show(request);
    if (outcome.fSource != UserAnswerSource::kQueued) return defaultAnswer;
    if (outcome.fTicked) HeadlessUser::Get().SetDontShowAgainTicked(alertID, true);
    return DontShowAgainCode(outcome.fButton, outcome.fTicked);
}

bool16 CAlert::GetShowAlerts()
{
    return HeadlessUser::Get().GetShowAlerts() ? kTrue : kFalse;
}

void CAlert::SetShowAlerts(bool16 show)
{
    HeadlessUser::Get().SetShowAlerts(show != 0);
}

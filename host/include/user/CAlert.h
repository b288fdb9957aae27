#pragma once
// Alerts. Each one asks the headless user (HeadlessUser): the answer is the next scripted
// one, or the default button when nothing is scripted, and the alert is recorded as shown.
//
// Texts are translated when the alert is shown (PMString::Translate on a copy): a
// translatable message or label holds a string-table key. Callers fill "~1".."~4" before.
// Buttons are numbered 1..3 by position; an empty label means no button there. Default
// labels are the string keys "OK" and "Cancel", which read as themselves where no string
// table lists them.

#include "base/BaseTypes.h"
#include "base/PMString.h"

class CAlert {
public:
    // Icon numbers as callers pass them.
    static constexpr int16 kNoIcon = 0;
    static constexpr int16 kErrorIcon = 1;
    static constexpr int16 kWarningIcon = 2;
    static constexpr int16 kInformationIcon = 3;
    static constexpr int16 kQuestionIcon = 4;

    // Answers of WarningAlertWithDontShowAgain: the button pressed, and whether the
    // "don't show again" box was ticked with it.
    static constexpr int16 kFirstButton = 1;
    static constexpr int16 kFirstButtonDontShowAgain = 2;
    static constexpr int16 kSecondButton = 3;
    static constexpr int16 kSecondButtonDontShowAgain = 4;

    // One "OK" button; answer 1.
    static int16 ErrorAlert(const PMString& message);
    static int16 WarningAlert(const PMString& message);
    static int16 InformationAlert(const PMString& message);

    // Up to three buttons; the answer is the position of the button pressed. With no label
    // at all there is one "OK" button; a default that names no button falls to the first.
    static int16 ModalAlert(const PMString& message, const PMString& button1, const PMString& button2,
                            const PMString& button3, int16 defaultButton, int16 icon);

    // ModalAlert with an "apply to all" check box; `applyToAll` tells whether it was ticked.
    static int16 ModalAlertWithApplyToAll(const PMString& message, const PMString& button1,
                                          const PMString& button2, const PMString& button3,
                                          int16 defaultButton, int16 icon, bool16& applyToAll);

    // An alert shown while the host starts: "OK", and "Cancel" when `withCancel`.
    static int16 StartupModalAlert(const PMString& message, int16 withCancel = kFalse, int16 defaultButton = 1,
                                   int16 icon = kInformationIcon);

    // A warning the user can stop from showing again under `alertID`. Buttons: the first
    // ("OK" when empty) and, when `withSecondButton`, the second ("Cancel" when empty);
    // `checkBoxText` labels the box (a default label when empty). The answer is one of the
    // codes above. Once the box was ticked for `alertID` the alert is no longer shown and
    // answers `defaultAnswer`, as it does when nothing is scripted; the ticks are kept by
    // HeadlessUser (IsDontShowAgainTicked, ResetDontShowAgain).
    static int16 WarningAlertWithDontShowAgain(const PMString& message, int32 alertID,
                                               int16 withSecondButton = kFalse, int16 icon = kWarningIcon,
                                               const PMString& checkBoxText = PMString(),
                                               const PMString& firstButton = PMString(),
                                               const PMString& secondButton = PMString(),
                                               int16 defaultAnswer = kFirstButton);

    // Batch work switches alerts off: they are then recorded as suppressed and answer
    // their default without being shown.
    static bool16 GetShowAlerts();
    static void SetShowAlerts(bool16 show);
};

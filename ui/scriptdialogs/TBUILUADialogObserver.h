#pragma once
// The Lua dialog's buttons: apply stores the script and previews the table it gives for the
// field options dialog's record; the two documentation buttons write and open the Lua
// command reference. A script that fails or gives no table is reported in one alert and
// leaves the preview as it was.

#include "ui/CDialogObserver.h"

class TBUILUADialogObserver : public CDialogObserver {
public:
    explicit TBUILUADialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;

    // `redrawNow` also says the user asked for it: only then is a failure shown.
    void RefreshTablePreview(bool16 redrawNow);
    void ApplyScriptFromEditor();
};

#pragma once
// What every progress bar has: a title, a range with a position, a task text and, when
// cancellable, a cancel button. The headless user records each step and presses cancel
// when the script says so ("cancel at position N"); WasCancelled then answers true.

#include "base/BaseTypes.h"
#include "base/PMString.h"

// Look-and-feel options of a shown bar; nothing headless reads them, so the type stays opaque.
struct ProgressBarControlData;

class BaseProgressBar {
public:
    virtual ~BaseProgressBar();
    BaseProgressBar(const BaseProgressBar&) = delete;
    BaseProgressBar& operator=(const BaseProgressBar&) = delete;

    // Shown texts are translated copies of what the caller gave.
    const PMString& GetTitle() const { return fTitle; }
    void SetTaskText(const PMString& text);
    const PMString& GetTaskText() const { return fTaskText; }

    // Positions outside the range are held at its ends.
    void SetPosition(int32 position);
    int32 GetPosition() const { return fPosition; }
    int32 GetMinimum() const { return fMinimum; }
    int32 GetMaximum() const { return fMaximum; }

    bool16 IsCancellable() const { return fCancellable ? kTrue : kFalse; }
    bool16 IsHidden() const { return fHidden ? kTrue : kFalse; }
    // The scripted user's cancel is known at once, so `processEvents` changes nothing here.
    bool16 WasCancelled(bool16 processEvents = kFalse) const;

    // The bar's number in the record ("progress #N").
    int32 GetNumber() const { return fNumber; }

protected:
    enum class Style { kRange, kTask, kSubTask };
    BaseProgressBar(Style style, const PMString& title, int32 minimum, int32 maximum, bool16 barOnly,
                    bool16 cancellable);

    // Steps of the derived bars: move (held in range; false when the position stays),
    // show a task text (translated), record, then let the script's cancel happen.
    bool Move(int32 position);
    void ShowTaskText(const PMString& text);
    void RecordStep(const char* action, const PMString& text);
    void CheckScriptedCancel();

private:
    void MarkCancelled();
    BaseProgressBar* FindParent() const;

    Style fStyle;
    PMString fTitle;
    PMString fTaskText;
    int32 fMinimum;
    int32 fMaximum;
    int32 fPosition;
    bool fCancellable;
    bool fHidden = false;
    bool fCancelled = false;
    int32 fCancelAt = 0;
    bool fHasCancelAt = false;
    int32 fNumber = 0;
    int32 fRecordedSteps = 0;
    int32 fParent = 0;
    BaseProgressBar* fParentBar = nullptr;
};

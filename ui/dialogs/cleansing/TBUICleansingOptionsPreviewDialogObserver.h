#pragma once
// The cleansing preview: for each pair of an options text, in order, an options row with
// the pair and below it the sample as that pair leaves it, each pair working on what the
// pairs before it made. The pairs work on the real text; line breaks are shown as "¶"
// only in the rows.

#include "base/K2Vector.h"
#include "base/PMString.h"
#include "ui/CDialogObserver.h"

class TBUICleansingOptionsPreviewDialogObserver : public CDialogObserver {
public:
    explicit TBUICleansingOptionsPreviewDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}

    void AutoAttach() override;

    // Builds the table once from the dialog's {options text, sample text}.
    void FillPreviewTable();
    // The pairs of `options` as labels ("find=change") and as one-pair option texts written
    // as the list dialog writes them; how many pairs.
    static int32 SplitCleansingOptions(const PMString& options, K2Vector<PMString>& labels,
                                       K2Vector<PMString>& optionTexts);
    // `input` cleansed by the one pair of `optionText`; true, with `output` set, when the pair
    // changed something; otherwise `output` is empty.
    static bool16 ApplyCleansingOption(const PMString& input, const PMString& optionText, PMString& output);
};

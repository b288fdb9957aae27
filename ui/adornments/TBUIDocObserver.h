#pragma once
// The user interface's observer of one document, attached from its opening until just
// before it closes: as the model tags a page item, places a rule's data on it or applies a
// rule set to a story, it gives the items the adornments that show it (frame tags, rule
// labels, rule set labels), once each. Nothing takes them away again: an adornment whose
// item lost what it shows draws nothing. Every command done on the document also lets the
// frame tags' kept labels go, so that they are worked out afresh.

#include "base/UID.h"
#include "session/IObserver.h"

class ICommand;

class TBUIDocObserver : public CObserver {
public:
    explicit TBUIDocObserver(IPMUnknown* boss);

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;

    // Give `item` the adornment of that class unless it has it: false when the add failed.
    static bool16 EnsureFrameTagAdornment(const UIDRef& item);
    static bool16 EnsureStoryRuleAdornment(const UIDRef& item);
    static bool16 EnsurePageItemRuleAdornment(const UIDRef& item);
    static bool16 HasAdornmentOfClass(const UIDRef& item, ClassID adornment);
    // Every frame of the story gets the rule set label.
    static void AddStoryRuleAdornmentToFrames(const UIDRef& story);

private:
    static bool16 EnsureAdornment(const UIDRef& item, ClassID adornment);
    void OnPageItemDataSet(ICommand* command);
    void OnAppliedRuleSetSet(ICommand* command);
    void OnRuleDataSet(ICommand* command);
    void OnFramesLinked(ICommand* command);
    void OnFrameThreaded(ICommand* command);
};

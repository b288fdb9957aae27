/*
 * Declares thin subclasses whose behaviour comes from their bases. The six creators override
 * GetPanelRsrcID and nothing more, while the controller and the observer override nothing; the
 * constructors just hand the boss on, and no class here holds state.
 */
#pragma once
// The creators of the formatting rule dialog's six panels, each naming its panel's resource,
// and the rule panel, which shows what its resource places and has no behaviour of its own.

#include "ui/AbstractDialogObserver.h"
#include "ui/CDialogController.h"
#include "ui/CPanelCreator.h"

class TBUIFormattingRulePanelCreator : public CPanelCreator {
public:
    explicit TBUIFormattingRulePanelCreator(IPMUnknown* boss) : CPanelCreator(boss) {}
    // Answers with a constant, so the result depends neither on the boss nor on when it is asked.
    RsrcID GetPanelRsrcID() const override;
};

class FormattingRuleRecordPanelCreator : public CPanelCreator {
public:
    explicit FormattingRuleRecordPanelCreator(IPMUnknown* boss) : CPanelCreator(boss) {}
    RsrcID GetPanelRsrcID() const override;
};

class FormattingRuleFiltersPanelCreator : public CPanelCreator {
public:
    explicit FormattingRuleFiltersPanelCreator(IPMUnknown* boss) : CPanelCreator(boss) {}
    RsrcID GetPanelRsrcID() const override;
};

class FormattingRulePostProcessingPanelCreator : public CPanelCreator {
public:
    explicit FormattingRulePostProcessingPanelCreator(IPMUnknown* boss) : CPanelCreator(boss) {}
    RsrcID GetPanelRsrcID() const override;
};

class FormattingRuleUpdateOptionsPanelCreator : public CPanelCreator {
public:
    explicit FormattingRuleUpdateOptionsPanelCreator(IPMUnknown* boss) : CPanelCreator(boss) {}
    RsrcID GetPanelRsrcID() const override;
};

class FormattingRuleMetadataPanelCreator : public CPanelCreator {
public:
    explicit FormattingRuleMetadataPanelCreator(IPMUnknown* boss) : CPanelCreator(boss) {}
    RsrcID GetPanelRsrcID() const override;
};

// Without overrides, the panel's fields get what CDialogController does by default. Reading or
// writing rule data from this panel would start with overrides here.
class TBUIFormattingRulePanelController : public CDialogController {
public:
    explicit TBUIFormattingRulePanelController(IPMUnknown* boss) : CDialogController(boss) {}
};

// Attaches to no widget by itself: a control added to the panel gets no reaction from this class
// until AutoAttach, AutoDetach and Update are overridden, as the filters panel's observer does.
class TBUIFormattingRulePanelObserver : public AbstractDialogObserver {
public:
    explicit TBUIFormattingRulePanelObserver(IPMUnknown* boss) : AbstractDialogObserver(boss) {}
};

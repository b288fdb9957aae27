/*
 * Registers the rule dialog's panel creators, together with the rule panel's controller and
 * observer, under their implementation IDs. The creators differ in one answer, the resource ID
 * that GetPanelRsrcID gives to the CPanelCreator base.
 */
#include "TBUIFormattingRulePanelCreator.h"

#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"

// Pairs a class with the ID it is created by. A further panel creator needs its own line here as
// well as its own GetPanelRsrcID.
REGISTER_IMPLEMENTATION(TBUIFormattingRulePanelCreator, kTBUIFormattingRulePanelCreatorImpl)
REGISTER_IMPLEMENTATION(FormattingRuleRecordPanelCreator, kFormattingRuleRecordPanelCreatorImpl)
REGISTER_IMPLEMENTATION(FormattingRuleFiltersPanelCreator, kFormattingRuleFiltersPanelCreatorImpl)
REGISTER_IMPLEMENTATION(FormattingRulePostProcessingPanelCreator, kFormattingRulePostProcessingPanelCreatorImpl)
REGISTER_IMPLEMENTATION(FormattingRuleUpdateOptionsPanelCreator, kFormattingRuleUpdateOptionsPanelCreatorImpl)
REGISTER_IMPLEMENTATION(FormattingRuleMetadataPanelCreator, kFormattingRuleMetadataPanelCreatorImpl)
REGISTER_IMPLEMENTATION(TBUIFormattingRulePanelController, kTBUIFormattingRulePanelControllerImpl)
REGISTER_IMPLEMENTATION(TBUIFormattingRulePanelObserver, kTBUIFormattingRulePanelObserverImpl)

RsrcID TBUIFormattingRulePanelCreator::GetPanelRsrcID() const
{
    return kTBUIFormattingRulePanelRsrcID;
}

// Must name this creator's own panel: a neighbour's ID would compile just as well and make two
// creators stand for the same panel.
RsrcID FormattingRuleRecordPanelCreator::GetPanelRsrcID() const
{
    return kTBUIFormattingRuleRecordPanelRsrcID;
}

RsrcID FormattingRuleFiltersPanelCreator::GetPanelRsrcID() const
{
    return kTBUIFormattingRuleFiltersPanelRsrcID;
}

RsrcID FormattingRulePostProcessingPanelCreator::GetPanelRsrcID() const
{
    return kTBUIFormattingRulePostProcessingPanelRsrcID;
}

RsrcID FormattingRuleUpdateOptionsPanelCreator::GetPanelRsrcID() const
{
    return kTBUIFormattingRuleUpdateOptionsPanelRsrcID;
}

RsrcID FormattingRuleMetadataPanelCreator::GetPanelRsrcID() const
{
    return kTBUIFormattingRuleMetadataPanelRsrcID;
}

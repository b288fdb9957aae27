// The rule set dialog (the name of a new, renamed or duplicated rule set) and the rule
// information dialog (a placed rule's name, data source, record traits, records and status).

#include "TBID.h"
#include "TBUIID.h"
#include "TBUILayoutWidgets.h"
#include "TBUIResources.h"
#include "objectmodel/ObjectModelIDs.h"
#include "ui/UIIDs.h"

namespace {

ViewWidget RulesDlgWidget(ClassID kind, uint32 id, double left, double top, double width, double height = 20,
                          const char* text = "")
{
    return {.fClass = kind,
            .fID = WidgetID(id),
            .fFrame = {left, top, left + width, top + height},
            .fText = text,
            .fTextTranslatable = false};
}

}  // namespace

std::vector<ClassDeclaration> TBUIRulesDialogsClasses()
{
    return {
        // The opener hands in the rule set's name (string data) and whether to duplicate it
        // (bool data), both of the dialog object.
        {kTBUIRuleSetDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUIFormattingRulesRuleSetDialogControllerImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl}}},
        {kTBUIFormattingRuleInfoDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUIFormattingRuleInfoDialogControllerImpl}, {IID_ITBUIUTILS, kTBUIUtilsImpl}}},
        {kTBUIRecordTraitTableWidgetBoss,
         kDVControlWidgetBoss,
         {{IID_ICONTROLVIEW, kTBUITableControlViewImpl},
          {IID_ITBUITABLECONTROLLER, kTBUITableControllerImpl},
          {IID_ITBUITABLERENDERER, kTBUIFormattingRuleRecordTraitRowRendererImpl},
          {IID_ITBTABLECONTROLLER, kTBTableControllerImpl},
          {IID_ITBTABLECONTROLLERACCESS, kTBGenericTableControllerAccessImpl}}},
        // The rule's records: the widget holds their view and answers for it as a panel would.
        {kTBUIRuleInfoRecordTableWidgetBoss,
         kDVControlWidgetBoss,
         {{IID_IUIDDATA, kUIDDataImpl}, {IID_ITBPANELUTILS, kTBUIPanelUtilsFormattingRuleWidgetImpl}}},
    };
}

std::vector<ViewResource> TBUIRulesDialogsViews()
{
    ViewWidget ruleSet{.fClass = kTBUIRuleSetDialogBoss,
                       .fID = WidgetID(0xa4300 + kTBUIRuleSetDialogRsrcID.Get()),
                       .fFrame = {0, 0, 360, 90},
                       .fText = "Rule Set",
                       .fTextTranslatable = false};
    ruleSet.fChildren = {
        RulesDlgWidget(kStaticTextWidgetBoss, 0, 10, 14, 60, 20, "Name"),
        RulesDlgWidget(kEditBoxWidgetBoss, kTBUIRuleSetDialogNameWidgetID.Get(), 70, 12, 280),
        LayoutOKCancel(false, 180, 56),
        LayoutOKCancel(true, 270, 56),
    };

    ViewWidget info{.fClass = kTBUIFormattingRuleInfoDialogBoss,
                    .fID = WidgetID(0xa4300 + kTBUIFormattingRulesDialogRsrcID.Get()),
                    .fFrame = {0, 0, 616, 720},
                    .fText = "Rule Information",
                    .fTextTranslatable = false};
    info.fChildren = {
        RulesDlgWidget(kStaticTextWidgetBoss, 0, 10, 10, 100, 20, "Rule"),
        RulesDlgWidget(kStaticTextWidgetBoss, 0xe54f7, 110, 10, 490),
        RulesDlgWidget(kStaticTextWidgetBoss, 0, 10, 34, 100, 20, "Data source"),
        RulesDlgWidget(kStaticTextWidgetBoss, 0xe54fb, 110, 34, 490),
        RulesDlgWidget(kStaticTextWidgetBoss, 0xe54fa, 10, 60, 590, 20, "Records chosen by"),
        RulesDlgWidget(kTBUIRecordTraitTableWidgetBoss, 0xe54f4, 10, 84, 574, 160),
        RulesDlgWidget(kVScrollBarWidgetBoss, 0xe54f5, 584, 84, 16, 160),
        RulesDlgWidget(kTBUIRuleInfoRecordTableWidgetBoss, 0xe54f6, 10, 254, 574, 380),
        RulesDlgWidget(kHScrollBarWidgetBoss, 0x8cc04, 10, 634, 574, 16),
        RulesDlgWidget(kVScrollBarWidgetBoss, 0x8cc05, 584, 254, 16, 380),
        RulesDlgWidget(kStaticTextWidgetBoss, 0, 10, 656, 100, 20, "Status"),
        RulesDlgWidget(kStaticTextWidgetBoss, 0xe54f8, 110, 656, 490),
        LayoutOKCancel(false, 380, 680),
        LayoutOKCancel(true, 485, 680),
    };
    return {{kTBUIRuleSetDialogRsrcID, "", ruleSet}, {kTBUIFormattingRulesDialogRsrcID, "", info}};
}

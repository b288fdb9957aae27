// The formatting rule dialog: its object (the container widget that carries the rule being
// edited), its panel list, the creators of its six panels, the panels and their views.

#include "TBID.h"
#include "TBUIID.h"
#include "TBUILayoutWidgets.h"
#include "TBUIResources.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"
#include "ui/UIIDs.h"

namespace {

// Builds the formatting rule dialog from small helpers: RuleDialogCreator and RuleDialogPanel make
// class declarations of one shape, the other helpers make widgets, and the view functions assemble
// those into resources. TBUIFormattingRuleDialogClasses and TBUIFormattingRuleDialogViews hand out
// the results. A panel is spread over both lists: a creator class, a panel class with its
// controller and observer, and a view whose root names that panel class. The helpers for labels,
// widgets and buttons take a left and top with a width and turn them into the edges of a frame.
ClassDeclaration RuleDialogCreator(ClassID creator, ImplementationID impl)
{
    return {creator,
            kInvalidClass,
            {{IID_IK2SERVICEPROVIDER, kTBUIFormattingRulePanelsProviderImpl}, {IID_IPANELCREATOR, impl}}};
}

// Only the controller and the observer vary; the base class and the utilities are the same for the
// six panels. A panel that needs a further interface can't be declared through this helper as it
// stands.
ClassDeclaration RuleDialogPanel(ClassID panel, ImplementationID controller, ImplementationID observer)
{
    return {panel,
            kGenericPanelWidgetBoss,
            {{IID_IDIALOGCONTROLLER, controller}, {IID_IOBSERVER, observer}, {IID_ITBUIUTILS, kTBUIUtilsImpl}}};
}

// For text that no code has to find: the widget number is 0, so labels can't be told apart by it.
// Static text that needs a number is made with RuleDialogButton instead.
ViewWidget RuleDialogLabel(double left, double top, const char* text, double width = 110)
{
    return {.fClass = kStaticTextWidgetBoss,
            .fID = WidgetID(0),
            .fFrame = {left, top, left + width, top + 20},
            .fText = text,
            .fTextTranslatable = false};
}

ViewWidget RuleDialogWidget(ClassID kind, uint32 id, double left, double top, double width, double height = 20)
{
    // Designated initializers have to follow the order in which ViewWidget declares its fields.
    // The ones left out, such as fText here, keep their defaults.
    return {.fClass = kind,
            .fID = WidgetID(id),
            .fFrame = {left, top, left + width, top + height},
            .fTextTranslatable = false};
}

// Serves for whatever shows a caption and needs a number: besides buttons, the panels below make
// check boxes and static text with it. The height stays at the 20 that RuleDialogWidget takes by
// default.
ViewWidget RuleDialogButton(ClassID kind, uint32 id, double left, double top, double width, const char* text)
{
    ViewWidget button = RuleDialogWidget(kind, id, left, top, width);
    button.fText = text;
    return button;
}

// The frame has to keep the size of the group panel in RuleDialogView, 420 by 260, where the
// panels appear. It starts at 0, 0, so the children are placed from the panel's own corner and not
// from the dialog's.
ViewWidget RuleDialogPanelRoot(ClassID boss, const WidgetID& id, const char* name)
{
    return {.fClass = boss, .fID = id, .fFrame = {0, 0, 420, 260}, .fText = name, .fTextTranslatable = false};
}

// Three panels use this button under the one number 0x146c93, so a search for it has to start from
// the panel concerned. It takes 230 to 250 down the panel, and those panels keep their other
// widgets above 230.
ViewWidget RuleDialogLuaButton()
{
    return RuleDialogButton(kButtonWidgetBoss, 0x146c93, 300, 230, 110, "Lua reference");
}

ViewResource RuleDialogView()
{
    ViewWidget dialog{.fClass = kTBUIFormattingRuleSelDlgBoss,
                      .fID = kTBUIFormattingRuleSelDlgWidgetID,
                      .fFrame = {0, 0, 600, 360},
                      .fText = "Formatting Rule",
                      .fTextTranslatable = false};
    // The panel list spans 10 to 160 and the panel area 170 to 590. The area ends at 60 + 260 =
    // 320, just above the buttons at 326, and the title line at 40 to 60 rests directly on it, so
    // a change to one of these frames moves its neighbours too.
    dialog.fChildren = {
        RuleDialogLabel(10, 10, "Name", 60),
        RuleDialogWidget(kEditBoxWidgetBoss, kTBUIFormattingRuleNameWidgetID.Get(), 70, 10, 220),
        RuleDialogLabel(300, 10, "Data source", 80),
        RuleDialogWidget(kDropDownListWidgetBoss, kTBUIFormattingRuleDataSourceWidgetID.Get(), 380, 10, 210),
        RuleDialogWidget(kTBUIFormattingRuleSelDlgTreeBoss, kSelectableDialogSelectionListWidgetID.Get(), 10, 40, 150,
                         270),
        RuleDialogWidget(kStaticTextWidgetBoss, kSelectableDialogTitleWidgetID.Get(), 170, 40, 420),
        RuleDialogWidget(kGenericPanelWidgetBoss, kSelectableDialogGroupPanelWidgetID.Get(), 170, 60, 420, 260),
        LayoutOKCancel(false, 410, 326, 80, 24),
        LayoutOKCancel(true, 500, 326, 80, 24),
    };
    return {kTBUIFormattingRuleSelDlgRsrcID, "", dialog};
}

// One entry of the panel list: the panel's name.
ViewResource RuleDialogNodeView()
{
    // The row is as wide as the list in RuleDialogView, 150. The name inside it runs from 4 to 146
    // across and from 2 to 18 down, which leaves an even margin in a row 20 high.
    ViewWidget node{.fClass = kTBUIFormattingRuleSelDlgNodeBoss, .fID = WidgetID(0), .fFrame = {0, 0, 150, 20}};
    node.fChildren = {
        RuleDialogWidget(kStaticTextWidgetBoss, kTBUIFormattingRuleNodeNameWidgetID.Get(), 4, 2, 142, 16)};
    return {kTBUIFormattingRuleSelDlgNodeRsrcID, "", node};
}

// Holds text only. The name box and the data source list it speaks of belong to the dialog's own
// view, above the panel area, so they stay in place whichever panel is shown.
ViewResource RulePanelView()
{
    ViewWidget panel =
        RuleDialogPanelRoot(kTBUIFormattingRulePanelBoss, kTBUIFormattingRuleGeneralPanelWidgetID, "General");
    panel.fChildren = {RuleDialogLabel(10, 10, "The rule's name and the data source its fields come from.", 400)};
    return {kTBUIFormattingRulePanelRsrcID, "", panel};
}

ViewResource RecordPanelView()
{
    ViewWidget panel =
        RuleDialogPanelRoot(kTBUIFormattingRuleRecordPanelBoss, kTBUIFormattingRuleRecordPanelWidgetID, "Record");
    // Has to be complete before the group is put together: the braces below copy it, and an entry
    // added afterwards would not reach the view.
    ViewWidget usage = RuleDialogWidget(kDropDownListWidgetBoss, 0xe54da, 120, 10, 200);
    usage.fItems = {"Once per record", "Once per group"};
    // Gives the choice and the group name one parent with a number of its own, 0xe54d9, through
    // which the four widgets can be handled as one. It starts at the corner of the record panel,
    // so the coordinates of its children read the same in both.
    ViewWidget group{.fClass = kGenericPanelWidgetBoss, .fID = WidgetID(0xe54d9), .fFrame = {0, 0, 420, 70}};
    group.fChildren = {RuleDialogLabel(10, 10, "Use"), usage,
                       RuleDialogButton(kStaticTextWidgetBoss, 0xe54db, 10, 40, 110, "Group name"),
                       RuleDialogWidget(kEditBoxWidgetBoss, 0xe54dc, 120, 40, 200)};
    ViewWidget script = RuleDialogWidget(kEditBoxWidgetBoss, 0xe54ff, 10, 130, 400, 100);
    // Two pairs of lines take the same places: 0xe54fc and 0xe54fe at top 80, 0xe54fd and 0xe54e3
    // at top 100. They are alternatives, one for a rule that places a snippet and one for a rule
    // that runs a script, so only one pair is readable at a time. The script box below them, from
    // 130 to 230, serves both.
    panel.fChildren = {group,
                       RuleDialogButton(kStaticTextWidgetBoss, 0xe54fc, 10, 80, 400, "The rule places its snippet."),
                       RuleDialogButton(kStaticTextWidgetBoss, 0xe54fd, 10, 100, 400,
                                        "Its post-processing script runs after it is filled."),
                       RuleDialogButton(kStaticTextWidgetBoss, 0xe54fe, 10, 80, 400, "The rule runs its script."),
                       RuleDialogButton(kStaticTextWidgetBoss, 0xe54e3, 10, 100, 400, "Script"),
                       script};
    return {kTBUIFormattingRuleRecordPanelRsrcID, "", panel};
}

ViewResource FiltersPanelView()
{
    ViewWidget panel =
        RuleDialogPanelRoot(kTBUIFormattingRuleFiltersPanelBoss, kTBUIFormattingRuleFiltersPanelWidgetID, "Filters");
    ViewWidget operators = RuleDialogWidget(kDropDownListWidgetBoss, 0xe54e1, 150, 30, 130);
    // RuleDialogWidget turns this off, but the entries here are string keys and not wording, so it
    // has to be on again.
    operators.fTextTranslatable = true;
    // Counted from 0, the comparisons are 0 to 5, the two tests for contained text 6 and 7, the
    // regular expression 8 and the two tests for an empty string 9 and 10. A new condition put in
    // the middle would shift the positions after it.
    operators.fItems = {"0x53500kTBEqualsNameKey",        "0x53500kTBNotEqualsNameKey",
                        "0x53500kTBGreaterThanNameKey",   "0x53500kTBGreaterThanEqualsNameKey",
                        "0x53500kTBLessThanNameKey",      "0x53500kTBLessThanEqualsNameKey",
                        "0x53500kTBContainsNameKey",      "0x53500kTBDoesNotContainNameKey",
                        "0x53500kTBRegularExpressionKey", "0x53500KTBIsEmptyStringKey",
                        "0x53500KTBIsNotEmptyStringKey"};
    // Takes the same place as the field list 0xe54e0, from 10 to 140 across at top 30. It starts
    // hidden and disabled, so a swap of the two has to set both flags here and hide the list.
    ViewWidget typed = RuleDialogWidget(kEditBoxWidgetBoss, 0xe54df, 10, 30, 130);
    typed.fVisible = false;
    typed.fEnabled = false;
    // The buttons come before the list: its rows reuse the number of Remove.
    panel.fChildren = {RuleDialogLabel(10, 10, "Field", 130),
                       RuleDialogLabel(150, 10, "Condition", 130),
                       RuleDialogLabel(290, 10, "Value", 120),
                       RuleDialogWidget(kDropDownListWidgetBoss, 0xe54e0, 10, 30, 130),
                       typed,
                       operators,
                       RuleDialogWidget(kEditBoxWidgetBoss, 0xe54e2, 290, 30, 120),
                       RuleDialogButton(kButtonWidgetBoss, 0xe54e8, 230, 60, 80, "Add"),
                       RuleDialogButton(kButtonWidgetBoss, 0xe54e9, 320, 60, 90, "Remove"),
                       RuleDialogWidget(kTBUIRuleFilterListWidgetBoss, 0xe54e7, 10, 90, 400, 160)};
    return {kTBUIFormattingRuleFiltersPanelRsrcID, "", panel};
}

ViewResource PostProcessingPanelView()
{
    ViewWidget panel = RuleDialogPanelRoot(kTBUIFormattingRulePostProcessingPanelBoss,
                                           kTBUIFormattingRulePostProcessingPanelWidgetID, "Post-processing");
    ViewWidget language = RuleDialogWidget(kDropDownListWidgetBoss, 0xa42da, 120, 10, 160);
    // Lua is position 0, the entry selected at the start. Putting another language in front of it
    // would change the starting choice as well as the positions.
    language.fItems = {"Lua", "JavaScript"};
    language.fSelected = 0;
    panel.fChildren = {RuleDialogLabel(10, 10, "Language"), language,
                       RuleDialogWidget(kEditBoxWidgetBoss, 0x146c45, 10, 40, 400, 180), RuleDialogLuaButton()};
    return {kTBUIFormattingRulePostProcessingPanelRsrcID, "", panel};
}

ViewResource UpdateOptionsPanelView()
{
    ViewWidget panel = RuleDialogPanelRoot(kTBUIFormattingRuleUpdateOptionsPanelBoss,
                                           kTBUIFormattingRuleUpdateOptionsPanelWidgetID, "Update Options");
    // The check boxes are 25 apart, and the edit box follows directly under the third, the one
    // about the key script. It ends at 85 + 130 = 215, which leaves room for the button at 230.
    panel.fChildren = {
        RuleDialogButton(kCheckBoxWidgetBoss, 0xa4299, 10, 10, 400, "Out of date when its records changed"),
        RuleDialogButton(kCheckBoxWidgetBoss, 0xa429a, 10, 35, 400, "Out of date when its snippet changed"),
        RuleDialogButton(kCheckBoxWidgetBoss, 0xa429b, 10, 60, 400, "Out of date when its key script's result changed"),
        RuleDialogWidget(kEditBoxWidgetBoss, 0xa429c, 10, 85, 400, 130), RuleDialogLuaButton()};
    return {kTBUIFormattingRuleUpdateOptionsPanelRsrcID, "", panel};
}

ViewResource MetadataPanelView()
{
    ViewWidget panel =
        RuleDialogPanelRoot(kTBUIFormattingRuleMetadataPanelBoss, kTBUIFormattingRuleMetadataPanelWidgetID, "Metadata");
    // The text line starts without wording; its number, 0xa429f, is what code needs to fill it.
    panel.fChildren = {RuleDialogWidget(kStaticTextWidgetBoss, 0xa429f, 10, 10, 400), RuleDialogLuaButton()};
    return {kTBUIFormattingRuleMetadataPanelRsrcID, "", panel};
}

}  // namespace

// The panel classes have to be the ones that the view functions name in the roots of their trees.
// Nothing checks the pairing at build time: controllers, observers and creators are all plain
// implementation numbers, so two that are exchanged, or one taken from another panel, still
// compile.
std::vector<ClassDeclaration> TBUIFormattingRuleDialogClasses()
{
    // The dialog and the six creators carry the same service provider; what tells the creators
    // apart is the implementation behind IID_IPANELCREATOR. The node class adds no interface to
    // its base and gives the rows of the panel list a class of their own, which RuleDialogNodeView
    // names.
    return {
        // The dialog's object files its creator under the selectable dialogs and carries the
        // rule, the document, the operators' names and the panel list's switcher.
        {kTBUIFormattingRuleSelDlgBoss,
         kSelectableDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUIFormattingRuleSelDlgControllerImpl},
          {IID_IOBSERVER, kTBUIFormattingRuleSelDlgObserverImpl},
          {IID_ISELECTABLEDIALOGSWITCHER, kTBUIFormattingRuleSelDlgTreeViewSwitcherImpl},
          {IID_IDIALOGCREATOR, kTBUIFormattingRuleSelDlgCreatorImpl},
          {IID_IK2SERVICEPROVIDER, kTBUIFormattingRulePanelsProviderImpl},
          {IID_ITBUIFORMATTINGRULESELDLGDATA, kTBUIFormattingRuleSelDlgDataImpl},
          {IID_ITBUIFORMATTINGRULESELDLGUTILS, kTBUIFormattingRuleSelDlgUtilsImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl},
          {IID_ITBRULEDATA, kTBRuleDataImpl}}},
        {kTBUIFormattingRuleSelDlgTreeBoss,
         kTreeViewWidgetBoss,
         {{IID_ITREEVIEWHIERARCHYADAPTER, kTBUIFormattingRuleSelDlgTreeViewAdapterImpl},
          {IID_ITREEVIEWWIDGETMGR, kTBUIFormattingRuleSelDlgTreeViewWidgetMgrImpl}}},
        {kTBUIFormattingRuleSelDlgNodeBoss, kTreeNodeWidgetBoss, {}},
        RuleDialogCreator(kTBUIFormattingRulePanelCreatorBoss, kTBUIFormattingRulePanelCreatorImpl),
        RuleDialogCreator(kTBUIFormattingRuleRecordPanelCreatorBoss, kFormattingRuleRecordPanelCreatorImpl),
        RuleDialogCreator(kTBUIFormattingRuleFiltersPanelCreatorBoss, kFormattingRuleFiltersPanelCreatorImpl),
        RuleDialogCreator(kTBUIFormattingRulePostProcessingPanelCreatorBoss,
                          kFormattingRulePostProcessingPanelCreatorImpl),
        RuleDialogCreator(kTBUIFormattingRuleUpdateOptionsPanelCreatorBoss,
                          kFormattingRuleUpdateOptionsPanelCreatorImpl),
        RuleDialogCreator(kTBUIFormattingRuleMetadataPanelCreatorBoss, kFormattingRuleMetadataPanelCreatorImpl),
        RuleDialogPanel(kTBUIFormattingRulePanelBoss, kTBUIFormattingRulePanelControllerImpl,
                        kTBUIFormattingRulePanelObserverImpl),
        RuleDialogPanel(kTBUIFormattingRuleRecordPanelBoss, kRecordPanelControllerImpl, kRecordPanelObserverImpl),
        RuleDialogPanel(kTBUIFormattingRuleFiltersPanelBoss, kTBUIFormattingRulesFiltersPanelControllerImpl,
                        kTBUIFormattingRulesFiltersPanelObserverImpl),
        RuleDialogPanel(kTBUIFormattingRulePostProcessingPanelBoss,
                        kTBUIFormattingRulesPostProcessingPanelControllerImpl,
                        kTBUIFormattingRulesPostProcessingPanelObserverImpl),
        RuleDialogPanel(kTBUIFormattingRuleUpdateOptionsPanelBoss, kTBUIFormattingRulesUpdateOptionsPanelControllerImpl,
                        kTBUIFormattingRulesUpdateOptionsPanelObserverImpl),
        RuleDialogPanel(kTBUIFormattingRuleMetadataPanelBoss, kTBUIFormattingRulesMetadataPanelControllerImpl,
                        kTBUIFormattingRulesMetadataPanelObserverImpl),
    };
}

// Returns the dialog, the row of its panel list and the six panels as separate resources. A call
// builds the trees anew, so a caller may change its copy without touching another's.
std::vector<ViewResource> TBUIFormattingRuleDialogViews()
{
    return {RuleDialogView(),   RuleDialogNodeView(),      RulePanelView(),          RecordPanelView(),
            FiltersPanelView(), PostProcessingPanelView(), UpdateOptionsPanelView(), MetadataPanelView()};
}

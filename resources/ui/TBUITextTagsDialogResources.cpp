// The text tags dialog (318) with its list, an options table drawn by the text tag rows'
// renderer with the plug-in's palette, and the text tag dialog (316) it opens for one tag.

#include "TBID.h"
#include "TBUIID.h"
#include "TBUILayoutWidgets.h"
#include "TBUIResources.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"
#include "ui/UIIDs.h"

std::vector<ClassDeclaration> TBUITextTagsDialogClasses()
{
    return {{kTBUITextTagsTableWidgetBoss,
             kTBUIOptionsTableMultiSelectWidgetBoss,
             {{IID_ITBUITABLERENDERER, kTBUITextTagRowRendererImpl},
              {IID_ITBUIINTERFACECOLORS, kTBUIInterfaceColorsImpl}}},
            {kTBUITextTagCollectionDialogBoss,
             kDialogBoss,
             {{IID_IDIALOGCONTROLLER, kTBUITextTagCollectionDialogControllerImpl},
              {IID_IOBSERVER, kTBUITextTagCollectionDialogObserverImpl},
              {IID_ITBUIUTILS, kTBUIUtilsImpl},
              {IID_ITBTEXTTAGCOLLECTION, kTBTextTagCollectionImpl}}},
            {kTBUITextTagDialogBoss,
             kDialogBoss,
             {{IID_IDIALOGCONTROLLER, kTBUITextTagDialogControllerImpl},
              {IID_IOBSERVER, kTBUITextTagDialogObserverImpl},
              {IID_ITBUIUTILS, kTBUIUtilsImpl},
              {IID_ITBTEXTTAGCOLLECTION, kTBTextTagCollectionImpl}}}};
}

namespace {

ViewWidget TextTagsPopUp(const WidgetID& id, double left, double top, std::vector<std::string> items)
{
    ViewWidget widget = LayoutWidget(kDropDownListWidgetBoss, id.Get(), left, top, left + 250, top + 20);
    widget.fItems = std::move(items);
    widget.fSelected = 0;
    return widget;
}

}  // namespace

std::vector<ViewResource> TBUITextTagsDialogViews()
{
    ViewWidget tags = LayoutWidget(kTBUITextTagCollectionDialogBoss, 0xa4300 + 318, 0, 0, 560, 330,
                                   "0x53500kTBTextTagsDialogTitleKey");
    const auto button = [](const WidgetID& id, double top, const char* text) {
        return LayoutWidget(kButtonWidgetBoss, id.Get(), 460, top, 550, top + 20, text);
    };
    tags.fChildren = {
        LayoutWidget(kTBUITextTagsTableWidgetBoss, kTBUITextTagsTableWidgetID.Get(), 10, 10, 440, 250),
        button(kTBUIAddButtonWidgetID, 10, "0x53500kTBTextTagsNewButtonKey"),
        button(kTBUIEditButtonWidgetID, 40, "0x53500kTBTextTagsEditButtonKey"),
        button(kTBUIDeleteTagButtonWidgetID, 70, "0x53500kTBTextTagsDeleteButtonKey"),
        button(kTBUILoadTagsButtonWidgetID, 120, "0x53500kTBTextTagsLoadButtonKey"),
        button(kTBUISaveTagsButtonWidgetID, 150, "0x53500kTBTextTagsSaveButtonKey"),
        LayoutUntranslatedWidget(kStaticTextWidgetBoss, kTBUITagFilePathWidgetID.Get(), 10, 260, 550, 280),
        LayoutOKCancel(false, 370, 298),
        LayoutOKCancel(true, 460, 298),
    };
    ViewWidget tag = LayoutWidget(kTBUITextTagDialogBoss, 0xa4300 + 316, 0, 0, 420, 250,
                                  "0x53500kTBTextTagDialogTitleKey");
    tag.fChildren = {
        LayoutWidget(kStaticTextWidgetBoss, 0, 10, 10, 140, 30, "0x53500kTBTextTagNameLabelKey"),
        LayoutWidget(kEditBoxWidgetBoss, kTBUITagNameWidgetID.Get(), 150, 10, 400, 30),
        LayoutWidget(kStaticTextWidgetBoss, 0, 10, 40, 140, 60, "0x53500kTBTextTagAffectsLabelKey"),
        TextTagsPopUp(kTBUITagAffectsWidgetID, 150, 40,
                      {"0x53500kTBTextTagCharacterAttributesKey", "0x53500kTBTextTagParagraphAttributesKey"}),
        LayoutWidget(kStaticTextWidgetBoss, 0, 10, 70, 140, 90, "0x53500kTBTextTagActionLabelKey"),
        TextTagsPopUp(kTBUITagActionWidgetID, 150, 70,
                      {"0x53500kTBTextTagApplyStyleSheetKey", "0x53500kTBTextTagApplyOverridesKey",
                       "0x53500kTBTextTagRemoveOverridesKey"}),
        LayoutWidget(kStaticTextWidgetBoss, 0, 10, 100, 140, 120, "0x53500kTBTextTagStyleSheetLabelKey"),
        LayoutWidget(kComboBoxWidgetBoss, kTBUITagStyleSheetWidgetID.Get(), 150, 100, 400, 120),
        LayoutUntranslatedWidget(kStaticTextWidgetBoss, kTBUITagStyleInfoWidgetID.Get(), 10, 130, 400, 190),
        LayoutOKCancel(false, 230, 218),
        LayoutOKCancel(true, 320, 218),
    };
    return {{kTBUITextTagsDialogRsrcID, "", tags}, {kTBUITextTagDialogRsrcID, "", tag}};
}

// The field type tab's two smaller dialogs: the advanced number format (408) and the tabular
// data field (430) with its two field tables.

#include "TBID.h"
#include "TBUIID.h"
#include "TBUILayoutWidgets.h"
#include "TBUIResources.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"
#include "ui/UIIDs.h"

// Declares the classes of two dialogs and builds the widget trees of their views.
// TBUIFieldTypeDialogsClasses says which implementations a class carries, and
// TBUIFieldTypeDialogsViews returns the trees under their resource numbers. The two halves meet
// through class numbers alone: the root of a tree names its dialog class in fClass, and both field
// tables name kTBUITabularDataTableWidgetBoss. A class exchanged in one half has to be exchanged
// in the other.
std::vector<ClassDeclaration> TBUIFieldTypeDialogsClasses()
{
    const InterfaceImplPair utils{IID_ITBUIUTILS, kTBUIUtilsImpl};
    return {
        // The built format comes back in the dialog's string data.
        {kTBUINewAdvancedFormatDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUINewAdvancedFormatDialogControllerImpl},
          {IID_ISTRINGDATA, kStringDataImpl},
          utils}},
        // The opener hands in the definition (pointer data) and its data source (UID data);
        // the chosen fields are the dialog's string list while it is open.
        {kTBUITabularDataDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUITabularDataDialogControllerImpl},
          {IID_IOBSERVER, kTBUITablularDataDialogObserverImpl},
          {IID_IPOINTERDATA, kPointerDataImpl},
          {IID_IUIDDATA, kUIDDataImpl},
          {IID_ISTRINGLISTDATA, kStringListDataImpl},
          utils}},
        {kTBUITabularDataTableWidgetBoss,
         kTBUIOptionsTableMultiSelectWidgetBoss,
         {{IID_IEVENTHANDLER, kTBUITabularDataTableEventHanderImpl},
          {IID_ITBUITABLERENDERER, kTBUIColumnHeaderRowRendererImpl}}},
    };
}

namespace {

// Takes the four edges of the frame, not a width and a height. The text is marked as not
// translatable, so it must be the wording itself and not a string key.
ViewWidget FieldTypeDlgWidget(ClassID cls, uint32 id, double left, double top, double right, double bottom,
                              const char* text = "")
{
    return ViewWidget{.fClass = cls,
                      .fID = WidgetID(id),
                      .fFrame = {left, top, right, bottom},
                      .fText = text,
                      .fTextTranslatable = false};
}

ViewWidget AdvancedFormatDialogView()
{
    ViewWidget dialog =
        FieldTypeDlgWidget(kTBUINewAdvancedFormatDialogBoss, 0x146c71, 0, 0, 360, 270, "New Advanced Format");
    // The order is tied to the widget numbers: label i stands beside edit box 0x146c72 + i, so
    // "Precision" (i = 2) names 0x146c74. Inserting a label shifts the numbers of the boxes after
    // it.
    const char* labels[] = {"Decimal separator", "Thousands separator", "Precision", "Prefix", "Suffix", "Remove"};
    for (uint32 i = 0; i < 6; ++i) {
        // Rows are 30 apart and 20 high: i = 5 gives 160 to 180, which stays clear of the check
        // box at 190.
        const double top = 10 + 30.0 * i;
        dialog.fChildren.push_back(FieldTypeDlgWidget(kStaticTextWidgetBoss, 0, 10, top, 150, top + 20, labels[i]));
        dialog.fChildren.push_back(FieldTypeDlgWidget(kEditBoxWidgetBoss, 0x146c72 + i, 160, top, 350, top + 20));
    }
    // The number follows that of the last edit box (0x146c72 + 5 = 0x146c77), so a seventh label
    // in the loop would collide with it.
    dialog.fChildren.push_back(
        FieldTypeDlgWidget(kCheckBoxWidgetBoss, 0x146c78, 160, 190, 350, 210, "Strip trailing zeros"));
    dialog.fChildren.push_back(LayoutOKCancel(false, 180, 236, 80, 24));
    dialog.fChildren.push_back(LayoutOKCancel(true, 270, 236, 80, 24));
    return dialog;
}

// The two entries every list of the dialog starts with; they name nothing.
ViewWidget TabularDataList(uint32 id, double left, double top)
{
    ViewWidget list = FieldTypeDlgWidget(kDropDownListWidgetBoss, id, left, top, left + 240, top + 20);
    // Entries appended later start at position 2, so a position has to be reduced by two to index
    // what was appended.
    list.fItems = {"None", "-"};
    list.fSelected = 0;
    return list;
}

ViewWidget TabularDataDialogView()
{
    ViewWidget dialog = FieldTypeDlgWidget(kTBUITabularDataDialogBoss, 0x146c9c, 0, 0, 640, 420, "Tabular Data Field");
    // The left table and its scroll bar fill 10 to 280, the buttons 290 to 340, the right table
    // and its bar 350 to 620. A bar starts where its table ends (264 and 604), so a table can't be
    // widened alone.
    dialog.fChildren = {
        FieldTypeDlgWidget(kStaticTextWidgetBoss, 0, 10, 10, 150, 30, "Data source"),
        TabularDataList(0x146c9d, 160, 10),
        FieldTypeDlgWidget(kStaticTextWidgetBoss, 0, 10, 40, 150, 60, "Match field"),
        TabularDataList(0x146c9e, 160, 40),
        FieldTypeDlgWidget(kStaticTextWidgetBoss, 0, 10, 70, 150, 90, "With field"),
        TabularDataList(0x146c9f, 160, 70),
        FieldTypeDlgWidget(kTBUITabularDataTableWidgetBoss, 0x146ca3, 10, 100, 264, 370),
        FieldTypeDlgWidget(kVScrollBarWidgetBoss, 0x146ca2, 264, 100, 280, 370),
        FieldTypeDlgWidget(kButtonWidgetBoss, 0x146ca4, 290, 150, 340, 170, ">"),
        FieldTypeDlgWidget(kButtonWidgetBoss, 0x146ca5, 290, 180, 340, 200, "<"),
        FieldTypeDlgWidget(kButtonWidgetBoss, 0xa4258, 290, 230, 340, 250, ">>"),
        FieldTypeDlgWidget(kButtonWidgetBoss, 0xa4259, 290, 260, 340, 280, "<<"),
        FieldTypeDlgWidget(kTBUITabularDataTableWidgetBoss, 0x146ca0, 350, 100, 604, 370),
        FieldTypeDlgWidget(kVScrollBarWidgetBoss, 0x146ca1, 604, 100, 620, 370),
        LayoutOKCancel(false, 440, 386, 80, 24),
        LayoutOKCancel(true, 530, 386, 80, 24),
    };
    return dialog;
}

}  // namespace

std::vector<ViewResource> TBUIFieldTypeDialogsViews()
{
    return {{kTBUINewAdvancedFormatDialogRsrcID, "", AdvancedFormatDialogView()},
            {kTBUITabularDataDialogRsrcID, "", TabularDataDialogView()}};
}

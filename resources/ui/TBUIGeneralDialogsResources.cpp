// The general dialogs the dialog service opens by resource: advanced filter options (258),
// the name dialog (294), page numbers (320), the save and delete preset dialogs (336, 338),
// page positions (354), the missing records question (364) and the delimiters (425).

#include "TBID.h"
#include "TBUIID.h"
#include "TBUILayoutWidgets.h"
#include "TBUIResources.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"
#include "ui/UIIDs.h"

// Declares the classes of eight dialogs and builds a view for each, mostly from three helpers:
// GeneralDialogList makes a drop-down list, GeneralDialogRow puts a label in front of a widget,
// and GeneralDialogButtons adds the closing pair of buttons. TBUIGeneralDialogsClasses gives a
// dialog its controller and the data it holds while open; TBUIGeneralDialogsViews returns the
// layouts under their resource numbers. The root of a view names its dialog class, and that is the
// link between the two lists. Frames are fixed numbers, so a new row or check box means working
// out the places below it again.
std::vector<ClassDeclaration> TBUIGeneralDialogsClasses()
{
    const InterfaceImplPair utils{IID_ITBUIUTILS, kTBUIUtilsImpl};
    // The UID data implementation is filed under an interface number of its own, so it does not
    // take the place of IID_IUIDDATA on the same object.
    const InterfaceImplPair target{IID_ITBUITARGETUIDDATA, kUIDDataImpl};
    // Goes together with target: the page number and page position dialogs carry both and differ
    // in their controllers.
    const InterfaceImplPair bookContents{IID_ITBUIBOOKCONTENTSDATA, kTBIntListDataImpl};
    return {
        // The working copy of the view's filters; the view in the UID data.
        {kTBUIAdvancedOptionsDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUIAdvancedOptionsDialogControllerImpl},
          {IID_IOBSERVER, kTBUIAdvancedOptsDlgObserverImpl},
          {IID_ITBDSVADVANCEDFILTEROPTIONS, kTBDSVAdvancedFilterOptionsImpl},
          utils}},
        {kTBUIGenericNameDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUIGenericNameDlgControllerImpl},
          {IID_ITBUIDIALOGTITLEDATA, kTBUIDialogTitleDataImpl},
          utils}},
        {kTBUIPageNumberDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUIPageNumberDialogControllerImpl}, target, bookContents, utils}},
        {kTBUIPagePositionDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUIPagePositionDialogControllerImpl}, target, bookContents, utils}},
        {kTBUIPresetDialogBoss, kDialogBoss, {{IID_IDIALOGCONTROLLER, kTBUIPresetDialogControllerImpl}, utils}},
        {kTBUIDeletePresetDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUIDeletePresetDialogControllerImpl}, utils}},
        // Its observer closes the dialog on any of its three buttons, OK included.
        {kTBUIAdoptFieldsDialogBoss,
         kDialogBoss,
         {{IID_IDIALOGCONTROLLER, kTBUIAdoptFieldsDialogControllerImpl},
          {IID_IOBSERVER, kTBUIAdoptFieldsDialogObserverImpl}}},
        {kTBUIDelimitersDialogBoss, kDialogBoss, {{IID_IDIALOGCONTROLLER, kTBUIDelimitersDialogControllerImpl}, utils}},
    };
}

namespace {

ViewWidget GeneralDialogList(uint32 id, double left, double top, std::vector<std::string> items, double width = 220)
{
    ViewWidget list = LayoutWidget(kDropDownListWidgetBoss, id, left, top, left + width, top + 20);
    // The parameter is this function's own copy, so moving out of it leaves the shared entry
    // constants below whole for the next dialog that uses them.
    list.fItems = std::move(items);
    return list;
}

// A label and what it names, one row of a dialog.
void GeneralDialogRow(ViewWidget& dialog, double top, const char* label, ViewWidget widget)
{
    // Here top places the label alone. The widget arrives with its own frame, so a caller has to
    // give the same top twice, as in the row at 40 whose list is also made at 40.
    dialog.fChildren.push_back(LayoutWidget(kStaticTextWidgetBoss, 0, 10, top, 160, top + 20, label));
    dialog.fChildren.push_back(std::move(widget));
}

void GeneralDialogButtons(ViewWidget& dialog, double width, double top)
{
    // The buttons are placed from the right edge: a width of 420 puts them at 240 and 330. The
    // callers pass a top 34 less than the height of the dialog, for example 330 - 34 = 296.
    dialog.fChildren.push_back(LayoutOKCancel(false, width - 180, top));
    dialog.fChildren.push_back(LayoutOKCancel(true, width - 90, top));
}

ViewWidget AdvancedFilterOptionsView()
{
    ViewWidget dialog =
        LayoutWidget(kTBUIAdvancedOptionsDialogBoss, 0x8cc40, 0, 0, 420, 330, "Advanced Filter Options");
    // The numbers are paired with the wording by hand because they don't follow the order on
    // screen: the second box is 0x8cc45 and the third 0x8cc43. A line can be moved within the
    // table without changing the number of its box.
    const struct {
        uint32 fID;
        const char* fText;
    } boxes[] = {
        {0x8cc42, "Unchanged records"},      {0x8cc45, "Updated records"},    {0x8cc43, "New records"},
        {0x8cc44, "Deleted records"},        {0x8cc4e, "Library assets"},     {0x8cc4f, "Not library assets"},
        {0x8cc50, "Placed records"},         {0x8cc51, "Records not placed"}, {0x8cc54, "Placed content differs"},
        {0x8cc55, "Placed content matches"},
    };
    // Ten boxes 26 apart put the last at 10 + 9 * 26 = 244, ending at 264. An eleventh would end
    // at 290 and still clear the buttons at 296; a twelfth would land on them.
    double top = 10;
    for (const auto& box : boxes) {
        dialog.fChildren.push_back(LayoutWidget(kCheckBoxWidgetBoss, box.fID, 10, top, 400, top + 20, box.fText));
        top += 26;
    }
    GeneralDialogButtons(dialog, 420, 296);
    return dialog;
}

ViewWidget GenericNameView()
{
    ViewWidget dialog = LayoutWidget(kTBUIGenericNameDialogBoss, 0x8cc96, 0, 0, 360, 90, "Name");
    dialog.fChildren.push_back(LayoutWidget(kEditBoxWidgetBoss, 0x8cc97, 10, 14, 350, 34));
    // Fills the same frame as the edit box, since 10 + 340 = 350. The name is either typed or
    // chosen, so one of the two has to be hidden. The list starts without entries.
    dialog.fChildren.push_back(GeneralDialogList(0xa42cf, 10, 14, {}, 340));
    GeneralDialogButtons(dialog, 360, 56);
    return dialog;
}

// These four lists are built with the program's other static objects, so the view functions must
// not be called from a static initializer in another file, which might run before they exist.
// Entries appended to a list made from this one start at position 2.
const std::vector<std::string> kGeneralDialogFieldEntries = {"Choose a field", "-"};
const std::vector<std::string> kGeneralDialogCountedEntries = {"Any field", "-"};
const std::vector<std::string> kGeneralDialogContentEntries = {"Any content", "Text", "Pictures"};
const std::vector<std::string> kGeneralDialogRecordEntries = {"All records", "Selected records"};

ViewWidget PageNumberView()
{
    ViewWidget dialog = LayoutWidget(kTBUIPageNumberDialogBoss, 0x8ccdf, 0, 0, 420, 270, "Page Numbers");
    GeneralDialogRow(dialog, 10, "Page number field", GeneralDialogList(0x8cce0, 170, 10, kGeneralDialogFieldEntries));
    GeneralDialogRow(dialog, 40, "Records", GeneralDialogList(0x8cce1, 170, 40, kGeneralDialogRecordEntries));
    // Written out here because no other dialog uses these entries; the lists shared with the page
    // position dialog come from the constants above.
    GeneralDialogRow(dialog, 70, "Pages to list",
                     GeneralDialogList(0x8cce2, 170, 70, {"First page only", "Last page only", "All pages"}));
    GeneralDialogRow(dialog, 100, "Count placements of",
                     GeneralDialogList(0xe543e, 170, 100, kGeneralDialogCountedEntries));
    GeneralDialogRow(dialog, 130, "Content", GeneralDialogList(0xe543f, 170, 130, kGeneralDialogContentEntries));
    // A check box brings its own caption, so it is added without GeneralDialogRow and lined up
    // with the lists at 170.
    dialog.fChildren.push_back(
        LayoutWidget(kCheckBoxWidgetBoss, 0xe545e, 170, 160, 410, 180, "Collate the pages of a group"));
    dialog.fChildren.push_back(LayoutWidget(kCheckBoxWidgetBoss, 0xe5492, 170, 186, 410, 206, "Keep existing values"));
    GeneralDialogButtons(dialog, 420, 236);
    return dialog;
}

ViewWidget PagePositionView()
{
    ViewWidget dialog = LayoutWidget(kTBUIPagePositionDialogBoss, 0x146c30, 0, 0, 420, 300, "Page Positions");
    GeneralDialogRow(dialog, 10, "Horizontal position",
                     GeneralDialogList(0xe545f, 170, 10, kGeneralDialogFieldEntries));
    GeneralDialogRow(dialog, 40, "Vertical position", GeneralDialogList(0xe5460, 170, 40, kGeneralDialogFieldEntries));
    GeneralDialogRow(dialog, 70, "Width", GeneralDialogList(0x146c31, 170, 70, kGeneralDialogFieldEntries));
    GeneralDialogRow(dialog, 100, "Height", GeneralDialogList(0x146c32, 170, 100, kGeneralDialogFieldEntries));
    // This list and the two below it use the same numbers as in the page number dialog: 0x8cce1,
    // 0xe543e and 0xe543f. Code can therefore read them alike in both dialogs, and a change of
    // number has to be made in both views.
    GeneralDialogRow(dialog, 130, "Records", GeneralDialogList(0x8cce1, 170, 130, kGeneralDialogRecordEntries));
    GeneralDialogRow(dialog, 160, "Count placements of",
                     GeneralDialogList(0xe543e, 170, 160, kGeneralDialogCountedEntries));
    GeneralDialogRow(dialog, 190, "Content", GeneralDialogList(0xe543f, 170, 190, kGeneralDialogContentEntries));
    // The eighth row ends at 240. A ninth, 30 further down, would take 250 to 270 and run into the
    // buttons at 266, so the dialog would have to grow first.
    GeneralDialogRow(dialog, 220, "Measure from", GeneralDialogList(0x146cca, 170, 220, {"The page", "The origin"}));
    GeneralDialogButtons(dialog, 420, 266);
    return dialog;
}

ViewWidget PresetView()
{
    ViewWidget dialog = LayoutWidget(kTBUIPresetDialogBoss, 0xe540c, 0, 0, 400, 360, "New Preset");
    // Has a number of its own, unlike the labels that GeneralDialogRow makes with 0, so code can
    // find this one.
    dialog.fChildren.push_back(LayoutWidget(kStaticTextWidgetBoss, 0x146c63, 10, 10, 100, 30, "Name"));
    dialog.fChildren.push_back(LayoutWidget(kEditBoxWidgetBoss, 0xe540d, 110, 10, 390, 30));
    // As with the filter options, position says nothing about the number: the first three run down
    // from 0xe5410 to 0xe540e, and the later ones come from other ranges.
    const struct {
        uint32 fID;
        const char* fText;
    } boxes[] = {
        {0xe5410, "Field views"},
        {0xe540f, "Sort"},
        {0xe540e, "Grouping"},
        {0xe5411, "Current filter"},
        {0xe5412, "Advanced filter options"},
        {0xe5413, "Saved filters"},
        {0xe54cf, "Field definitions"},
        {0x146c3b, "Text tags"},
        {0x146c6f, "Panel options"},
        {0x146ca9, "Pagination"},
    };
    // Starts below the name box, which ends at 30. The tenth box comes to 44 + 9 * 26 = 278 and
    // ends at 298, above the buttons at 326.
    double top = 44;
    for (const auto& box : boxes) {
        dialog.fChildren.push_back(LayoutWidget(kCheckBoxWidgetBoss, box.fID, 110, top, 390, top + 20, box.fText));
        top += 26;
    }
    GeneralDialogButtons(dialog, 400, 326);
    return dialog;
}

ViewWidget DeletePresetView()
{
    ViewWidget dialog = LayoutWidget(kTBUIDeletePresetDialogBoss, 0xe5414, 0, 0, 360, 90, "Delete Preset");
    // Presets appended to the list start at position 2; the first two entries name none.
    dialog.fChildren.push_back(GeneralDialogList(0xe5415, 10, 14, {"Choose a preset", "-"}, 340));
    GeneralDialogButtons(dialog, 360, 56);
    return dialog;
}

ViewWidget AdoptFieldsView()
{
    ViewWidget dialog = LayoutWidget(kTBUIAdoptFieldsDialogBoss, 0xe54ad, 0, 0, 460, 120, "Missing Records");
    // The text is a string key, not the wording. Its frame is 50 high instead of the 20 of a
    // label, which gives a longer question room for more than one line.
    dialog.fChildren.push_back(
        LayoutWidget(kStaticTextWidgetBoss, 0xe54b0, 10, 10, 450, 60, "0x53500kTBAskCreateMissingRecordsKey"));
    dialog.fChildren.push_back(LayoutWidget(kButtonWidgetBoss, 0xe54af, 10, 86, 170, 106, "Create as deleted"));
    dialog.fChildren.push_back(LayoutWidget(kButtonWidgetBoss, 0xe54ae, 180, 86, 340, 106, "Create as new"));
    // The refusal carries the number of the OK button, so OK in this dialog stands for creating
    // nothing. Code that takes OK as consent elsewhere can't be reused here. The view has no
    // cancel button, and GeneralDialogButtons is left out for that reason.
    dialog.fChildren.push_back(
        LayoutWidget(kButtonWidgetBoss, kOKButtonWidgetID.Get(), 350, 86, 450, 106, "Create none"));
    return dialog;
}

ViewWidget DelimitersView()
{
    ViewWidget dialog = LayoutWidget(kTBUIDelimitersDialogBoss, 0x146c94, 0, 0, 360, 120, "Delimiters");
    // The boxes start with a semicolon between rows and a comma between columns: read that way,
    // 1,2;3,4 is two rows of two columns.
    GeneralDialogRow(dialog, 10, "Rows", LayoutWidget(kEditBoxWidgetBoss, 0x146c95, 170, 10, 350, 30, ";"));
    GeneralDialogRow(dialog, 40, "Columns", LayoutWidget(kEditBoxWidgetBoss, 0x146c96, 170, 40, 350, 60, ","));
    GeneralDialogButtons(dialog, 360, 86);
    return dialog;
}

}  // namespace

std::vector<ViewResource> TBUIGeneralDialogsViews()
{
    // An entry carries its own resource number, so the order is free; what has to match is the
    // number and the function beside it. The resource number is not the widget number of the root,
    // which the view functions set themselves.
    return {{kTBUIAdvancedFilterOptionsDialogRsrcID, "", AdvancedFilterOptionsView()},
            {kTBUIGenericNameDialogRsrcID, "", GenericNameView()},
            {kTBUIPageNumberDialogRsrcID, "", PageNumberView()},
            {kTBUIPresetDialogRsrcID, "", PresetView()},
            {kTBUIDeletePresetDialogRsrcID, "", DeletePresetView()},
            {kTBUIPagePositionDialogRsrcID, "", PagePositionView()},
            {kTBUIAdoptFieldsDialogRsrcID, "", AdoptFieldsView()},
            {kTBUIDelimitersDialogRsrcID, "", DelimitersView()}};
}

// The dialogs over a data source, its panels and the workspace: the selected data source's
// information (362), a panel's data source settings (368), the selection view (344), the
// workspace overview (352), the new data source panel dialog (260) and a panel's options
// (366); their bosses and layouts.

#include "TBID.h"
#include "TBUIID.h"
#include "TBUILayoutWidgets.h"
#include "TBUIResources.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"
#include "ui/UIIDs.h"

#include <utility>

// Describes six dialogs in two halves: classes that name the implementations behind each dialog,
// and views that place its widgets. The halves meet in the class ID, because the root widget of a
// layout carries the boss declared for it here. Small functions build the layouts from shared
// helpers: a frame makes the root, label and value lines go in from the top down, then lists,
// boxes and buttons. No state is kept between calls, and all positions are fixed by hand within
// the width and height given to the frame.
std::vector<ClassDeclaration> TBUIDataSourceDialogClasses()
{
    // The six dialogs share this pair, so it is built once and the lambda takes it by reference.
    // That holds as long as the lambda is called within this function; stored or returned, it
    // would refer to a local that is gone.
    const InterfaceImplPair utils{IID_ITBUIUTILS, kTBUIUtilsImpl};
    const auto dialog = [&utils](ClassID cls, ImplementationID controller) {
        return ClassDeclaration{cls, kDialogBoss, {{IID_IDIALOGCONTROLLER, controller}, utils}};
    };
    // The order matters, because the observers below are added by position: counting from zero, 1
    // is the settings dialog and 3 the workspace overview. A dialog inserted before them would
    // shift the observers onto a neighbour; one added at the end leaves them alone.
    std::vector<ClassDeclaration> classes{
        dialog(kTBUIDataSourceInformationDialogBoss, kTBUIDataSourceInformationDialogControllerImpl),
        dialog(kTBUIDataSourceSettingsDialogBoss, kTBUIDataSourceSettingsDialogControllerImpl),
        dialog(kTBUISelectionViewDialogBoss, kTBUISelectionViewDialogControllerImpl),
        dialog(kTBUIWorkspaceOverviewDialogBoss, kTBUIWorkspaceOverviewDialogControllerImpl),
        dialog(kTBUINewDataSourcePanelDialogBoss, kTBUINewDataSourcePanelDialogControllerImpl),
        dialog(kTBUIPanelOptionsDialogBoss, kTBUIPanelOptionsDialogControllerImpl),
    };
    // The overview's button opens the chosen data source's information.
    classes[3].fInterfaces.push_back({IID_IOBSERVER, kTBUIWorkspaceOverviewDialogObserverImpl});
    // Never downloading disables always downloading the latest, as the images submenu does.
    classes[1].fInterfaces.push_back({IID_IOBSERVER, kTBUIDataSourceSettingsDialogObserverImpl});
    return classes;
}

namespace {

// The root sits at the origin, so width and height are also its right and bottom edges. Its ID is
// the base plus the resource's number: renumbering a resource moves the root's ID too, and dialogs
// with the same base stay apart as long as their numbers differ.
ViewWidget DataSourceDialogFrame(ClassID cls, const RsrcID& resource, uint32 widgetBase, double width, double height,
                                 const char* title)
{
    return LayoutUntranslatedWidget(cls, widgetBase + resource.Get(), 0, 0, width, height, title);
}

// A label and the value beside it, on the line from `top`.
std::vector<ViewWidget> DataSourceDialogLine(const char* label, const WidgetID& value, double top, double right = 470)
{
    // The label has ID 0, like the other fixed labels, so it cannot be told apart by ID; the value
    // gets a real one and no text, to be filled in later. The default right edge of 470 leaves a
    // margin of 10 in a dialog 480 wide, and the other dialogs pass their own width less 10, such
    // as 430 for 440.
    return {LayoutUntranslatedWidget(kStaticTextWidgetBoss, 0, 10, top, 130, top + 20, label),
            LayoutUntranslatedWidget(kStaticTextWidgetBoss, value.Get(), 140, top, right, top + 20)};
}

// Adds behind the children already there, so successive calls keep their order. Taking the vector
// by value lets its widgets be moved out without touching a list the caller still holds.
void DataSourceDialogAppend(ViewWidget& dialog, std::vector<ViewWidget> widgets)
{
    for (ViewWidget& widget : widgets) dialog.fChildren.push_back(std::move(widget));
}

ViewWidget DataSourceInformationDialog()
{
    ViewWidget dialog =
        DataSourceDialogFrame(kTBUIDataSourceInformationDialogBoss, kTBUISelectedProjectInfoDialogRsrcID, 0xa4300, 480,
                              300, "Data Source Information");
    const std::pair<const char*, WidgetID> lines[] = {
        {"Data source:", kTBUIDataSourceInfoNameWidgetID},          {"Kind:", kTBUIDataSourceInfoKindWidgetID},
        {"Specifier:", kTBUIDataSourceInfoSpecifierWidgetID},       {"Key fields:", kTBUIDataSourceInfoKeysWidgetID},
        {"Records:", kTBUIDataSourceInfoRecordsWidgetID},           {"Panels:", kTBUIDataSourceInfoPanelsWidgetID},
        {"Synchronised:", kTBUIDataSourceInfoSynchronisedWidgetID},
    };
    // Lines are 20 high with a gap of 5, so after the seven of them top is 10 + 7 * 25 = 185.
    double top = 10;
    for (const auto& [label, value] : lines) {
        DataSourceDialogAppend(dialog, DataSourceDialogLine(label, value, top));
        top += 25;
    }
    // The list starts where the lines stop but always ends at 260, so each further line takes 25
    // from it: it is 75 high now, 50 with eight lines, and has no height left with ten.
    DataSourceDialogAppend(
        dialog, {
                    LayoutUntranslatedWidget(kStaticTextWidgetBoss, 0, 10, top, 130, top + 20, "Fields:"),
                    LayoutWidget(kListBoxWidgetBoss, kTBUIDataSourceInfoFieldsWidgetID.Get(), 140, top, 470, 260),
                    LayoutOKCancel(true, 390, 270),
                });
    return dialog;
}

// The two image boxes are independent widgets as far as the layout goes; the link between them is
// the work of the observer declared with the dialog's class.
ViewWidget DataSourceSettingsDialog()
{
    ViewWidget dialog = DataSourceDialogFrame(kTBUIDataSourceSettingsDialogBoss, kTBUIPanelProjectDialogRsrcID, 0xa4300,
                                              440, 200, "Data Source Settings");
    DataSourceDialogAppend(dialog, DataSourceDialogLine("Data source:", kTBUIDataSourceSettingsNameWidgetID, 10, 430));
    // These pairs hold the ID first, the other way round from the information dialog's lines, and
    // the loop's binding follows that order.
    const std::pair<WidgetID, const char*> boxes[] = {
        {kTBUIDataSourceSettingsRulesWidgetID, "Apply formatting rules when updating the document"},
        {kTBUIDataSourceSettingsLatestImagesWidgetID, "Always download the latest images"},
        {kTBUIDataSourceSettingsPreventDownloadWidgetID, "Never download images"},
        {kTBUIDataSourceSettingsDeleteGoneWidgetID, "Delete records the source no longer has when synchronising"},
        {kTBUIDataSourceSettingsTableStructureWidgetID, "Update the tables of tabular fields to their data"},
    };
    // The boxes start at 40, 62, 84, 106 and 128, the last ending at 148. A sixth would fill 150
    // to 170, right up to the buttons, and a seventh would run into them.
    double top = 40;
    for (const auto& [id, label] : boxes) {
        dialog.fChildren.push_back(
            LayoutUntranslatedWidget(kCheckBoxWidgetBoss, id.Get(), 10, top, 430, top + 20, label));
        top += 22;
    }
    DataSourceDialogAppend(dialog, {LayoutOKCancel(false, 260, 170), LayoutOKCancel(true, 350, 170)});
    return dialog;
}

ViewWidget SelectionViewDialog()
{
    ViewWidget dialog = DataSourceDialogFrame(kTBUISelectionViewDialogBoss, kTBUISelectionViewDialogRsrcID, 0xa4300,
                                              440, 260, "Selection View");
    DataSourceDialogAppend(dialog, DataSourceDialogLine("Panel:", kTBUISelectionViewNameWidgetID, 10, 430));
    DataSourceDialogAppend(dialog, DataSourceDialogLine("Selected:", kTBUISelectionViewCountWidgetID, 35, 430));
    // The lines above fill 10 to 30 and 35 to 55, so the list takes the next step of 25 at 60.
    DataSourceDialogAppend(
        dialog, {
                    LayoutWidget(kListBoxWidgetBoss, kTBUISelectionViewRecordsWidgetID.Get(), 10, 60, 430, 220),
                    LayoutOKCancel(true, 350, 230),
                });
    return dialog;
}

ViewWidget WorkspaceOverviewDialog()
{
    ViewWidget dialog = DataSourceDialogFrame(kTBUIWorkspaceOverviewDialogBoss, kTBUIWorkspaceOverviewDialogRsrcID,
                                              0xa4300, 520, 260, "Workspace Overview");
    DataSourceDialogAppend(dialog, DataSourceDialogLine("Workspace:", kTBUIWorkspaceOverviewFolderWidgetID, 10, 510));
    // The button carries nothing but its ID and title; what a click does is up to the observer
    // added to this dialog's class by index.
    DataSourceDialogAppend(
        dialog, {
                    LayoutWidget(kListBoxWidgetBoss, kTBUIWorkspaceOverviewSourcesWidgetID.Get(), 10, 40, 510, 220),
                    LayoutUntranslatedWidget(kButtonWidgetBoss, kTBUIWorkspaceOverviewInformationWidgetID.Get(), 10,
                                             230, 120, 250, "Information..."),
                    LayoutOKCancel(true, 430, 230),
                });
    return dialog;
}

ViewWidget NewDataSourcePanelDialog()
{
    ViewWidget dialog = DataSourceDialogFrame(kTBUINewDataSourcePanelDialogBoss, kTBUINewDataSourcePanelDialogRsrcID,
                                              0xa4400, 380, 110, "New Data Source Panel");
    // The line helper does not fit here, since it makes the value a static text and both values
    // are entered by the user. The labels end at 100 and the inputs start at 110, where the helper
    // uses 130 and 140.
    DataSourceDialogAppend(
        dialog,
        {
            LayoutUntranslatedWidget(kStaticTextWidgetBoss, 0, 10, 10, 100, 30, "Data source:"),
            LayoutWidget(kDropDownListWidgetBoss, kTBUINewDataSourcePanelSourceWidgetID.Get(), 110, 10, 370, 30),
            LayoutUntranslatedWidget(kStaticTextWidgetBoss, 0, 10, 40, 100, 60, "Panel name:"),
            LayoutWidget(kEditBoxWidgetBoss, kTBUINewDataSourcePanelNameWidgetID.Get(), 110, 40, 370, 60),
            LayoutOKCancel(false, 200, 80),
            LayoutOKCancel(true, 290, 80),
        });
    return dialog;
}

ViewWidget PanelOptionsDialog()
{
    ViewWidget dialog = DataSourceDialogFrame(kTBUIPanelOptionsDialogBoss, kTBUIPanelMenuDialogRsrcID, 0xa4300, 380,
                                              130, "Panel Options");
    DataSourceDialogAppend(dialog, DataSourceDialogLine("Panel:", kTBUIPanelOptionsNameWidgetID, 10, 370));
    DataSourceDialogAppend(dialog, DataSourceDialogLine("Shows:", kTBUIPanelOptionsShownWidgetID, 35, 370));
    // The two lines above only show text; the lock is the one setting the user can change here.
    DataSourceDialogAppend(
        dialog, {
                    LayoutUntranslatedWidget(kCheckBoxWidgetBoss, kTBUIPanelOptionsLockWidgetID.Get(), 10, 65, 370, 85,
                                             "Lock the panel"),
                    LayoutOKCancel(false, 200, 100),
                    LayoutOKCancel(true, 290, 100),
                });
    return dialog;
}

}  // namespace

// Each resource ID is used twice, here as the view's key and in the layout function for the root's
// ID. Both uses have to name the same resource, or the root's ID is derived from another dialog's
// number.
std::vector<ViewResource> TBUIDataSourceDialogViews()
{
    return {
        {kTBUISelectedProjectInfoDialogRsrcID, "", DataSourceInformationDialog()},
        {kTBUIPanelProjectDialogRsrcID, "", DataSourceSettingsDialog()},
        {kTBUISelectionViewDialogRsrcID, "", SelectionViewDialog()},
        {kTBUIWorkspaceOverviewDialogRsrcID, "", WorkspaceOverviewDialog()},
        {kTBUINewDataSourcePanelDialogRsrcID, "", NewDataSourcePanelDialog()},
        {kTBUIPanelMenuDialogRsrcID, "", PanelOptionsDialog()},
    };
}

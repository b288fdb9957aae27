// The dialogs the dialog service opens (the default data provider preferences and the
// preference value editor) and the system's page of the host's Preferences dialog.

#include "TBUIID.h"
#include "ITBEPanoramaData.h"
#include "ITBGenericDlgData.h"
#include "TBUIResources.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"
#include "ui/UIIDs.h"

// Declares the classes and lays out the widgets of a value editor, the data provider defaults, a
// nearly empty dialog for scripts and a page of the host's Preferences dialog. TBUIDialogClasses
// and TBUIDialogViews collect the results: both call the functions for the page and the provider
// defaults and add the rest themselves, so those four functions are declared ahead of their
// definitions. The root widget of a layout names one of the bosses declared here, so a class and
// its view have to be changed together. The functions only build values and share no state.
std::vector<ClassDeclaration> TBUIPreferencePageClasses();
ViewResource TBUIPreferencePageView();
std::vector<ClassDeclaration> TBUIDefaultDataProviderPrefsClasses();
ViewResource TBUIDefaultDataProviderPrefsView();

// The page's vector becomes the result and the others are appended to it. Entries are not looked
// up by index here, so a class can be added at any position.
std::vector<ClassDeclaration> TBUIDialogClasses()
{
    std::vector<ClassDeclaration> classes = TBUIPreferencePageClasses();
    // The loop binds the returned vector directly, which keeps it alive until the loop ends, so
    // its elements can be moved out instead of copied.
    for (ClassDeclaration& prefs : TBUIDefaultDataProviderPrefsClasses()) classes.push_back(std::move(prefs));
    // The dialog a script builds: its widgets are made when it is shown.
    classes.push_back({kTBUIScriptDialogBoss,
                       kDialogBoss,
                       {{IID_IDIALOGCONTROLLER, kTBUIEmptyDialogControllerImpl},
                        {IID_IOBSERVER, kTBUIEmptyDialogObserverImpl},
                        {IID_ITBGENERICDLGDATA, kTBGenericDlgDataImpl},
                        {IID_ITBUIUTILS, kTBUIUtilsImpl},
                        {IID_ITBEPANORAMADATA, kTBEPanoramaDataImpl}}});
    // A control with a view, an event handler and an observer of its own. None of the layouts
    // below places it, and the panorama data is declared on the script dialog's boss above, not on
    // this widget.
    classes.push_back({kTBUIPanoramaWidgetBoss,
                       kDVControlWidgetBoss,
                       {{IID_ICONTROLVIEW, kTBUIPanoramaControlViewImpl},
                        {IID_IEVENTHANDLER, kTBUIPanoramaEventHandlerImpl},
                        {IID_IOBSERVER, kTBUIPanoramaObserverImpl}}});
    // The integer, the string and the string list belong to the dialog's boss and not to a widget,
    // so they can be set and read apart from what the controls show.
    classes.push_back({kTBUIPreferenceValueEditorBoss,
             kDialogBoss,
             {{IID_IDIALOGCONTROLLER, kTBUIEditPrefsDialogControllerImpl},
              {IID_ITBUIUTILS, kTBUIUtilsImpl},
              {IID_IINTDATA, kIntDataImpl},
              {IID_ISTRINGDATA, kStringDataImpl},
              {IID_ISTRINGLISTDATA, kStringListDataImpl}}});
    return classes;
}

std::vector<ViewResource> TBUIDialogViews()
{
    ViewWidget editor{.fClass = kTBUIPreferenceValueEditorBoss,
                      .fID = WidgetID(0xa4201),
                      .fFrame = {0, 0, 360, 110},
                      .fText = "Edit Value"};
    // For values that are typed or picked. The edit box and the drop-down list share one frame,
    // and the layout hides neither, so the code that runs the dialog has to show the one it needs.
    // Child frames count from the panel's corner: the edit box's 24 is 34 in the dialog.
    ViewWidget value{.fClass = kGenericPanelWidgetBoss, .fID = WidgetID(0xa420d), .fFrame = {10, 10, 350, 60}};
    value.fChildren = {
        {.fClass = kStaticTextWidgetBoss, .fID = WidgetID(0xa420a), .fFrame = {0, 0, 340, 20}},
        {.fClass = kEditBoxWidgetBoss, .fID = WidgetID(0xa4208), .fFrame = {0, 24, 340, 44}},
        {.fClass = kDropDownListWidgetBoss, .fID = WidgetID(0xa420c), .fFrame = {0, 24, 340, 44}},
    };
    // This panel covers the same frame as the one above, so code can switch between a check box
    // and the other controls by showing one panel and hiding the other.
    ViewWidget check{.fClass = kGenericPanelWidgetBoss, .fID = WidgetID(0xa420e), .fFrame = {10, 10, 350, 60}};
    check.fChildren = {{.fClass = kCheckBoxWidgetBoss, .fID = WidgetID(0xa420b), .fFrame = {0, 12, 340, 32}}};
    // The panels are copied into the list, so they must be complete by now; a later change to
    // value or check would not reach the editor.
    editor.fChildren = {
        value,
        check,
        {.fClass = kButtonWidgetBoss, .fID = kOKButtonWidgetID, .fFrame = {270, 76, 350, 100}, .fText = "OK"},
        {.fClass = kCancelButtonWidgetBoss, .fID = kCancelButtonWidgetID, .fFrame = {180, 76, 260, 100},
         .fText = "Cancel"},
    };
    // A frame of 600 by 600 with the buttons in its lower right corner: OK ends at 584 and 588,
    // and the area above 568 stays free.
    ViewWidget script{.fClass = kTBUIScriptDialogBoss,
                      .fID = WidgetID(0xa4230),
                      .fFrame = {0, 0, 600, 600},
                      .fText = "",
                      .fTextTranslatable = false};
    // Only the two buttons: the widgets a script adds take IDs from 0xE544B on.
    script.fChildren = {
        {.fClass = kButtonWidgetBoss, .fID = kOKButtonWidgetID, .fFrame = {504, 568, 584, 588}, .fText = "OK"},
        {.fClass = kCancelButtonWidgetBoss, .fID = kCancelButtonWidgetID, .fFrame = {414, 568, 494, 588},
         .fText = "Cancel"},
    };
    // The page and the provider defaults bring their resource IDs with them; the other two views
    // are paired with theirs here.
    return {{kTBUIPreferenceValueEditorRsrcID, "", editor},
            TBUIPreferencePageView(),
            TBUIDefaultDataProviderPrefsView(),
            {kTBUIScriptDialogRsrcID, "", script}};
}

// The table and the hint have bosses of their own so that behaviour can be replaced for that one
// widget. The table keeps what its base brings and supplies its own row renderer, event handler
// and tooltip; the hint differs from a static text only in its event handler.
std::vector<ClassDeclaration> TBUIDefaultDataProviderPrefsClasses()
{
    return {{kTBUIDefaultDataProviderPrefsBoss,
             kDialogBoss,
             {{IID_IDIALOGCONTROLLER, kTBUIPrefsDefaultDataProviderDialogControllerImpl},
              {IID_IOBSERVER, kTBUIPrefsDefaultDataProviderDialogObserverImpl},
              {IID_ITBUIUTILS, kTBUIUtilsImpl}}},
            {kTBUIDefaultDataProviderPrefsTableBoss,
             kTBUIDialogTableWidgetBoss,
             {{IID_ITBUITABLERENDERER, kTBUIPrefsDefaultDataProviderRecordRowRenderImpl},
              {IID_IEVENTHANDLER, kTBUIPrefsDefaultDataProviderTableEventHandlerImpl},
              {IID_ITIP, kTBUIPrefsDefultDataProviderPanelToolTipImpl}}},
            // The hint below the table is not to react to the mouse.
            {kTBUIDefaultDataProviderPrefsHintBoss,
             kStaticTextWidgetBoss,
             {{IID_IEVENTHANDLER, kTBUIPrefDefaultDataProviderEventHandlerImpl}}}};
}

ViewResource TBUIDefaultDataProviderPrefsView()
{
    // The buttons beside the table share one column, from 470 to 570 and 20 high, so a caller
    // gives only the ID, the top and the title.
    auto button = [](uint32 id, double top, const char* title) {
        return ViewWidget{.fClass = kButtonWidgetBoss, .fID = WidgetID(id), .fFrame = {470, top, 570, top + 20},
                          .fText = title, .fTextTranslatable = false};
    };
    ViewWidget dialog{.fClass = kTBUIDefaultDataProviderPrefsBoss,
                      .fID = WidgetID(0xa4200),
                      .fFrame = {0, 0, 580, 420},
                      .fText = "Data Provider Defaults",
                      .fTextTranslatable = false};
    // The scroll bar begins at 444, where the table ends, and has the same top and bottom, so the
    // two have to be resized together; the hint beneath spans both, up to 460. The table's ID,
    // 0xa4201, is also that of the value editor's root, so a search by ID has to start inside the
    // right dialog.
    dialog.fChildren = {
        {.fClass = kTBUIEditBoxWidgetBoss, .fID = WidgetID(0xe54b2), .fFrame = {0, 0, 200, 20}},
        {.fClass = kTBUIDefaultDataProviderPrefsTableBoss, .fID = WidgetID(0xa4201), .fFrame = {0, 30, 444, 350}},
        {.fClass = kVScrollBarWidgetBoss, .fID = WidgetID(0x8cc04), .fFrame = {444, 30, 460, 350}},
        button(0xa4202, 30, "Edit..."),
        button(0xa4203, 60, "Reset"),
        button(0xa4204, 100, "Export..."),
        button(0xa4205, 130, "Import..."),
        {.fClass = kTBUIDefaultDataProviderPrefsHintBoss,
         .fID = WidgetID(0xa4206),
         .fFrame = {0, 356, 460, 376},
         .fText = "Option-click a triangle to open or close every scope.",
         .fTextTranslatable = false},
        {.fClass = kButtonWidgetBoss, .fID = kOKButtonWidgetID, .fFrame = {490, 390, 570, 414}, .fText = "OK"},
        {.fClass = kCancelButtonWidgetBoss, .fID = kCancelButtonWidgetID, .fFrame = {400, 390, 480, 414},
         .fText = "Cancel"},
    };
    return {kTBUIDefaultDataProviderPrefsRsrcID, "", dialog};
}

// The page derives from a plain panel and not from kDialogBoss, since it is shown inside the
// host's dialog, yet it has a dialog controller of its own. The second boss has no base class and
// no widget: it is the service through which the host creates the page, and without it the page
// would be declared but not offered.
std::vector<ClassDeclaration> TBUIPreferencePageClasses()
{
    return {{kTBUIPreferencePanelBoss,
             kGenericPanelWidgetBoss,
             {{IID_IDIALOGCONTROLLER, kTBUIPreferencePanelControllerImpl},
              {IID_IOBSERVER, kTBUIPreferencePanelObserverImpl},
              {IID_ITBUIUTILS, kTBUIUtilsImpl},
              {IID_IINTDATA, kIntDataImpl}}},
            {kTBUIPreferencePanelCreatorBoss,
             kInvalidClass,
             {{IID_IK2SERVICEPROVIDER, kTBUIPreferencePanelProviderImpl},
              {IID_IPANELCREATOR, kTBUIPreferencePanelCreatorImpl}}}};
}

ViewResource TBUIPreferencePageView()
{
    // The four helpers fix the sizes, so the rows below give little more than positions: a check
    // box runs from 10 to 300, a field is 150 wide, a label 80 and a button 90, and all are 20
    // high.
    auto box = [](uint32 id, double top, const char* title) {
        return ViewWidget{.fClass = kCheckBoxWidgetBoss, .fID = WidgetID(id), .fFrame = {10, top, 300, top + 20},
                          .fText = title, .fTextTranslatable = false};
    };
    // The class is a parameter because the same shape serves plain edit boxes and password boxes,
    // which mask what is typed.
    auto field = [](uint32 id, ClassID cls, double left, double top) {
        return ViewWidget{.fClass = cls, .fID = WidgetID(id), .fFrame = {left, top, left + 150, top + 20}};
    };
    auto label = [](uint32 id, double left, double top, const char* text) {
        return ViewWidget{.fClass = kStaticTextWidgetBoss, .fID = WidgetID(id), .fFrame = {left, top, left + 80, top + 20},
                          .fText = text, .fTextTranslatable = false};
    };
    auto button = [](uint32 id, double left, double top, const char* title) {
        return ViewWidget{.fClass = kButtonWidgetBoss, .fID = WidgetID(id), .fFrame = {left, top, left + 90, top + 20},
                          .fText = title, .fTextTranslatable = false};
    };
    ViewWidget page{.fClass = kTBUIPreferencePanelBoss,
                    .fID = WidgetID(0x8cc50),
                    .fFrame = {0, 0, 470, 380},
                    .fText = "Tabrova Zodi",
                    .fTextTranslatable = false};
    // A label at 10 ends at 90, where its field starts. A field at 320 ends at 470, the page's
    // full width, so it cannot grow without a wider page. The note at 310 shares the row of the
    // box that ends at 300. There is no OK or Cancel, as the page stands inside the host's dialog.
    page.fChildren = {
        {.fClass = kEditBoxWidgetBoss, .fID = WidgetID(0x146c2e), .fFrame = {10, 10, 260, 30}},
        button(0x8cc4c, 270, 10, "Choose..."),
        button(0x8cc7e, 370, 10, "Show"),
        box(0x8cc9c, 40, "Content tagging"),
        box(0x8cc9d, 60, "Content tracking"),
        box(0x8cc9e, 80, "Check for errors"),
        box(0x8ccac, 100, "Ignore white-space changes"),
        box(0xe5455, 120, "Multi-user workspace"),
        box(0x8ccd0, 140, "Undo support for pagination"),
        label(0x8ccd5, 310, 140, "(slower)"),
        box(0xe5497, 170, "HTTP authentication"),
        label(0xe5493, 10, 190, "User"),
        field(0xe5494, kEditBoxWidgetBoss, 90, 190),
        label(0xe5495, 250, 190, "Password"),
        field(0xe5496, kPasswordEditBoxWidgetBoss, 320, 190),
        box(0xe549e, 220, "Use a proxy server"),
        label(0xe5498, 10, 240, "Address"),
        field(0xe5499, kEditBoxWidgetBoss, 90, 240),
        label(0xe549a, 10, 265, "User"),
        field(0xe549b, kEditBoxWidgetBoss, 90, 265),
        label(0xe549c, 250, 265, "Password"),
        field(0xe549d, kPasswordEditBoxWidgetBoss, 320, 265),
        button(0xa4209, 10, 300, "Data providers..."),
    };
    return {kTBUIPreferencePanelRsrcID, "", page};
}

// The field options dialog's picture, appearance, advanced, database, notes and JSON tabs:
// their creators, panels and views.

#include "TBID.h"
#include "TBUIID.h"
#include "TBUIResources.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"
#include "ui/UIIDs.h"

namespace {

// Supplies six further tabs of the field options dialog, each as a creator object, a panel object
// and a view. The helpers at the top fix the common sizes and flags; the view functions combine
// them into one panel per tab, and the two public functions at the end gather the classes and the
// views. A tab works only if its panel class appears in both, since the view names the class that
// brings it to life. Creators share one service provider and differ only in the panel creator
// implementation passed in.
ClassDeclaration FieldTabCreator(ClassID creator, ImplementationID implementation)
{
    return {creator,
            kInvalidClass,
            {{IID_IK2SERVICEPROVIDER, kTBUIFieldOptionsProviderImpl}, {IID_IPANELCREATOR, implementation}}};
}

// Most labels are never addressed and keep id 0. Pass an id for a label that code must find, such
// as one to be hidden or reworded along with the control beside it.
ViewWidget FieldTabLabel(double left, double top, const char* text, uint32 id = 0)
{
    return {.fClass = kStaticTextWidgetBoss,
            .fID = WidgetID(id),
            .fFrame = {left, top, left + 110, top + 20},
            .fText = text,
            .fTextTranslatable = false};
}

// The kind lets the same helper make other one-line inputs; the picture tab uses it for a number
// box 60 wide. The translation flag is not set here, so a widget that needs it off has to be
// written out in full.
ViewWidget FieldTabEdit(uint32 id, double left, double top, double width = 240, ClassID kind = kEditBoxWidgetBoss)
{
    return {.fClass = kind, .fID = WidgetID(id), .fFrame = {left, top, left + width, top + 20}};
}

ViewWidget FieldTabBox(uint32 id, double left, double top, const char* text)
{
    return {.fClass = kCheckBoxWidgetBoss,
            .fID = WidgetID(id),
            .fFrame = {left, top, left + 240, top + 20},
            .fText = text,
            .fTextTranslatable = false};
}

ViewWidget FieldTabButton(uint32 id, double left, double top, const char* text)
{
    return {.fClass = kButtonWidgetBoss,
            .fID = WidgetID(id),
            .fFrame = {left, top, left + 90, top + 20},
            .fText = text,
            .fTextTranslatable = false};
}

// Lists are 200 wide by default, narrower than the edit boxes at 240. Translation is switched off
// for the whole list, so the items must be display text; a list with a string key among its items
// cannot be made with this helper.
ViewWidget FieldTabList(uint32 id, double left, double top, std::vector<std::string> items = {}, double width = 200)
{
    // Tested before the items are moved into the widget, since afterwards the vector's contents
    // can't be relied on. A list without items gets -1, no selection, and any other starts on row
    // 0.
    const int32 selected = items.empty() ? -1 : 0;
    return {.fClass = kDropDownListWidgetBoss,
            .fID = WidgetID(id),
            .fFrame = {left, top, left + width, top + 20},
            .fTextTranslatable = false,
            .fItems = std::move(items),
            .fSelected = selected};
}

// Gives each tab the same 530 by 420 frame, the size of the dialog's group panel. The children are
// taken by value and moved in, so the caller's braced list becomes the panel's content without a
// second copy of the tree.
ViewWidget FieldTabPanel(ClassID boss, const WidgetID& id, const char* title, std::vector<ViewWidget> children)
{
    return {.fClass = boss,
            .fID = id,
            .fFrame = {0, 0, 530, 420},
            .fText = title,
            .fTextTranslatable = false,
            .fChildren = std::move(children)};
}

ViewResource PicturePanelView()
{
    // Two sets of scaling controls share the row at 155: the number box with its "%" label, and
    // the "Horizontal" label with its list, which start at 330 and about 400. They are
    // alternatives, so a change of position must take in both. Row numbers follow the order of the
    // items. In the alignment list the nine positions start at 1 and run by threes, so "Centre",
    // second row and second column, is 1 + 3 + 1 = 5, and "Frame specified" is 10. Items indented
    // to 30 belong to "Insert as inline" above them.
    return {kTBUIPicturePanelRsrcID, "",
            FieldTabPanel(
                kTBUIPicturePanelBoss, kTBUIPicturePanelWidgetID, "Picture",
                {FieldTabLabel(10, 10, "Location"),
                 FieldTabList(0xe5428, 120, 10, {"Folder", "URL", "Live URL", "Custom", "Field content"}),
                 FieldTabLabel(10, 35, "Path"),
                 FieldTabEdit(0x146c2e, 120, 35),
                 FieldTabButton(0x8cc4c, 370, 35, "Choose..."),
                 FieldTabButton(0x8cc7f, 465, 35, "Reveal"),
                 FieldTabLabel(120, 58, "The path gives the image's address", 0xe5429),
                 FieldTabButton(0x146cc2, 370, 60, "HTTP..."),
                 FieldTabBox(0xe5464, 120, 80, "Store URL images in one folder"),
                 FieldTabLabel(10, 105, "Extensions", 0xe542a),
                 FieldTabEdit(0x8cc98, 120, 105),
                 FieldTabLabel(10, 130, "Substitute"),
                 FieldTabEdit(0x8cc99, 120, 130),
                 FieldTabButton(0x8cc4b, 370, 130, "Choose..."),
                 FieldTabButton(0x8cc80, 465, 130, "Reveal"),
                 FieldTabLabel(10, 155, "Scaling"),
                 FieldTabList(0x8cc90, 120, 155,
                              {"None", "Proportionally", "Fill", "Fill proportionally", "Fixed", "Field specified",
                               "Frame specified", "Content aware"}),
                 FieldTabEdit(0x8ccaf, 330, 155, 60, kNumberEditBoxWidgetBoss),
                 FieldTabLabel(395, 155, "%", 0xe542b),
                 FieldTabLabel(330, 155, "Horizontal", 0x146cfe),
                 FieldTabList(0xe5447, 400, 155, {}, 120),
                 FieldTabLabel(330, 180, "Vertical", 0x146cfd),
                 FieldTabList(0x146cfa, 400, 180, {}, 120),
                 FieldTabLabel(10, 180, "Alignment"),
                 FieldTabList(0x8cc91, 120, 180,
                              {"None", "Top left", "Top centre", "Top right", "Centre left", "Centre", "Centre right",
                               "Bottom left", "Bottom centre", "Bottom right", "Frame specified"}),
                 FieldTabLabel(10, 205, "Clipping"),
                 FieldTabList(0xe54a0, 120, 205, {"None", "Default", "Photoshop path", "Photoshop path inverted"}),
                 FieldTabBox(0xe5440, 10, 230, "X offset from"),
                 FieldTabList(0xe5441, 260, 230),
                 FieldTabBox(0xe5442, 10, 255, "Y offset from"),
                 FieldTabList(0xe5443, 260, 255),
                 FieldTabBox(0xe5446, 10, 280, "Insert as inline"),
                 FieldTabBox(0xe5444, 30, 305, "Inline Y offset from"),
                 FieldTabList(0xe5445, 260, 305),
                 FieldTabLabel(30, 330, "Object style", 0xa42c3),
                 FieldTabEdit(0xa42c4, 260, 330, 200),
                 FieldTabBox(0x146cfb, 10, 355, "Rotation from"),
                 FieldTabList(0x146cfc, 260, 355),
                 FieldTabLabel(10, 380, "Content colour"),
                 FieldTabList(0xe54ab, 120, 380, {"No field", "-"}),
                 FieldTabBox(0x146c6a, 330, 380, "Updates keep scale and alignment")})};
}

ViewResource AppearancePanelView()
{
    // The preset list starts with "None" and a separator, so the first real preset would be row 2.
    // The script box is the large one, from 40 to 300. The preview table has the id 0x8cc02, which
    // the custom relink dialog also uses for its table, so a search for that id has to start from
    // the right panel or dialog.
    return {kTBUIAppearancePanelRsrcID, "",
            FieldTabPanel(
                kTBUIAppearancePanelBoss, kTBUIAppearancePanelWidgetID, "Appearance",
                {FieldTabLabel(10, 10, "Preset"),
                 FieldTabList(0x146c92, 120, 10, {"None", "-"}),
                 FieldTabButton(0x146c93, 430, 10, "Lua help"),
                 {.fClass = kMultilineEditBoxWidgetBoss, .fID = WidgetID(0x146c90), .fFrame = {10, 40, 520, 300}},
                 FieldTabButton(0x146c91, 430, 310, "Preview"),
                 {.fClass = kTBUIAppearancePreviewTableBoss, .fID = WidgetID(0x8cc02), .fFrame = {10, 310, 410, 332}},
                 {.fClass = kStaticTextWidgetBoss,
                  .fID = WidgetID(0x8cce5),
                  .fFrame = {10, 340, 520, 410},
                  .fTextTranslatable = false}})};
}

ViewResource AdvancedPanelView()
{
    // Two boxes have nearly the same wording but are separate settings with separate ids:
    // 0x146c6e, "Exclude from synchronising with the document", and 0xa424c, "Excluded from
    // synchronise". The combo boxes are written out because they switch translation off, which
    // FieldTabEdit does not do. The language list is written out for the opposite reason: its
    // first item is a string key, and FieldTabList would mark it as plain text. It starts on row
    // 0, the default language.
    return {kTBUIAdvancedPanelRsrcID, "",
            FieldTabPanel(kTBUIAdvancedPanelBoss, kTBUIAdvancedPanelWidgetID, "Advanced",
                          {FieldTabLabel(10, 10, "Decimal separator"),
                           FieldTabEdit(0xe5437, 120, 10, 40),
                           FieldTabLabel(200, 10, "Thousands separator"),
                           FieldTabEdit(0xe5438, 310, 10, 40),
                           FieldTabBox(0x146c6e, 10, 40, "Exclude from synchronising with the document"),
                           FieldTabBox(0xe543a, 10, 65, "Fill down on synchronise"),
                           FieldTabBox(0xe5462, 10, 90, "Exclude from document updates"),
                           FieldTabBox(0xe5463, 10, 115, "Exclude from data source updates"),
                           FieldTabBox(0xa424c, 10, 140, "Excluded from synchronise"),
                           FieldTabBox(0x146c7c, 10, 165, "Exclude from status flagging"),
                           FieldTabBox(0xe5491, 10, 190, "Missing image content is an error"),
                           FieldTabBox(0x146cf3, 10, 215, "Check for overmatter"),
                           FieldTabLabel(10, 245, "Field group"),
                           {.fClass = kComboBoxWidgetBoss,
                            .fID = WidgetID(0xe5489),
                            .fFrame = {120, 245, 360, 265},
                            .fTextTranslatable = false},
                           FieldTabLabel(10, 270, "Group match"),
                           {.fClass = kComboBoxWidgetBoss,
                            .fID = WidgetID(0xe548a),
                            .fFrame = {120, 270, 360, 290},
                            .fTextTranslatable = false},
                           FieldTabLabel(10, 300, "Document language"),
                           {.fClass = kDropDownListWidgetBoss,
                            .fID = WidgetID(0xe548b),
                            .fFrame = {120, 300, 360, 320},
                            .fItems = {"0x53500kTBSortLanguageDefaultTextKey", "-"},
                            .fSelected = 0}})};
}

ViewResource DatabasePanelView()
{
    // The statement box sits below its label instead of beside it and takes nearly the full width,
    // 10 to 520, leaving the strip from 300 down for the write-back box.
    return {
        kTBUIDatabasePanelRsrcID, "",
        FieldTabPanel(kTBUIDatabasePanelBoss, kTBUIDatabasePanelWidgetID, "Database",
                      {FieldTabLabel(10, 10, "Statement"),
                       {.fClass = kMultilineEditBoxWidgetBoss, .fID = WidgetID(0x8cc9f), .fFrame = {10, 35, 520, 300}},
                       FieldTabBox(0x8cca0, 10, 310, "Write edits back to the database")})};
}

ViewResource NotesPanelView()
{
    // One edit box fills the tab with a margin of 10 on every side: the panel is 530 by 420 and
    // the box ends at 520, 410.
    return {kTBUINotesPanelRsrcID, "",
            FieldTabPanel(
                kTBUINotesPanelBoss, kTBUINotesPanelWidgetID, "Notes",
                {{.fClass = kMultilineEditBoxWidgetBoss, .fID = WidgetID(0x146cf6), .fFrame = {10, 10, 520, 410}}})};
}

ViewResource JSONPanelView()
{
    // The method list starts on "None", so no preprocessing is chosen until the user or the
    // field's settings say otherwise. The rows run from 0 for "None" to 4 for "XPath", and a new
    // method is best added at the end to keep those numbers.
    return {
        kTBUIJSONPanelRsrcID, "",
        FieldTabPanel(kTBUIJSONPanelBoss, kTBUIJSONPanelWidgetID, "JSON",
                      {FieldTabLabel(10, 10, "Preprocess"),
                       FieldTabList(0xa42a1, 120, 10, {"None", "Lua", "Mustache", "JMESPath", "XPath"}),
                       {.fClass = kMultilineEditBoxWidgetBoss, .fID = WidgetID(0xa42a2), .fFrame = {10, 40, 520, 370}},
                       FieldTabBox(0xa42a5, 10, 380, "Keep the output when the preprocessing fails")})};
}

}  // namespace

std::vector<ClassDeclaration> TBUIFieldOptionsTabsClasses()
{
    // Every panel has a data exchange implementation of its own and the shared utilities. The
    // database and notes panels list no observer, whereas the other four do, so a control added to
    // one of those two that must react at once would need an observer entry here as well. The
    // preview table holds its own string and UID, apart from the string kept by the appearance
    // panel around it.
    return {
        FieldTabCreator(kTBUIPicturePanelCreatorBoss, kTBUIPicturePanelCreatorImpl),
        {kTBUIPicturePanelBoss,
         kGenericPanelWidgetBoss,
         {{IID_ITBUIFIELDDEFINITIONPANELDATAEXCHANGE, kTBUIPicturePanelDataExchangeImpl},
          {IID_IOBSERVER, kTBUIPicturePanelObserverImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl}}},
        FieldTabCreator(kTBUIAppearancePanelCreatorBoss, kTBUIAppearancePanelCreatorImpl),
        // The panel keeps the last preview's error; the preview table the script and project.
        {kTBUIAppearancePanelBoss,
         kGenericPanelWidgetBoss,
         {{IID_ITBUIFIELDDEFINITIONPANELDATAEXCHANGE, kTBUIAppearancePanelDataExchangeImpl},
          {IID_IOBSERVER, kTBUIAppearancePanelObserverImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl},
          {IID_ISTRINGDATA, kStringDataImpl}}},
        {kTBUIAppearancePreviewTableBoss,
         kTBUIDialogTableWidgetBoss,
         {{IID_ITBUITABLERENDERER, kTBUIAppearanceRowRendererImpl},
          {IID_ISTRINGDATA, kStringDataImpl},
          {IID_IUIDDATA, kUIDDataImpl}}},
        FieldTabCreator(kTBUIAdvancedPanelCreatorBoss, kTBUIAdvancedFormatPanelCreatorImpl),
        {kTBUIAdvancedPanelBoss,
         kGenericPanelWidgetBoss,
         {{IID_ITBUIFIELDDEFINITIONPANELDATAEXCHANGE, kTBUIAdvancedPanelDataExchangeImpl},
          {IID_IOBSERVER, kTBUIAdvancedPanelObserverImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl}}},
        FieldTabCreator(kTBUIDatabasePanelCreatorBoss, kTBUIDatabasePanelCreatorImpl),
        {kTBUIDatabasePanelBoss,
         kGenericPanelWidgetBoss,
         {{IID_ITBUIFIELDDEFINITIONPANELDATAEXCHANGE, kTBUIDatabasePanelDataExchangeImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl}}},
        FieldTabCreator(kTBUINotesPanelCreatorBoss, kTBUINotesPanelCreatorImpl),
        {kTBUINotesPanelBoss,
         kGenericPanelWidgetBoss,
         {{IID_ITBUIFIELDDEFINITIONPANELDATAEXCHANGE, kTBUINotesPanelDataExchangeImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl}}},
        FieldTabCreator(kTBUIJSONPanelCreatorBoss, kTBUIJSONPanelCreatorImpl),
        {kTBUIJSONPanelBoss,
         kGenericPanelWidgetBoss,
         {{IID_ITBUIFIELDDEFINITIONPANELDATAEXCHANGE, kTBUIJSONPanelDataExchangeImpl},
          {IID_IOBSERVER, kTBUIJSONPanelObserverImpl},
          {IID_ITBUIUTILS, kTBUIUtilsImpl}}},
    };
}

std::vector<ViewResource> TBUIFieldOptionsTabsViews()
{
    // The views come in the same order as the classes above, which makes it easy to check that
    // each tab has both. They are matched by class and resource id, not by position.
    return {PicturePanelView(),  AppearancePanelView(), AdvancedPanelView(),
            DatabasePanelView(), NotesPanelView(),      JSONPanelView()};
}

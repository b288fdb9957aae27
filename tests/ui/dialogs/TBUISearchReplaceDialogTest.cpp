// The search and replace fields dialog on File data sources with fields placed in a front
// document: its lists, its checks and what it replaces in each mode.

#include "MenuActionsFixture.h"

#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBUIDialogs.h"
#include "ITBUIUtils.h"
#include "ITBLayoutUtils.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "layout/IDocumentLayer.h"
#include "layout/LayerCommandUtils.h"
#include "layout/ILayerList.h"
#include "testing/BookBuilder.h"

namespace {

constexpr WidgetID kSearchFor = kTBUISearchReplaceSearchForWidgetID;
constexpr WidgetID kReplaceWith = kTBUISearchReplaceReplaceWithWidgetID;
constexpr WidgetID kScope = kTBUISearchReplaceScopeWidgetID;

DialogStep SearchReplaceChoose(const WidgetID& list, const char* text)
{
    DialogStep step;
    step.fKind = DialogStep::Kind::kChoose;
    step.fWidget = list;
    step.fText = PMString(text, PMString::kDontTranslateDuringCall);
    return step;
}

DialogStep SearchReplaceStep(DialogStep::Kind kind, const WidgetID& widget = WidgetID())
{
    DialogStep step;
    step.fKind = kind;
    step.fWidget = widget;
    return step;
}

const DialogStep kReplaceButton = SearchReplaceStep(DialogStep::Kind::kClick, kTBUISearchReplaceOKButtonWidgetID);

class TBUISearchReplaceDialogTest : public MenuActionsTest {
protected:
    // A data source of `csv` with its panel; each {field, group, match} gives a field its group.
    void Open(const std::string& csv, std::initializer_list<std::array<const char*, 3>> groups = {})
    {
        fProject = Source("Catalogue", csv);
        ASSERT_TRUE(fProject.GetDataBase());
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        for (const auto& [field, group, match] : groups) {
            ITBFieldDefinition* definition = definitions->GetByName(PMString(field));
            ASSERT_TRUE(definition) << field;
            definition->SetFieldGroupName(PMString(group));
            definition->SetFieldGroupMatch(PMString(match));
        }
        fTable = Panel(fProject, "Catalogue", &fView);
        ASSERT_TRUE(fTable);
    }
    // The document mode dialog from the panel's menu, run by `steps`.
    void RunDocumentMode(std::vector<DialogStep> steps)
    {
        HeadlessUser::Get().QueueDialogScript(310, std::move(steps));
        Perform(0x8ccb7, fTable);
    }
    // The entries of the dialog's three lists as it opens in document mode, "|" between.
    std::vector<std::string> OpeningLists(int16 mode = 0)
    {
        std::vector<std::string> shown;
        HeadlessUser::Get().QueueDialogCallback(310, [&shown](IPMUnknown* panel) {
            InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
            for (const WidgetID& list : {kSearchFor, kReplaceWith, kScope}) {
                std::string entries;
                for (int32 i = 0; i < utils->GetListLength(list); ++i)
                    entries += (i ? "|" : "") + utils->GetListString(list, i).GetUTF8String();
                shown.push_back(entries + (utils->IsWidgetEnabled(list) ? "" : " (off)"));
            }
        });
        if (mode == 0)
            Perform(0x8ccb7, fTable);
        else
            Utils<ITBUIDialogs>()->ShowSearchReplaceDialog();
        return shown;
    }
    // The fields placed, the document in front of the active context as a layout window's is.
    void Place(const std::vector<Placement>& fields)
    {
        ASSERT_NO_FATAL_FAILURE(PlaceFields(fields));
        if (IActiveContext* context = GetExecutionContextSession()->GetActiveContext(); context)
            context->SetContextDocument(fDocument);
    }
    int32 UndoSteps() const { return CmdUtils::GetUndoStepCount(fDocument.GetDataBase()); }

    IControlView* fTable = nullptr;
};

}  // namespace

TEST_F(TBUISearchReplaceDialogTest, ListsOfferGroupsThenFieldsThenPlacedOnlyNamesAndDocumentModeItsLayers)
{
    ASSERT_NO_FATAL_FAILURE(Open("SKU,y,x\nTB-100,why,ex\n", {{"y", "B", "y"}, {"x", "A", "x"}}));
    const UIDRef other = Source("Other", "SKU,z\nTB-900,zed\n");
    ASSERT_NO_FATAL_FAILURE(Place({{fProject, "TB-100", "x"}, {other, "TB-900", "z"}}));
    const std::vector<std::string> lists = OpeningLists();
    ASSERT_EQ(lists.size(), 3u) << HeadlessUser::Get().Dump();
    const std::string lead = "0x53500kTBSearchReplaceChooseFieldKey|-|";
    EXPECT_EQ(lists[0], lead + "A|B|-|SKU|x|y");
    EXPECT_EQ(lists[1], lead + "A|B|-|SKU|x|y");
    EXPECT_EQ(lists[2], "0x53500kTBAdoptAllFields|0x53500kTBAdoptFieldsOnCurrentLayerKey|-|Layer 1");
}

TEST_F(TBUISearchReplaceDialogTest, WithoutGroupsNoSeparatorAndANameNoLongerInTheDataSourceIsSearchOnly)
{
    ASSERT_NO_FATAL_FAILURE(Open("SKU,x,w\nTB-100,ex,dub\n"));
    ASSERT_NO_FATAL_FAILURE(Place({{fProject, "TB-100", "w"}, {fProject, "TB-100", "x"}}));
    RewriteCSV("Catalogue", "SKU,x\nTB-100,ex\n");
    ASSERT_NO_FATAL_FAILURE(Synchronise(fProject));
    const std::vector<std::string> lists = OpeningLists();
    ASSERT_EQ(lists.size(), 3u);
    const std::string lead = "0x53500kTBSearchReplaceChooseFieldKey|-|";
    EXPECT_EQ(lists[0], lead + "SKU|x|-|w");
    EXPECT_EQ(lists[1], lead + "SKU|x");

    // The placed-only name is what is searched for.
    RunDocumentMode({SearchReplaceChoose(kSearchFor, "w"), SearchReplaceChoose(kReplaceWith, "x"), kReplaceButton});
    EXPECT_EQ(StoryText(), "x ex|x ex") << HeadlessUser::Get().Dump();
}

TEST_F(TBUISearchReplaceDialogTest, RefusedChoicesAlertInOrderKeepTheDialogOpenAndReplaceNothing)
{
    ASSERT_NO_FATAL_FAILURE(
        Open("SKU,x,y,g1\nTB-100,ex,why,gee\n", {{"x", "A", "x"}, {"y", "B", "y"}, {"g1", "G", "g"}}));
    ASSERT_NO_FATAL_FAILURE(Place({{fProject, "TB-100", "x"}}));
    const std::string before = StoryText();
    const int32 steps = UndoSteps();
    RunDocumentMode({
        kReplaceButton,  // nothing chosen in either list: the search list's alert first
        SearchReplaceChoose(kSearchFor, "x"), kReplaceButton,
        SearchReplaceChoose(kReplaceWith, "x"), kReplaceButton,  // the same item twice
        SearchReplaceChoose(kReplaceWith, "B"), kReplaceButton,  // a field against a group: no alert
        SearchReplaceChoose(kSearchFor, "A"), SearchReplaceChoose(kReplaceWith, "G"),
        kReplaceButton,  // groups whose fields do not correspond
        SearchReplaceStep(DialogStep::Kind::kCancel),
    });
    EXPECT_EQ(Alerts(), (std::vector<std::string>{
                            "Choose the field or group to search for.",
                            "Choose the field or group to replace with.",
                            "Choose a different field or group to replace with.",
                            "The fields of the two groups do not correspond: nothing was replaced. Choose other groups.",
                        }))
        << HeadlessUser::Get().Dump();
    EXPECT_EQ(StoryText(), before);
    EXPECT_EQ(UndoSteps(), steps);
}

TEST_F(TBUISearchReplaceDialogTest, DocumentModeReplacesInOneUndoStepAndReportsTheCount)
{
    ASSERT_NO_FATAL_FAILURE(Open("SKU,x,y\nTB-100,ex,why\nTB-200,ex2,why2\n"));
    ASSERT_NO_FATAL_FAILURE(
        Place({{fProject, "TB-100", "x"}, {fProject, "TB-200", "x"}, {fProject, "TB-100", "y"}}));
    const int32 steps = UndoSteps();
    RunDocumentMode({SearchReplaceChoose(kSearchFor, "x"), SearchReplaceChoose(kReplaceWith, "y"), kReplaceButton});
    EXPECT_EQ(StoryText(), "x why|x why2|x why");
    ASSERT_EQ(Alerts().size(), 1u) << HeadlessUser::Get().Dump();
    EXPECT_NE(Alerts()[0].find('2'), std::string::npos) << Alerts()[0];
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(CmdUtils::GetUndoStepName(fDocument.GetDataBase()).GetUTF8String(),
              "0x53500kTBSearchReplaceDialogTitleText");
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(StoryText(), "x ex|x ex2|x why");
    ASSERT_EQ(CmdUtils::Redo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(StoryText(), "x why|x why2|x why");
}

TEST_F(TBUISearchReplaceDialogTest, TheLayerScopeRestrictsAndLockedLayersAreSkippedAndNamed)
{
    ASSERT_NO_FATAL_FAILURE(Open("SKU,x,y\nTB-100,ex,why\n"));
    ASSERT_NO_FATAL_FAILURE(Place({{fProject, "TB-100", "x"}}));
    // The current layer and the layer by its name both hold the field.
    DialogStep current = SearchReplaceStep(DialogStep::Kind::kChooseIndex, kScope);
    current.fIndex = 1;
    RunDocumentMode({SearchReplaceChoose(kSearchFor, "x"), SearchReplaceChoose(kReplaceWith, "y"), current,
                     kReplaceButton});
    EXPECT_EQ(StoryText(), "x why") << HeadlessUser::Get().Dump();
    RunDocumentMode({SearchReplaceChoose(kSearchFor, "y"), SearchReplaceChoose(kReplaceWith, "x"),
                     SearchReplaceChoose(kScope, "Layer 1"), kReplaceButton});
    EXPECT_EQ(StoryText(), "x ex");

    InterfacePtr<ILayerList> layers(fDocument, IID_ILAYERLIST);
    InterfacePtr<IDocumentLayer> layer(fDocument.GetDataBase(), layers->GetNthLayerUID(0), IID_IDOCUMENTLAYER);
    layer->SetLocked(kTrue);
    HeadlessUser::Get().ClearRecord();
    RunDocumentMode({SearchReplaceChoose(kSearchFor, "x"), SearchReplaceChoose(kReplaceWith, "y"), kReplaceButton});
    EXPECT_EQ(StoryText(), "x ex") << "locked";
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_NE(Alerts()[0].find("locked"), std::string::npos) << Alerts()[0];
}

TEST_F(TBUISearchReplaceDialogTest, ThreeLayersOneLockedReplaceWhatAWalkerFindsOffTheLockedOneInOneStep)
{
    ASSERT_NO_FATAL_FAILURE(Open("SKU,x,y\nTB-100,ex,why\nTB-200,ex2,why2\n"));
    // Three frames: two x on the first layer, one x on "Second" (locked), one x and a y on "Third".
    DocumentBuilder builder;
    fDocument = builder.Pages(1)
                    .TextFrame(0, PMRect(36, 36, 300, 100), "a b ")
                    .TextFrame(0, PMRect(36, 120, 300, 200), "c ")
                    .TextFrame(0, PMRect(36, 220, 300, 300), "d e ")
                    .Build();
    InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    const auto place = [&](int32 story, int32 at, const char* key, const char* field) {
        ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(builder.GetStory(story), at, 0));
        InterfacePtr<ITBSelectionSuite> suite(Utils<ISelectionUtils>()->QueryActiveSuite<ITBSelectionSuite>());
        ITBRecord* record = records->GetByUniqueIdentifier(PMString(key));
        PMString error;
        ASSERT_EQ(suite->InsertProduct(project, record, record->GetFieldByName(PMString(field)), PMString(), error),
                  kSuccess)
            << error.GetUTF8String();
    };
    ASSERT_NO_FATAL_FAILURE(place(0, 4, "TB-200", "x"));
    ASSERT_NO_FATAL_FAILURE(place(0, 2, "TB-100", "x"));
    ASSERT_NO_FATAL_FAILURE(place(1, 2, "TB-100", "x"));
    ASSERT_NO_FATAL_FAILURE(place(2, 4, "TB-200", "y"));
    ASSERT_NO_FATAL_FAILURE(place(2, 2, "TB-100", "x"));
    Utils<ITBLayoutUtils> layout;
    for (const char* name : {"Second", "Third"}) ASSERT_TRUE(layout->CreateNewLayer(fDocument, PMString(name), nullptr));
    ASSERT_EQ(layout->MoveToLayer(builder.GetFrame(1), PMString("Second"), nullptr), kSuccess);
    ASSERT_EQ(layout->MoveToLayer(builder.GetFrame(2), PMString("Third"), nullptr), kSuccess);
    UIDRef second;
    ASSERT_TRUE(layout->LayerDoesExist(fDocument, PMString("Second"), second));
    InterfacePtr<ICommand> lock(LayerCommandUtils::CreateLockLayerCmd(UIDList(second), kTrue));
    ASSERT_EQ(CmdUtils::ProcessCommand(lock), kSuccess);
    if (IActiveContext* context = GetExecutionContextSession()->GetActiveContext(); context)
        context->SetContextDocument(fDocument);

    // A walker of its own: the field starts of x in the frames off the locked layer.
    const auto count = [&](const char* field) {
        int32 found = 0;
        for (int32 frame = 0; frame < 3; ++frame) {
            if (layout->GetLayerName(builder.GetFrame(frame)) == PMString("Second")) continue;
            InterfacePtr<ITextModel> story(builder.GetStory(frame), IID_ITEXTMODEL);
            for (int32 at = 0; at < story->TotalLength(); ++at) {
                InterfacePtr<ITBTagBoundsAttrData> marker(Utils<ITBTextMarkers>()->QueryMarkerDataAt(story, at));
                if (marker && marker->GetType() == ITBTagBoundsAttrData::eFieldStart &&
                    marker->GetFieldName() == PMString(field))
                    ++found;
            }
        }
        return found;
    };
    const int32 expected = count("x");
    ASSERT_EQ(expected, 3);
    const std::string before = DocumentDumper::Dump(fDocument);
    const int32 steps = UndoSteps();
    HeadlessUser::Get().ClearRecord();
    RunDocumentMode({SearchReplaceChoose(kSearchFor, "x"), SearchReplaceChoose(kReplaceWith, "y"), kReplaceButton});
    ASSERT_EQ(Alerts().size(), 1u) << HeadlessUser::Get().Dump();
    const std::string summary = Alerts()[0];
    EXPECT_NE(summary.find(std::to_string(expected)), std::string::npos) << summary;
    EXPECT_NE(summary.find("locked layers"), std::string::npos) << "the locked layer is told: " << summary;
    EXPECT_EQ(count("x"), 0);
    EXPECT_EQ(count("y"), 4);
    EXPECT_EQ(UndoSteps(), steps + 1);
    const std::string after = DocumentDumper::Dump(fDocument);
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    ASSERT_EQ(CmdUtils::Redo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), after);
}

TEST_F(TBUISearchReplaceDialogTest, TwoGroupsReplaceEachFieldByItsPartner)
{
    ASSERT_NO_FATAL_FAILURE(Open("SKU,Front1,Front2,Back1,Back2\nTB-100,f1,f2,b1,b2\n",
                                 {{"Front1", "Front", "Front"},
                                  {"Front2", "Front", "Front"},
                                  {"Back1", "Back", "Back"},
                                  {"Back2", "Back", "Back"}}));
    ASSERT_NO_FATAL_FAILURE(Place({{fProject, "TB-100", "Front2"}, {fProject, "TB-100", "Front1"}}));
    RunDocumentMode(
        {SearchReplaceChoose(kSearchFor, "Front"), SearchReplaceChoose(kReplaceWith, "Back"), kReplaceButton});
    EXPECT_EQ(StoryText(), "x b2|x b1") << HeadlessUser::Get().Dump();
}

TEST_F(TBUISearchReplaceDialogTest, SelectionModeHasNoScopeAndReplacesOnlyTheSelectedMarkers)
{
    ASSERT_NO_FATAL_FAILURE(Open("SKU,x,y\nTB-100,ex,why\n"));
    ASSERT_NO_FATAL_FAILURE(Place({{fProject, "TB-100", "x"}, {fProject, "TB-100", "x"}}));
    SelectRows(fView, {0});
    const std::vector<std::string> lists = OpeningLists(2);
    ASSERT_EQ(lists.size(), 3u) << HeadlessUser::Get().Dump();
    EXPECT_EQ(lists[2], "0x53500kTBAdoptAllFields|0x53500kTBAdoptFieldsOnCurrentLayerKey (off)");

    // The first line's field only.
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStory, 0, 5));
    const int32 steps = UndoSteps();
    HeadlessUser::Get().ClearRecord();
    HeadlessUser::Get().QueueDialogScript(
        310, {SearchReplaceChoose(kSearchFor, "x"), SearchReplaceChoose(kReplaceWith, "y"), kReplaceButton});
    // Through the main menu's replace fields, which opens the dialog in this mode.
    Perform(0x146c19);
    EXPECT_EQ(StoryText(), "x why|x ex") << HeadlessUser::Get().Dump();
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(TBUISearchReplaceDialogTest, BookModeReplacesInTheChosenDocumentsOnlyAndShowsTheSummary)
{
    ASSERT_NO_FATAL_FAILURE(Open("SKU,x,y\nTB-100,ex,why\n"));
    BookBuilder books(fSandbox);
    std::vector<UIDRef> stories;
    for (int32 i = 0; i < 3; ++i) {
        ASSERT_NO_FATAL_FAILURE(PlaceFields({{fProject, "TB-100", "x"}}));
        stories.push_back(fStory);
        books.Chapter("Chapter" + std::to_string(i + 1) + ".indd", fDocument, BookBuilder::kKeepOpen);
    }
    IBook* book = books.Build("Catalogue.indb");
    ASSERT_TRUE(book);
    HeadlessUser::Get().ClearRecord();
    HeadlessUser::Get().QueueDialogScript(
        310, {SearchReplaceChoose(kSearchFor, "x"), SearchReplaceChoose(kReplaceWith, "y"), kReplaceButton});
    Utils<ITBUIDialogs>()->ShowBookSearchReplaceDialog(book, fView, {0, 2});
    std::string shown;
    for (const UIDRef& story : stories) {
        fStory = story;
        shown += StoryText() + ";";
    }
    EXPECT_EQ(shown, "x why;x ex;x why;") << HeadlessUser::Get().Dump();
    EXPECT_EQ(Alerts().size(), 1u) << "the summary";
}

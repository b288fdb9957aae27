// The host command builders of the command factory: each command, processed, changes the
// document as its host command does, and undo brings the document back exactly.

#include "CommandsHostFixture.h"

#include "../../host/base/ImageFiles.h"
#include "ITBCommands.h"
#include "ITBDSVCache.h"
#include "TBID.h"
#include "base/IDFile.h"
#include "base/UID.h"
#include "base/URI.h"
#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "layout/FrameUtils.h"
#include "layout/IGroupCmdData.h"
#include "layout/IHierarchy.h"
#include "layout/IHierarchyCmdData.h"
#include "layout/IPageItemAdornmentList.h"
#include "layout/IPlacePIData.h"
#include "layout/ITextColumns.h"
#include "layout/LayoutIDs.h"
#include "links/ILink.h"
#include "links/ILinkManager.h"
#include "links/LinkUtils.h"
#include "links/NameInfo.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IFileData.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IPointerData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "tables/ITableColumnWidths.h"
#include "tables/ITableModel.h"
#include "tables/ITableRowHeights.h"
#include "tables/ITableTextContainer.h"
#include "tables/TableCommandUtils.h"
#include "tables/TableUtils.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/INoteData.h"
#include "text/IStyleInfo.h"
#include "text/ITextModel.h"
#include "text/StyleUtils.h"
#include "text/TextIDs.h"

#include <gtest/gtest.h>

#include <set>

#include <boost/shared_ptr.hpp>

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace {

// What a case works on: two overlapping text frames on one page, frame 1 in front.
struct Scene {
    // Everything else in the scene is found through this reference; DataBase takes the database
    // from it.
    UIDRef fDocument;
    UIDRef fFrame0;
    UIDRef fFrame1;
    // The text of frame 0, "Hello world". The positions and lengths in the text cases count from
    // its start.
    UIDRef fStory0;
    // Only in the picture scene: a graphic frame holding a placed 120x80 image, an empty
    // graphic frame, and the files.
    UIDRef fPictureFrame;
    // Has no database in the text scene, or when placing failed; RunCases tests for that before it
    // runs a picture case.
    UIDRef fImage;
    UIDRef fEmptyFrame;
    IDFile fPicture;
    IDFile fSecondPicture;
    IDataBase* DataBase() const { return fDocument.GetDataBase(); }
    // Builds a new list on each call, frame 0 first. A command that needs the items later has to
    // keep a copy.
    UIDList Frames() const
    {
        UIDList items(fFrame0);
        items.Append(fFrame1.GetUID());
        return items;
    }
};

using Build = std::function<ICommand*(ITBCommands*, const Scene&)>;

// One row of a table-driven test. fBuild returns a command whose reference passes to
// ExpectChangesAndUndoes, which releases it. The two optional functions may stay null.
struct BuilderCase {
    const char* fName;
    Build fBuild;
    Build fPrepare = nullptr;  // processed first, not undone
    // What the command changes beyond the dump (which shows no styles, links or unplaced items).
    std::function<std::string(const Scene&)> fMore = nullptr;
};

class ModelBuildersTest : public CommandsHostFixture {
protected:
    // Gives each case a scene of its own, so the order of the cases does not matter.
    void RunCases(std::span<const BuilderCase> cases, bool pictures);

    Scene MakeScene()
    {
        DocumentBuilder builder;
        // The second frame is added after the first and so lies in front of it. That is why the
        // arranging cases move frame 0 forward and frame 1 backward; the other way round nothing
        // would change.
        builder.Pages(1)
            .TextFrame(0, PMRect(10, 10, 200, 100), "Hello world")
            .TextFrame(0, PMRect(50, 50, 250, 150), "Second");
        Scene scene;
        scene.fDocument = builder.Build();
        scene.fFrame0 = builder.GetFrame(0);
        scene.fFrame1 = builder.GetFrame(1);
        scene.fStory0 = builder.GetStory(0);
        return scene;
    }

    // The text scene, plus the picture frames.
    Scene MakePictureScene()
    {
        Scene scene = MakeScene();
        // The picture frames go under the parent of frame 0, so they are siblings of the text
        // frames.
        const UIDRef layer(scene.DataBase(), ParentOfFrame(scene.fFrame0));
        scene.fPicture = IDFile(fSandbox / "photo.png");
        scene.fSecondPicture = IDFile(fSandbox / "other photo.png");
        // Both files must exist before PlaceFile reads the first one below and before the import
        // cases read the second.
        ImageFiles::Write(fSandbox / "photo.png", ImageFiles::PNG(120, 80));
        ImageFiles::Write(fSandbox / "other photo.png", ImageFiles::PNG(60, 60));
        // This frame is 200 by 100 (2:1) and the image 120 by 80 (3:2). As the proportions differ,
        // fitting follows the height, 100 / 80 = 1.25, and filling follows the width, 200 / 120 =
        // 1.67, so the two give different results.
        scene.fPictureFrame = FrameUtils::CreateSpline(layer, PMRect(300, 300, 500, 400));
        scene.fEmptyFrame = FrameUtils::CreateSpline(layer, PMRect(300, 450, 400, 550));
        scene.fImage = LinkUtils::PlaceFile(scene.fPictureFrame, scene.fPicture, nullptr);
        // The global error code outlasts the call that set it. Clearing it lets the case start
        // from success whatever the set-up left behind.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return scene;
    }

    // Answers kInvalidUID for an item that has no hierarchy interface.
    static UID ParentOfFrame(const UIDRef& item)
    {
        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        return hierarchy ? hierarchy->GetParentUID() : kInvalidUID;
    }

    // Processes `command` through the factory; the document must change, and one undo
    // must give back exactly what was there.
    void ExpectChangesAndUndoes(const Scene& scene, ICommand* command, const BuilderCase& c)
    {
        SCOPED_TRACE(c.fName);
        ASSERT_NE(command, nullptr);
        // The dump together with the case's own addition, if it has one. It is read three times:
        // before, after the command and after the undo, so a change that only fMore can see is
        // checked for undo as well.
        const auto state = [&] { return DocumentDumper::Dump(scene.fDocument) + (c.fMore ? c.fMore(scene) : ""); };
        const std::string before = state();
        // Read after the case's preparation and building, so undo steps made by those are not
        // counted as the command's.
        const int32 steps = CmdUtils::GetUndoStepCount(scene.DataBase());
        PMString error;
        const ErrorCode result = Commands()->ProcessCommand(command, kFalse, &error);
        // The builder handed over a reference. It is given back before the result is asserted,
        // because a failed ASSERT would leave the method at once.
        command->Release();
        ASSERT_EQ(result, kSuccess) << error.GetUTF8String();
        const std::string after = state();
        EXPECT_NE(after, before);
        // Exactly one step may be added: with two, the single undo below would restore only half
        // of the change, and with none it would take back something older.
        ASSERT_EQ(CmdUtils::GetUndoStepCount(scene.DataBase()), steps + 1);
        ASSERT_EQ(CmdUtils::Undo(scene.DataBase()), kSuccess);
        EXPECT_EQ(state(), before);
    }
};

InterfacePtr<ITextModel> Story(const Scene& scene)
{
    return InterfacePtr<ITextModel>(scene.fStory0, IID_ITEXTMODEL);
}

// The same lookup as the fixture's ParentOfFrame, as a free function so that GroupOf and the case
// lambdas can call it.
UID ParentOf(const UIDRef& item)
{
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    return hierarchy ? hierarchy->GetParentUID() : kInvalidUID;
}

std::string StylesAtThree(const Scene& s)
{
    // Position 3 lies inside "Hello", so it is covered by the first paragraph as well as by the
    // character range 0 to 5 that the style cases use.
    return "paragraph style " + std::to_string(StyleUtils::GetParagraphStyle(Story(s), 3).Get()) + " character style " +
           std::to_string(StyleUtils::GetCharacterStyle(Story(s), 3).Get());
}

std::string LinkResources(const Scene& s)
{
    InterfacePtr<ILinkManager> links(s.fDocument, IID_ILINKMANAGER);
    // An imported file that is not placed leaves no item on a page; the number of link resources
    // is what shows that the import took place and was undone.
    return links ? "link resources " + std::to_string(links->GetResourceCount()) : "no link manager";
}

// An adornment class of no meaning to the host: the command only lists it.
constexpr ClassID kSomeAdornment{0xF07999};

std::string AdornmentsOfFrame0(const Scene& s)
{
    InterfacePtr<IPageItemAdornmentList> list(s.fFrame0, IID_IPAGEITEMADORNMENTLIST);
    if (!list) return "no adornment list";
    // A frame with an empty list gives the bare word "adornments", which the failure test further
    // down compares with.
    std::string text = "adornments";
    for (ClassID adornment : list->GetAdornments()) text += " " + std::to_string(adornment.Get());
    return text;
}

std::string ColumnWidths(const UIDRef& table)
{
    InterfacePtr<ITableColumnWidths> widths(table, IID_ITABLECOLUMNWIDTHS);
    if (!widths) return "no column widths";
    std::string text = "column widths";
    // Reads four columns whatever the size of the table. For a table of three, the last value is
    // 0.000000, and the expected strings include it.
    for (int32 col = 0; col < 4; ++col) text += " " + std::to_string(::ToDouble(widths->GetColumnWidth(col)));
    return text;
}

// The rows, each with its height and its cells' grid IDs and text spans.
std::string TableRows(const UIDRef& table)
{
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    InterfacePtr<ITableRowHeights> heights(table, IID_ITABLEROWHEIGHTS);
    InterfacePtr<ITableTextContainer> container(table, IID_ITABLETEXTCONTAINER);
    InterfacePtr<ITextModel> story(container ? container->QueryTextModel() : nullptr);
    // The story is reached through the table's text container, so a missing container also ends
    // here.
    if (!model || !heights || !story) return "no table";
    std::string text;
    for (int32 row = 0; row < model->GetTotalRows().count; ++row) {
        text += "row " + std::to_string(::ToDouble(heights->GetRowHeight(row)));
        for (int32 col = 0; col < model->GetTotalCols().count; ++col) {
            const GridID id = model->GetGridID(GridAddress(row, col));
            // Written as "id:span". A cell whose text thread is missing shows a span of 0, which
            // the row test searches for as ":0".
            text += " " + std::to_string(id) + ":" +
                    std::to_string(story->GetOwnedThreadSpan(table.GetUID(), id));
        }
        text += "\n";
    }
    return text;
}

// The group that grouping both frames made (their common parent afterwards).
UIDList GroupOf(const Scene& scene)
{
    // Valid only once the frames have been grouped; before that, the parent of frame 0 is its
    // layer. Cases that use it have a preparation that groups first.
    return UIDList(UIDRef(scene.DataBase(), ParentOf(scene.fFrame0)));
}

}  // namespace

TEST_F(ModelBuildersTest, EveryHostCommandChangesTheDocumentAndUndoes)
{
    // The text cases count in "Hello world": deleting 6 characters from 0 leaves "world", and
    // replacing 5 from 6 swaps "world" for "there". Lambdas that look up a parent or group do so
    // when called, after the preparation has been processed.
    const BuilderCase cases[] = {
        {"delete", [](ITBCommands* c, const Scene& s) { return c->QueryDeleteCmd(UIDList(s.fFrame0)); }},
        {"delete page item",
         [](ITBCommands* c, const Scene& s) { return c->QueryDeletePageItemCmd(UIDList(s.fFrame1)); }},
        {"group", [](ITBCommands* c, const Scene& s) { return c->QueryGroupCmd(s.Frames()); }},
        {"ungroup", [](ITBCommands* c, const Scene& s) { return c->QueryUngroupCmd(GroupOf(s)); },
         [](ITBCommands* c, const Scene& s) { return c->QueryGroupCmd(s.Frames()); }},
        {"remove from hierarchy",
         [](ITBCommands* c, const Scene& s) { return c->QueryRemoveFromHierarchyCommand(UIDList(s.fFrame0)); }},
        {"add to hierarchy",
         [](ITBCommands* c, const Scene& s) {
             // Under frame 0's layer, in front of frame 0.
             return c->QueryAddToHierarchyCommand(UIDList(s.fFrame1), ParentOf(s.fFrame0));
         },
         [](ITBCommands* c, const Scene& s) { return c->QueryRemoveFromHierarchyCommand(UIDList(s.fFrame1)); }},
        {"bring to front", [](ITBCommands* c, const Scene& s) { return c->QueryBringToFrontCmd(s.fFrame0); }},
        {"bring forward", [](ITBCommands* c, const Scene& s) { return c->QueryBringForwardCmd(s.fFrame0); }},
        {"send to back", [](ITBCommands* c, const Scene& s) { return c->QuerySendToBackCmd(s.fFrame1); }},
        {"send backward", [](ITBCommands* c, const Scene& s) { return c->QuerySendBackwardCmd(s.fFrame1); }},
        {"change number of columns",
         [](ITBCommands* c, const Scene& s) { return c->QueryChangeNumberOfColumnsCmd(2, s.fFrame0, 1); }},
        {"change to inline",
         [](ITBCommands* c, const Scene& s) { return c->QueryChangeToILGCommand(s.fFrame1, Story(s), 5); },
         [](ITBCommands* c, const Scene& s) {
             // The anchor character the inline takes.
             return c->QueryInsertTextCmd(Story(s), 5, new WideString("\xEF\xBF\xBC"));
         }},
        {"insert text",
         [](ITBCommands* c, const Scene& s) { return c->QueryInsertTextCmd(Story(s), 5, new WideString(",")); }},
        {"delete text", [](ITBCommands* c, const Scene& s) { return c->QueryDeleteTextCmd(Story(s), 0, 6); }},
        {"replace",
         [](ITBCommands* c, const Scene& s) { return c->QueryReplaceCmd(Story(s), 6, 5, new WideString("there"), 1); }},
        {"replace with a shared string",
         [](ITBCommands* c, const Scene& s) {
             // The local share ends when the lambda returns, which is before the command is
             // processed. The command therefore needs a share or a copy of its own.
             boost::shared_ptr<WideString> text(new WideString("Goodbye"));
             // This overload takes the text before the position and length, unlike the one in the
             // case above. It puts "Goodbye" in place of the five characters of "Hello".
             return c->QueryReplaceCmd(Story(s), text, 0, 5);
         }},
        {"apply a paragraph style",
         [](ITBCommands* c, const Scene& s) {
             // The style is created while the command is being built, before the first state is
             // recorded, so neither the comparison nor the undo count includes it.
             const UID style = StyleUtils::CreateStyle(s.DataBase(), IStyleInfo::kParagraphStyle, "Body");
             // A length of 0 is enough here: a paragraph style applies to the whole paragraph, so
             // it shows at position 3 too.
             return c->QueryApplyStyleCmd(Story(s), 0, 0, style, kParaAttrStrandBoss);
         },
         nullptr, StylesAtThree},
        {"apply a character style",
         [](ITBCommands* c, const Scene& s) {
             const UID style = StyleUtils::CreateStyle(s.DataBase(), IStyleInfo::kCharacterStyle, "Strong");
             // The range covers the characters 0 to 4, and position 3, where StylesAtThree looks,
             // is one of them.
             return c->QueryApplyStyleCmd(Story(s), 0, 5, style, kCharAttrStrandBoss);
         },
         nullptr, StylesAtThree},
        {"delete UIDs", [](ITBCommands* c, const Scene& s) { return c->QueryDeleteUIDsCommand(UIDList(s.fFrame1)); }},
        {"create note", [](ITBCommands* c, const Scene& s) { return c->QueryCreateNoteCmd(Story(s), 3, 0); }},
        {"add an adornment",
         [](ITBCommands* c, const Scene& s) { return c->QueryAddPageItemAdornmentCmd(s.fFrame0, kSomeAdornment); },
         nullptr, AdornmentsOfFrame0},
    };
    RunCases(cases, false);
}

TEST_F(ModelBuildersTest, EveryPictureCommandChangesTheDocumentAndUndoes)
{
    // Static, so the lambdas can use it without a capture and a command that keeps a reference to
    // it finds it alive when processed.
    static K2Vector<PMPoint> noPoints;
    const BuilderCase cases[] = {
        {"import and place a file",
         [](ITBCommands* c, const Scene& s) {
             // Imports the second picture into the empty frame, so the placed image of the other
             // frame has no part in the result.
             return c->QueryImportAndPlaceCmd(s.fEmptyFrame, noPoints, s.fSecondPicture, K2::kSuppressUI);
         }},
        {"import and place a resource",
         [](ITBCommands* c, const Scene& s) {
             return c->QueryImportAndPlaceResourceCmd(s.fEmptyFrame, noPoints, LinkUtils::FileToURI(s.fSecondPicture),
                                                      K2::kSuppressUI);
         }},
        {"import a file",
         [](ITBCommands* c, const Scene& s) {
             // Imports into the database without a frame to place into, which is why the case
             // compares link resources besides the dump.
             return c->QueryImportFileCmd(s.DataBase(), s.fSecondPicture, K2::kSuppressUI, 0, 0, 0, kInvalidUID);
         },
         nullptr, LinkResources},
        {"import a resource",
         [](ITBCommands* c, const Scene& s) {
             return c->QueryImportResourceCmd(s.DataBase(), LinkUtils::FileToURI(s.fSecondPicture), K2::kSuppressUI, 0,
                                              0, 0, kInvalidUID);
         },
         nullptr, LinkResources},
        {"fit content proportionally",
         [](ITBCommands* c, const Scene& s) { return c->QueryFitContentProportionallyCmd(s.fPictureFrame); }},
        {"fill content proportionally",
         [](ITBCommands* c, const Scene& s) { return c->QueryFillContentProportionallyCmd(s.fPictureFrame); }},
        {"content-aware fit",
         [](ITBCommands* c, const Scene& s) { return c->QueryContentAwareFitCmd(s.fPictureFrame); }},
        {"fit content to frame",
         [](ITBCommands* c, const Scene& s) { return c->QueryFitContentToFrameCmd(s.fPictureFrame); }},
        {"centre content in frame",
         [](ITBCommands* c, const Scene& s) { return c->QueryCenterContentInFrameCmd(s.fPictureFrame); }},
        {"centre content", [](ITBCommands* c, const Scene& s) { return c->QueryCentreContentCmd(s.fPictureFrame); }},
        {"align content to the bottom right",
         [](ITBCommands* c, const Scene& s) { return c->QueryAlignContentInFrameCmd(s.fPictureFrame, 8); }},
        {"fit frame to content",
         [](ITBCommands* c, const Scene& s) { return c->QueryFitFrameToContentCmd(s.fPictureFrame); }},
        {"place item in frame",
         [](ITBCommands* c, const Scene& s) {
             ICommand* command = c->QueryPlaceItemInFrameCmd(s.fEmptyFrame, nullptr, 0);
             // The builder sets the target frame but no item, so the image to place is added here.
             // The null check lets a missing command reach ExpectChangesAndUndoes, which reports
             // it under the case's name.
             if (command) command->SetItemList(UIDList(s.fImage));
             return command;
         }},
        {"replace page item",
         [](ITBCommands* c, const Scene& s) { return c->QueryReplacePageItemCommand(s.fFrame0, s.fEmptyFrame, 1); }},
        {"convert a group to a frame",
         [](ITBCommands* c, const Scene& s) { return c->QueryConvertItemToFrameCmd(GroupOf(s)); },
         [](ITBCommands* c, const Scene& s) { return c->QueryGroupCmd(s.Frames()); }},
        {"restore link",
         [](ITBCommands* c, const Scene& s) {
             // The link belongs to the placed first picture, while the name given below is that of
             // the second, so restoring it makes a visible change.
             InterfacePtr<ILink> link(s.DataBase(), LinkUtils::GetLinkOf(s.fImage), IID_ILINK);
             return c->QueryRestoreLinkCmd(::GetUIDRef(link), NameInfo(s.fSecondPicture), PMString("PNG"), 0,
                                           IDataLink::kNormal);
         }},
    };
    RunCases(cases, true);
}

void ModelBuildersTest::RunCases(std::span<const BuilderCase> cases, bool pictures)
{
    for (const BuilderCase& c : cases) {
        Scene scene = pictures ? MakePictureScene() : MakeScene();
        // An ASSERT that fails here leaves RunCases, so the remaining cases are not run either.
        ASSERT_NE(scene.fDocument, UIDRef::gNull);
        if (pictures) {
            ASSERT_TRUE(scene.fImage.GetDataBase()) << "the picture was placed";
        }
        if (c.fPrepare) {
            ICommand* prepare = c.fPrepare(Commands().get(), scene);
            ASSERT_NE(prepare, nullptr) << c.fName;
            // The preparation is processed like any other command and stays in the document.
            // ExpectChangesAndUndoes counts its undo steps from this state onwards.
            ASSERT_EQ(Commands()->ProcessCommand(prepare, kFalse, nullptr), kSuccess) << c.fName;
            prepare->Release();
        }
        // The command is built before the call begins, so whatever building it creates is already
        // part of the state recorded as "before".
        ExpectChangesAndUndoes(scene, c.fBuild(Commands().get(), scene), c);
    }
}

// Looks at the data inside the commands and processes none of them. The UIDs and pointers handed
// to the builders therefore only have to be carried, not resolved.
TEST_F(ModelBuildersTest, HostCommandsCarryWhatTheBuildersWereGiven)
{
    Scene scene = MakeScene();
    ASSERT_NE(scene.fDocument, UIDRef::gNull);
    Utils<ITBCommands> commands = Commands();

    // Parents and indexes, one of each per item.
    UIDList three(scene.Frames());
    // A story is no page item; it only brings the list to three entries, so that one parent and
    // one index per item can be told from a single shared value.
    three.Append(scene.fStory0.GetUID());
    InterfacePtr<ICommand> add(commands->QueryAddToHierarchyCommand(three, UID(99)));
    ASSERT_TRUE(add);
    InterfacePtr<IHierarchyCmdData> hierarchy(add, IID_IHIERARCHYCMDDATA);
    ASSERT_TRUE(hierarchy);
    ASSERT_EQ(hierarchy->GetParents().Length(), 3);
    for (int32 i = 0; i < 3; ++i) {
        EXPECT_EQ(hierarchy->GetParents()[i], UID(99));
        // The builder takes no index from its caller and fills in -1 for each item.
        EXPECT_EQ(hierarchy->GetIndexes()[i], -1);
    }
    // A UID means something only within its database, so the list of parents must name the same
    // one as the items.
    EXPECT_EQ(hierarchy->GetParents().GetDataBase(), scene.DataBase());
    EXPECT_EQ(add->GetItemListReference().Length(), 3);

    // Fit and fill differ only in their flag.
    InterfacePtr<ICommand> fit(commands->QueryFitContentProportionallyCmd(scene.fFrame0));
    InterfacePtr<ICommand> fill(commands->QueryFillContentProportionallyCmd(scene.fFrame0));
    ASSERT_TRUE(fit && fill);
    // The class is the same for both, so the flag checked next is all that tells the two commands
    // apart when they run.
    EXPECT_EQ(::GetClass(fit), ::GetClass(fill));
    EXPECT_FALSE(InterfacePtr<IBoolData>(fit, IID_IPROPORTIONALFITDATA)->Get());
    EXPECT_TRUE(InterfacePtr<IBoolData>(fill, IID_IPROPORTIONALFITDATA)->Get());

    // Both spellings of centring build one command on the same item.
    InterfacePtr<ICommand> center(commands->QueryCenterContentInFrameCmd(scene.fFrame0));
    InterfacePtr<ICommand> centre(commands->QueryCentreContentCmd(scene.fFrame0));
    ASSERT_TRUE(center && centre);
    EXPECT_EQ(::GetClass(center), ::GetClass(centre));
    EXPECT_EQ(center->GetItemListReference(), centre->GetItemListReference());

    // The columns flag changes nothing.
    for (int16 flag : {int16(0), int16(1)}) {
        // The builder's reference passes to the smart pointer, which releases the command at the
        // end of each round.
        InterfacePtr<ICommand> columns(commands->QueryChangeNumberOfColumnsCmd(3, scene.fFrame0, flag));
        ASSERT_TRUE(columns);
        EXPECT_EQ(InterfacePtr<ITextColumns>(columns, IID_ITEXTCOLUMNS)->GetNumberOfColumns(), 3);
        EXPECT_EQ(columns->GetItemListReference(), UIDList(scene.fFrame0));
    }

    // No points is passed on as none; the frame is the place data's, not the item list's.
    InterfacePtr<ICommand> place(commands->QueryPlaceItemInFrameCmd(scene.fFrame0, nullptr, 1));
    ASSERT_TRUE(place);
    InterfacePtr<IPlacePIData> placeData(place, IID_IPLACEPIDATA);
    EXPECT_EQ(placeData->GetPoints(), nullptr);
    // The target frame travels in the place data. The item list stays empty until the caller fills
    // it, as the "place item in frame" case does.
    EXPECT_EQ(placeData->GetParent(), scene.fFrame0);
    EXPECT_TRUE(placeData->GetOption(1));
    EXPECT_TRUE(placeData->GetOption(2));
    EXPECT_TRUE(place->GetItemListReference().IsEmpty());

    // The view is only carried.
    int viewStandIn = 0;
    // The address of a local int takes the place of a view. It is compared and never dereferenced,
    // which holds only as long as this command is not processed.
    auto* view = reinterpret_cast<IControlView*>(&viewStandIn);
    InterfacePtr<ICommand> window(commands->QueryFitPageItemInWindowCmd(scene.fFrame0, view));
    ASSERT_TRUE(window);
    EXPECT_EQ(InterfacePtr<IPointerData>(window, IID_IVIEWDATA)->Get(), static_cast<void*>(view));

    // The note says "Debug", collapsed, at the position, on the story.
    InterfacePtr<ICommand> note(commands->QueryCreateNoteCmd(Story(scene).get(), 4, 0));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->GetItemListReference(), UIDList(scene.fStory0));
    // The caller passes only the story, a position and a flag; the text comes from the builder
    // itself.
    EXPECT_EQ(InterfacePtr<INoteData>(note, IID_INOTEDATA)->GetText(), WideString("Debug"));
    EXPECT_TRUE(InterfacePtr<INoteData>(note, IID_INOTEDATA)->IsCollapsed());
    EXPECT_EQ(InterfacePtr<IIntData>(note, IID_IINTDATA)->Get(), 4);

    // The group data holds its own copy of the items.
    InterfacePtr<ICommand> group(commands->QueryGroupCmd(scene.Frames()));
    ASSERT_TRUE(group);
    // Frames() made a temporary list that is gone by now, so a command that had kept its address
    // would point at nothing. The pointer read here stays valid as long as `group` holds the
    // command.
    const UIDList* grouped = InterfacePtr<IGroupCmdData>(group, IID_IGROUPCMDDATA)->GetItemList();
    ASSERT_NE(grouped, nullptr);
    EXPECT_EQ(*grouped, scene.Frames());
}

// A builder that cannot fill its command answers null at once, so callers have to test the result
// before they use it.
TEST_F(ModelBuildersTest, BuildersWithoutTheirHostCommandAnswerNull)
{
    Scene scene = MakeScene();
    ASSERT_NE(scene.fDocument, UIDRef::gNull);
    Utils<ITBCommands> commands = Commands();
    // A column resize needs a table object.
    EXPECT_EQ(commands->QueryResizeColumnCmd(UIDRef(scene.DataBase(), kInvalidUID), PMReal(20), 0, 1), nullptr);
    // Text commands need a story; a link restore needs a link.
    EXPECT_EQ(commands->QueryDeleteTextCmd(nullptr, 0, 1), nullptr);
    // Frame 0 is a text frame and has no link interface.
    EXPECT_EQ(commands->QueryRestoreLinkCmd(scene.fFrame0, NameInfo(), PMString("PNG"), 0, IDataLink::kNormal),
              nullptr);
}

// Columns of a table take the width given, and undo gives back the old ones; columns outside
// the table or a width of 0 are refused and change nothing.
TEST_F(ModelBuildersTest, ResizeColumnChangesTheTableAndUndoes)
{
    Scene scene = MakeScene();
    // Two rows and three columns.
    const UIDRef table = TableUtils::CreateTable(scene.fStory0, 2, 3);
    ASSERT_NE(table, UIDRef::gNull);
    Utils<ITBCommands> commands = Commands();
    // No build function is needed, since the finished command is passed in directly;
    // ExpectChangesAndUndoes reads only the name and the extra state.
    const BuilderCase resize{"resize columns", nullptr, nullptr, [table](const Scene&) { return ColumnWidths(table); }};
    // Two columns from index 1 take the width 20, so the widths go from 72 72 72 to 72 20 20 and
    // back.
    ExpectChangesAndUndoes(scene, commands->QueryResizeColumnCmd(table, PMReal(20), 1, 2), resize);
    // The three columns are at their old width again; the closing zero is the fourth column that
    // ColumnWidths asks for and this table does not have.
    EXPECT_EQ(ColumnWidths(table), "column widths 72.000000 72.000000 72.000000 0.000000");

    const struct {
        const char* fName;
        PMReal fWidth;
        int32 fFirst;
        int32 fCount;
    } refused[] = {{"past the last column", PMReal(20), 2, 2}, {"no width", PMReal(0), 0, 1}, {"no columns", PMReal(20), 0, 0}};
    // In the first case the columns 2 and 3 are asked for, but the last index is 2, so the whole
    // request is refused and column 2 keeps its width too.
    for (const auto& r : refused) {
        SCOPED_TRACE(r.fName);
        InterfacePtr<ICommand> command(commands->QueryResizeColumnCmd(table, r.fWidth, r.fFirst, r.fCount));
        // The builder does not judge the numbers. It returns a command for each of these, and the
        // refusal comes when that command is processed.
        ASSERT_TRUE(command);
        EXPECT_NE(commands->ProcessCommand(command.get(), kFalse, nullptr), kSuccess);
        // The refusal leaves the global error code set, and it would still be there for the next
        // case.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        EXPECT_EQ(ColumnWidths(table), "column widths 72.000000 72.000000 72.000000 0.000000");
    }
}

// Rows go in with the height given, or their neighbour's when none is given, each cell with
// its own empty text thread; undo takes them out again.
TEST_F(ModelBuildersTest, InsertRowChangesTheTableAndUndoes)
{
    Scene scene = MakeScene();
    const UIDRef table = TableUtils::CreateTable(scene.fStory0, 2, 2);
    ASSERT_NE(table, UIDRef::gNull);
    Utils<ITBCommands> commands = Commands();
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    const BuilderCase insert{"insert row", nullptr, nullptr, [table](const Scene&) { return TableRows(table); }};
    // Puts a row 30 high between the two rows. After the undo this table has two rows again, which
    // the refusals at the end of the test rely on.
    ExpectChangesAndUndoes(scene, commands->QueryInsertRowCommand(model.get(), 1, PMReal(30), Tables::eNoContinuation),
                           insert);

    const struct {
        const char* fName;
        int32 fRow;
        PMReal fHeight;
        Tables::EContinuation fContinuation;
        double fNewHeight;
    } cases[] = {
        {"a height given", 1, PMReal(30), Tables::eContinueFromBefore, 30},
        {"at the end, from the row before", 2, PMReal(0), Tables::eContinueFromBefore, 30},
        {"at the top, from the row after", 0, PMReal(0), Tables::eContinueFromAfter, 30},
        {"no neighbour before", 0, PMReal(0), Tables::eContinueFromBefore, 18},
        {"no continuation", 1, PMReal(0), Tables::eNoContinuation, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fName);
        // A new document for each case, because the rows inserted below are not undone.
        Scene fresh = MakeScene();
        const UIDRef t = TableUtils::CreateTable(fresh.fStory0, 2, 2);
        InterfacePtr<ITableModel> m(t, IID_ITABLEMODEL);
        InterfacePtr<ITableRowHeights> heights(t, IID_ITABLEROWHEIGHTS);
        // Inserting at 2 in a table of two rows appends, so the position just after the last row
        // is allowed.
        InterfacePtr<ICommand> tall(commands->QueryInsertRowCommand(m.get(), 2, PMReal(30), Tables::eNoContinuation));
        ASSERT_EQ(commands->ProcessCommand(tall.get(), kFalse, nullptr), kSuccess);
        // Rows 0 and 1 at the default height, row 2 at 30; the row before the end is 30 high,
        // and for the top case row 0 is made 30 high by inserting there first.
        if (c.fContinuation == Tables::eContinueFromAfter) {
            // Needed because the neighbour after position 0 is the old row 0, which has the
            // default height of 18; a copied height could not be told from the default.
            InterfacePtr<ICommand> top(commands->QueryInsertRowCommand(m.get(), 0, PMReal(30), Tables::eNoContinuation));
            ASSERT_EQ(commands->ProcessCommand(top.get(), kFalse, nullptr), kSuccess);
        }
        // The value 2 in the table above stands for the end. With the tall row in place there are
        // three rows, so it becomes 3, and the row before it is the one that is 30 high.
        const int32 row = c.fRow == 2 ? m->GetTotalRows().count : c.fRow;
        InterfacePtr<ICommand> command(commands->QueryInsertRowCommand(m.get(), row, c.fHeight, c.fContinuation));
        ASSERT_EQ(commands->ProcessCommand(command.get(), kFalse, nullptr), kSuccess);
        // An explicit height wins over the continuation. With height 0 the chosen neighbour's 30
        // is copied, and if there is no such neighbour, or no continuation is asked for, the
        // default of 18 applies.
        EXPECT_DOUBLE_EQ(::ToDouble(heights->GetRowHeight(row)), c.fNewHeight);
        EXPECT_EQ(TableRows(t).find(":0"), std::string::npos) << "every cell has its thread";
    }

    // Not past the end, and not where a merged area would have to move.
    InterfacePtr<ICommand> past(commands->QueryInsertRowCommand(model.get(), 3, PMReal(30), Tables::eNoContinuation));
    EXPECT_NE(commands->ProcessCommand(past.get(), kFalse, nullptr), kSuccess);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    // Merges the first column over rows 0 and 1. A row inserted at 1 would have to cut through
    // that area.
    InterfacePtr<ICommand> merge(TableCommandUtils::CreateMergeCellsCmd(table, GridArea(0, 0, 2, 1)));
    ASSERT_EQ(commands->ProcessCommand(merge.get(), kFalse, nullptr), kSuccess);
    // Taken after the merge, so the comparison at the end shows that the refused insertion left
    // the merged table as it was.
    const std::string merged = TableRows(table);
    InterfacePtr<ICommand> cut(commands->QueryInsertRowCommand(model.get(), 1, PMReal(30), Tables::eNoContinuation));
    EXPECT_NE(commands->ProcessCommand(cut.get(), kFalse, nullptr), kSuccess);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    EXPECT_EQ(TableRows(table), merged);
}

// An adornment goes only on items that can carry one; a story cannot, and the command then
// fails without touching the frame listed with it.
TEST_F(ModelBuildersTest, AdornmentOnAnItemWithoutAdornmentsFailsWhole)
{
    Scene scene = MakeScene();
    Utils<ITBCommands> commands = Commands();
    // Built for frame 0 alone; the item list is then replaced so that the frame comes first and
    // the story, which cannot take an adornment, second.
    InterfacePtr<ICommand> command(commands->QueryAddPageItemAdornmentCmd(scene.fFrame0, kSomeAdornment));
    ASSERT_TRUE(command);
    UIDList items(scene.fFrame0);
    items.Append(scene.fStory0.GetUID());
    command->SetItemList(items);
    EXPECT_NE(commands->ProcessCommand(command.get(), kFalse, nullptr), kSuccess);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    // No class number follows the word: frame 0 did not get the adornment although it stands first
    // in the list.
    EXPECT_EQ(AdornmentsOfFrame0(scene), "adornments");
}

// Data sources and their views: the commands are filled as their subsystems will read them;
// until those subsystems are in, processing one fails and says so, changing nothing.
// Closing a project is built (the project manager's tests).
TEST_F(ModelBuildersTest, DataSourceAndViewCommandsAreFilledAndFailCleanly)
{
    Utils<ITBCommands> commands = Commands();
    IDataBase* db = WorkspaceDataBase();
    ASSERT_TRUE(db);
    // The ids 1001 to 1003 are written by hand and not created in the database. The checks on the
    // command data need only the numbers.
    UIDRef project(db, UID(1001));
    UIDRef view(db, UID(1002));
    InterfacePtr<IWorkspace> session(GetExecutionContextSession()->QueryWorkspace());
    ASSERT_TRUE(session);
    const UIDList workspace(::GetUIDRef(session));
    // Flushing takes a cache interface instead of a reference, so this view has to be a real
    // object. The builder must find its way back from the interface to this UIDRef, which is the
    // expected item.
    const UIDRef cachedView(db, db->NewUID(kTBDSVBoss));
    InterfacePtr<ITBDSVCache> cache(cachedView, IID_ITBDSVCACHE);
    ASSERT_TRUE(cache);

    // fCommand holds the reference the builder returned until the loop takes it over. fItems is
    // the exact item list expected, and fCheck looks at further data where the command has some.
    struct Case {
        const char* fName;
        ICommand* fCommand;
        UIDList fItems;
        std::function<void(ICommand*)> fCheck = nullptr;
    };
    // The interface ID is a parameter because a command can hold several strings, as the one for a
    // project from a template does.
    const auto text = [](ICommand* c, PMIID iid) { return InterfacePtr<IStringData>(c, iid)->Get().GetUTF8String(); };
    const auto flag = [](ICommand* c, PMIID iid) { return InterfacePtr<IBoolData>(c, iid)->Get(); };
    const auto value = [](ICommand* c) { return InterfacePtr<IIntData>(c, IID_IINTDATA)->Get(); };
    // The source view first, then the view it is copied to; the comparison of the lists depends on
    // that order.
    UIDList copyItems(view);
    copyItems.Append(UID(1003));

    std::vector<Case> cases = {
        {"new project", commands->QueryTBNewProjectCmd("Shirts"), workspace,
         [&](ICommand* c) { EXPECT_EQ(text(c, IID_ISTRINGDATA), "Shirts"); }},
        {"load project by name", commands->QueryTBLoadProjectCmd("Shirts", 1), workspace,
         [&](ICommand* c) {
             EXPECT_EQ(text(c, IID_ISTRINGDATA), "Shirts");
             EXPECT_TRUE(flag(c, IID_IBOOLDATA));
         }},
        {"load project", commands->QueryTBLoadProjectCmd(project), UIDList(project)},
        {"save project", commands->QueryTBSaveProjectCmd(project, "Copy", 1), UIDList(project),
         [&](ICommand* c) {
             EXPECT_EQ(text(c, IID_ISTRINGDATA), "Copy");
             EXPECT_TRUE(flag(c, IID_IBOOLDATA));
         }},
        {"new project from template", commands->QueryTBNewProjectFromTemplateCmd("New", 1, "second", "third"),
         workspace,
         [&](ICommand* c) {
             // The three strings sit under three interface IDs, and their values differ so that a
             // mix-up would show.
             EXPECT_EQ(text(c, IID_ISTRINGDATA), "New");
             EXPECT_EQ(text(c, IID_ITBTEMPLATESECONDSTRINGDATA), "second");
             EXPECT_EQ(text(c, IID_ITBTEMPLATETHIRDSTRINGDATA), "third");
             EXPECT_TRUE(flag(c, IID_IBOOLDATA));
         }},
        {"synchronise project",
         commands->QueryTBSynchroniseProjectCmd(project, static_cast<ITBProject::eSynchronizeType>(2), 1),
         UIDList(project),
         [&](ICommand* c) {
             // The synchronise type is carried as its plain integer, so the enumerator cast from 2
             // is read back as 2.
             EXPECT_EQ(value(c), 2);
             EXPECT_TRUE(flag(c, IID_IBOOLDATA));
         }},
        {"purge deleted", commands->QueryTBPurgeDeletedCmd(project), UIDList(project)},
        {"pagination options", commands->QueryTBSetTBPaginationOptionsCmd(), UIDList()},
        {"create project storage", commands->QueryCreateProjectStorageCmd(project, "storage"), UIDList(project),
         [&](ICommand* c) {
             EXPECT_EQ(::GetClass(c), kTBCreateProjectStorageCmdBoss);
             EXPECT_EQ(text(c, IID_ISTRINGDATA), "storage");
             EXPECT_FALSE(flag(c, IID_IBOOLDATA));
         }},
        {"new view", commands->QueryTBDSVNewBossCmd(project, "View", 0, 1), UIDList(project),
         [&](ICommand* c) {
             EXPECT_EQ(text(c, IID_ISTRINGDATA), "View");
             // The builder was given 0 and 1 in this order. Different values show that each flag
             // ended up under its own interface.
             EXPECT_FALSE(flag(c, IID_IBOOLDATA));
             EXPECT_TRUE(flag(c, IID_ITBSHOWNEWVIEWDATA));
         }},
        {"delete view", commands->QueryTBDSVDeleteBossCmd(view), UIDList(view)},
        {"copy view", commands->QueryTBDSVCopyBossCmd(view, UIDRef(db, UID(1003))), copyItems},
        {"update view cache", commands->QueryTBDSVUpdateCacheCmd(view, -3), UIDList(view),
         [&](ICommand* c) { EXPECT_EQ(value(c), -3); }},
        {"populate view", commands->QueryTBDSVPopulateCmd(view), UIDList(view)},
        {"flush view cache", commands->QueryTBDSVFlushCacheCmd(cache), UIDList(cachedView)},
        {"set panel file", commands->QueryTBDSVSetPanelFileCmd(view, IDFile("/panels/view.xml")), UIDList(view),
         [&](ICommand* c) {
             EXPECT_EQ(InterfacePtr<IFileData>(c, IID_IFILEDATA)->Get(), IDFile("/panels/view.xml"));
         }},
        {"lock view", commands->QueryTBDSVSetLockCmd(view, -32768), UIDList(view),
         [&](ICommand* c) { EXPECT_EQ(value(c), -32768); }},
        {"adopt field definitions", commands->QueryTBDSVAdoptFieldDefinitionsCmd(view), UIDList(view)},
        {"tags viewing", commands->QueryTBSetTagsViewingPrefsCmd(ITBDisplayTagsData::kMarkersHidden, view),
         UIDList(view),
         [&](ICommand* c) {
             EXPECT_EQ(::GetClass(c), kTBSetTagsViewingPrefsCmdBoss);
             EXPECT_EQ(InterfacePtr<ITBDisplayTagsData>(c, IID_ITBDISPLAYTAGSDATA)->Get(),
                       ITBDisplayTagsData::kMarkersHidden);
         }},
    };

    PMString unavailable("0x53500kTBCommandNotAvailableKey");
    // Translated first, because the error text from ProcessCommand is compared with the translated
    // message and not with the key.
    unavailable.Translate();
    for (Case& c : cases) {
        SCOPED_TRACE(c.fName);
        // Takes over the builder's reference, so the command is released at the end of each round,
        // also when `continue` cuts the round short.
        InterfacePtr<ICommand> command(c.fCommand);
        ASSERT_TRUE(command);
        EXPECT_EQ(command->GetItemListReference(), c.fItems);
        // Checked before processing, so the data is what the builder put in and not what running
        // the command made of it.
        if (c.fCheck) c.fCheck(command.get());
        PMString error;
        const ErrorCode result = commands->ProcessCommand(command.get(), kFalse, &error);
        // The project lifecycle, adopting field definitions, the view cache and the marker
        // display are built: their commands fail for this workspace's reasons (no such
        // provider, folder or project, a view that is no document), or, loading a project
        // that is none or caching an empty view, do nothing.
        static const std::set<std::string> kBuilt{"new project",
                                                  "load project by name",
                                                  "load project",
                                                  "save project",
                                                  "create project storage",
                                                  "synchronise project",
                                                  "purge deleted",
                                                  "adopt field definitions",
                                                  "update view cache",
                                                  "flush view cache",
                                                  "tags viewing",
                                                  "new project from template",
                                                  "new view",
                                                  "delete view",
                                                  "copy view",
                                                  "populate view",
                                                  "set panel file",
                                                  "lock view",
                                                  "pagination options"};
        // The lookup goes by the case's name, so a case that is renamed must be renamed in the set
        // as well.
        if (kBuilt.count(c.fName)) {
            // The result itself is not checked here, since some of these commands fail and others
            // do nothing. What matters is that the message is not the one for an unavailable
            // command.
            EXPECT_NE(error.GetUTF8String(), unavailable.GetUTF8String());
            // A command that failed may leave the global error code set, and the next case must
            // not start with it.
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            continue;
        }
        EXPECT_EQ(result, kFailure);
        EXPECT_EQ(error.GetUTF8String(), unavailable.GetUTF8String());
        EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    }
    // Checked once for all the cases: errors come back through the `error` argument and none of
    // them may raise an alert.
    EXPECT_TRUE(Alerts().empty());
}

// The document fixture and dumper: what a built document dumps to, that the dump survives
// a save and reopen unchanged (UIDs included), and how text is escaped.

#include "../StartedHostTest.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "objectmodel/ObjectModelStartup.h"
#include "session/SessionSetup.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "testing/TestAttributes.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/FrameUtils.h"
#include "layout/IGraphicAttributeUtils.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "layout/ITextColumns.h"
#include "layout/ITransformFacade.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/IRangeData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/Utils.h"
#include "text/IStoryLockData.h"
#include "text/TextIDs.h"

#include <gtest/gtest.h>

#include <filesystem>

class DocumentDumperTest : public StartedHostTest {
protected:
    DocumentDumperTest() : StartedHostTest("testing") {}

    // The first page of the document.
    static UID GetPage(IDataBase* db)
    {
        InterfacePtr<ISpreadList> spreads(db, db->GetRootUID(), IID_ISPREADLIST);
        InterfacePtr<ISpread> spread(db, spreads->GetNthSpreadUID(0), IID_ISPREAD);
        return spread->GetNthPageUID(0);
    }
};

TEST_F(DocumentDumperTest, BuiltDocumentDumpsAndComesBackFromItsFileUnchanged)
{
    DocumentBuilder builder;
    // The text has 14 characters: "Price", a no-break space, a U+FEFF, "12", a U+FEFF, a tab and
    // "EUR". The final paragraph mark makes the story 15 long. The second run, at 6 for 4, covers
    // "12" with the U+FEFF on either side, which leaves the no-break space as a run of its own.
    const UIDRef document =
        builder.Pages(2)
            .TextFrame(0, PMRect(36, 36, 300, 200), WideString(std::u16string_view(u"Price\u00A0\uFEFF12\uFEFF\tEUR")))
            .Run(0, 5, {TestAttributes::PointSize(14), TestAttributes::FontStyle(PMString("Bold"))})
            .Run(6, 4, {TestAttributes::FillColor(UID(2))})
            .ThreadedFrame(1, PMRect(36, 36, 300, 100.5))
            .Build();
    ASSERT_TRUE(document.GetDataBase());

    // The UIDs are spelled out, so anything that makes the host or the builder create objects in
    // another number or order changes this text. All 15 characters fit the first frame, hence
    // "shows 0 15" there and an empty "shows 15 0" in the threaded one.
    const std::string expected =
        "layer uid 3 \"Layer 1\" shown unlocked active\n"
        "spread uid 4 pages 1\n"
        "  page layer uid 5\n"
        "    page uid 7 \"1\" bounds 0 0 612 792 margins 36 36 36 36\n"
        "  layer uid 6 of uid 3\n"
        "    spline uid 15 bounds 36 36 300 200 text uid 16\n"
        "      text frame uid 16 story uid 12 thread 0\n"
        "        column uid 17 bounds 36 36 300 200 shows 0 15\n"
        "spread uid 8 pages 1\n"
        "  page layer uid 9\n"
        "    page uid 11 \"2\" bounds 0 0 612 792 margins 36 36 36 36\n"
        "  layer uid 10 of uid 3\n"
        "    spline uid 18 bounds 36 36 300 100.5 text uid 19\n"
        "      text frame uid 19 story uid 12 thread 1\n"
        "        column uid 20 bounds 36 36 300 100.5 shows 15 0\n"
        "story uid 12 length 15 frames 16 19\n"
        "  text \"Price\xC2\xA0<FEFF>12<FEFF><0009>EUR<000D>\"\n"
        "  run 0 5: 0x1B03 14 pt; 0xF08001 font style Bold\n"
        "  run 5 1: none\n"
        "  run 6 4: 0x1B01 fill colour UID 2\n"
        "  run 10 5: none\n";
    EXPECT_EQ(DocumentDumper::Dump(document), expected);

    const IDFile file(fSandbox / "dump.tzd");
    ASSERT_EQ(DocumentManager::Get().SaveDocumentAs(document, file), kSuccess);
    ASSERT_EQ(DocumentManager::Get().CloseDocument(document), kSuccess);
    // The reopened document is held to the same literal text and not just to a second dump, so
    // UIDs, runs and layout must all come back as they were.
    UIDRef reopened;
    ASSERT_EQ(DocumentManager::Get().OpenDocument(file, &reopened), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(reopened), expected);
}

// A plain TEST without the fixture: escaping is a function of the text alone and needs no started
// host.
TEST(DocumentDumperEscapeTest, CharactersThatDoNotShowAreWrittenAsCodes)
{
    const struct {
        std::u16string text;
        std::string expected;
    } cases[] = {
        {u"plain text", "plain text"},
        {u"\uFEFFfield\uFEFF", "<FEFF>field<FEFF>"},
        {u"a\rb\nc\td", "a<000D>b<000A>c<0009>d"},
        {u"<b>", "<003C>b>"},
        {u"zero\u200Bwidth", "zero<200B>width"},
        {u"caf\u00E9 \u20AC", "caf\xC3\xA9 \xE2\x82\xAC"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {std::u16string(1, u'\xD800') + u"x", "<D800>x"},
        {u"\uE00Bgroup", "<E00B>group"},
    };
    for (const auto& c : cases) EXPECT_EQ(DocumentDumper::EscapeText(WideString(c.text)), c.expected);
}

// What bounds alone do not tell: shapes, strokes, matrices, images, columns, insets and the
// items anchored in a story's text.
TEST_F(DocumentDumperTest, GeometryFramesAndAnchoredItemsDumpAsText)
{
    DocumentBuilder builder;
    // U+FFFC at index 1 is the place holder that the spline is anchored to further down.
    const UIDRef document =
        builder.TextFrame(0, PMRect(36, 36, 336, 136), WideString(std::u16string_view(u"A\uFFFC"))).Build();
    IDataBase* db = document.GetDataBase();
    // This yields the layer for items on the page, uid 6 in the dump, and not the page layer uid 5
    // under which the page itself is listed.
    const UIDRef layer = PageItemUtils::GetPageItemParent(UIDRef(db, GetPage(db)));
    // UIDs are given out in order of creation: oval 14, frame 15, image 16, the spline to be
    // anchored 17. The second column and the inline then get 18 and 19. Reordering these steps
    // renumbers the expected dump.
    const UIDRef oval = FrameUtils::CreateSpline(layer, PMRect(100, 300, 200, 350), IPathGeometry::kOval);
    const UIDRef frame = FrameUtils::CreateSpline(layer, PMRect(300, 300, 400, 400));
    // 300 by 150 pixels at 144 per inch make 150 by 75 points. Placed at the frame's corner
    // 300,300 the image reaches 450,375, beyond the frame's right edge at 400, and the frame keeps
    // its size.
    const UIDRef image = FrameUtils::CreateImageItem(db, 300, 150, 144);
    const UIDRef inlined = FrameUtils::CreateSpline(layer, PMRect(0, 0, 20, 10));
    ASSERT_TRUE(oval.GetDataBase() && frame.GetDataBase() && image.GetDataBase() && inlined.GetDataBase());
    // Holds the command while it is processed and turns a null one into kFailure, so a creator
    // that refuses fails the assertion instead of crashing the test.
    const auto run = [](ICommand* made) {
        InterfacePtr<ICommand> command(made);
        return command ? CmdUtils::ProcessCommand(command) : kFailure;
    };
    ASSERT_EQ(run(Utils<IGraphicAttributeUtils>()->CreateStrokeWeightCmd(UIDList(oval), 2)), kSuccess);
    // The oval is 100 wide and 50 high around 150,325. A quarter turn about that centre swaps the
    // sides, which gives the dumped bounds 125 275 175 375.
    ASSERT_EQ(Utils<ITransformFacade>()->TransformItems(UIDList(oval), Transform::PasteboardCoordinates(),
                                                        Transform::TransformOrigin::FromPointIndex(PMRect::kCenter),
                                                        Transform::TransformValue::RotateBy(90)),
              kSuccess);
    ASSERT_EQ(run(FrameUtils::CreatePlaceItemInFrameCmd(image, frame)), kSuccess);
    // The frame is 300 wide and the gutter 12, so each column gets (300 - 12) / 2 = 144 points: 36
    // to 180 and 192 to 336. The first column keeps its uid 13.
    InterfacePtr<ICommand> columns(CmdUtils::CreateCommand(kChangeNumOfColumnsCmdBoss));
    InterfacePtr<ITextColumns> count(columns, IID_ITEXTCOLUMNS);
    count->SetNumberOfColumns(2);
    columns->SetItemList(UIDList(builder.GetFrame(0)));
    ASSERT_EQ(CmdUtils::ProcessCommand(columns), kSuccess);
    // The command takes the story as its item, the place holder as its range (index 1, length 1)
    // and the spline as its data. All three have to be set before it is processed.
    InterfacePtr<ICommand> anchor(CmdUtils::CreateCommand(kChangeILGCmdBoss));
    InterfacePtr<IRangeData> range(anchor, IID_IRANGEDATA);
    InterfacePtr<IUIDData> item(anchor, IID_IUIDDATA);
    range->Set(1, 1);
    item->Set(inlined);
    anchor->SetItemList(UIDList(builder.GetStory(0)));
    ASSERT_EQ(CmdUtils::ProcessCommand(anchor), kSuccess);

    // The anchored spline is no longer listed under the layer but under the story's inline. It
    // keeps its 20 by 10 size and stands at x 43.8, after the "A" that starts at 36, so a change
    // in how wide that letter is set moves it.
    const std::string expected =
        "layer uid 3 \"Layer 1\" shown unlocked active\n"
        "spread uid 4 pages 1\n"
        "  page layer uid 5\n"
        "    page uid 7 \"1\" bounds 0 0 612 792 margins 36 36 36 36\n"
        "  layer uid 6 of uid 3\n"
        "    spline uid 11 bounds 36 36 336 136 text uid 12\n"
        "      text frame uid 12 story uid 8 thread 0 columns 2 gutter 12\n"
        "        column uid 13 bounds 36 36 180 136 shows 0 3\n"
        "        column uid 18 bounds 192 36 336 136 shows 3 0\n"
        "    spline uid 14 bounds 125 275 175 375 oval stroke 2 angle 90\n"
        "    spline uid 15 bounds 300 300 400 400\n"
        "      image uid 16 bounds 300 300 450 375 pixels 300 150 at 144\n"
        "story uid 8 length 3 frames 12\n"
        "  text \"A<FFFC><000D>\"\n"
        "  run 0 3: none\n"
        "  inline uid 19 story uid 8 index 1 in uid 13\n"
        "    spline uid 17 bounds 43.8 36 63.8 46\n";
    EXPECT_EQ(DocumentDumper::Dump(document), expected);
}

// A story's locks show on its line of the dump and come back from the file.
TEST_F(DocumentDumperTest, StoryLocksDumpAndAreSaved)
{
    DocumentBuilder builder;
    const UIDRef document = builder.Pages(1).TextFrame(0, PMRect(36, 36, 300, 200), "Locked").Build();
    InterfacePtr<IStoryLockData> locks(builder.GetStory(0), IID_ISTORYLOCKDATA);
    ASSERT_TRUE(locks);
    // The locks are set directly on the story's interface and not by a command, so the two changes
    // are enclosed in a command sequence here.
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    locks->SetInsertLock(kTrue);
    locks->SetAttributeLock(kTrue);
    CmdUtils::EndCommandSequence(sequence);
    const std::string dump = DocumentDumper::Dump(document);
    // The search text runs to the line break, which pins the two lock words to the end of the
    // story's line, in this order and with nothing after them.
    EXPECT_NE(dump.find(" frames 12 insert-locked attribute-locked\n"), std::string::npos) << dump;

    const IDFile file(fSandbox / "locked.tzd");
    ASSERT_EQ(DocumentManager::Get().SaveDocumentAs(document, file), kSuccess);
    ASSERT_EQ(DocumentManager::Get().CloseDocument(document), kSuccess);
    UIDRef reopened;
    ASSERT_EQ(DocumentManager::Get().OpenDocument(file, &reopened), kSuccess);
    // Compared with the dump taken before saving, so the rest of the document is checked along
    // with the locks.
    EXPECT_EQ(DocumentDumper::Dump(reopened), dump);
}

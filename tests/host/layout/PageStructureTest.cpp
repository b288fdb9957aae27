// Pages, page strings and sections; adding, deleting and duplicating spreads and pages; the
// layout utilities' owner page and page type.

#include "StructureTestFixture.h"

#include "layout/IDocumentLayer.h"
#include "layout/IGeometry.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/ILayerList.h"
#include "layout/ILayoutUtils.h"
#include "layout/IMasterOverrideList.h"
#include "layout/IMasterPage.h"
#include "layout/IMasterSpreadList.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IPageList.h"
#include "layout/ISection.h"
#include "layout/ISectionList.h"
#include "layout/ISpread.h"
#include "layout/LayerCommandUtils.h"
#include "layout/PageCommandUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/Utils.h"
#include "text/IStoryList.h"

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

// Runs the page, spread, section and master commands on documents made by the fixture and reads
// the results back through the page, section, spread and layer lists. Most tests dump the document
// just before and just after a command and hand both texts to ExpectUndoRedo, which steps back and
// forward over the last command and leaves the document undone. A test that goes on from the
// changed state must therefore redo first. Two further tests cover the layout utilities' answers
// about pages and the page list's index.
SectionNumbering Numbering(const char* prefix, int32 start, SectionNumbering::Style style, bool16 includePrefix)
{
    SectionNumbering numbering;
    numbering.fPrefix = PMString(prefix, PMString::kDontTranslateDuringCall);
    // This also takes kContinueNumbering in place of a number, and the section then counts on from
    // the page before it.
    numbering.fStartNumber = start;
    numbering.fStyle = style;
    numbering.fIncludePrefix = includePrefix;
    return numbering;
}

// Returns -1 when the root object carries no story list. That differs from the 0 of a document
// without stories, so a comparison with an expected count fails instead of passing by chance.
int32 StoryCount(IDataBase* db)
{
    InterfacePtr<IStoryList> stories(db, db->GetRootUID(), IID_ISTORYLIST);
    return stories ? stories->GetAllTextModelCount() : -1;
}

}  // namespace

// Lays two sections over five pages: A- starts at page index 2 with number 10, and B starts at
// index 4 and continues the count. The numbers are then 1, 2, 10, 11 and 12, and the table below
// asks for them with different options.
TEST_F(StructureTest, PageStringsFollowTheSectionsAndTheirOptions)
{
    IDataBase* db = NewDocument(5);
    ASSERT_TRUE(db);
    InterfacePtr<IPageList> pages(db, db->GetRootUID(), IID_IPAGELIST);
    InterfacePtr<ISectionList> sections(db, db->GetRootUID(), IID_ISECTIONLIST);
    ASSERT_TRUE(pages && sections);
    ASSERT_EQ(pages->GetPageCount(), 5);
    for (int32 i = 0; i < 5; ++i) {
        PMString name;
        pages->GetPageString(PageAt(db, i), &name);
        EXPECT_EQ(name, PMString::AsNumber(i + 1)) << "no sections: plain numbers";
    }

    // RunForItems hands back the items the command made, here the new section, whose UID is needed
    // for the lookups further down. Run, used for the second section, gives just the error code.
    const UIDList made = RunForItems(PageCommandUtils::CreateNewSectionCmd(
        List(db, {PageAt(db, 2)}), Numbering("A-", 10, SectionNumbering::kLowerRoman, kFalse)));
    ASSERT_EQ(made.Length(), 1);
    // Dumped between the two commands because ExpectUndoRedo at the end steps back over the second
    // one alone.
    const std::string oneSection = DocumentDumper::Dump(db);
    ASSERT_EQ(Run(PageCommandUtils::CreateNewSectionCmd(
                  List(db, {PageAt(db, 4)}),
                  Numbering("B", SectionNumbering::kContinueNumbering, SectionNumbering::kUpperLetters, kTrue))),
              kSuccess);
    const std::string twoSections = DocumentDumper::Dump(db);

    // Page index 4 shows how the options combine. Its section continues from 10 and 11, so its
    // number is 12, written L in upper letters. The section asks for its prefix, which gives BL;
    // if that wish is ignored the result is L. With the prefix asked for outright and the style
    // turned off, the result is B12.
    const struct {
        int32 fPage;
        // In call order: fPrefix asks for the prefix outright, fAbsolute for the plain position in
        // the document, fStyle for the section's number style instead of arabic digits, and
        // fSectionAsks lets the section's own fIncludePrefix add the prefix. The absolute position
        // overrides the style too: page index 3 gives 4, not iv.
        bool16 fPrefix, fAbsolute, fStyle, fSectionAsks;
        const char* fExpected;
    } cases[] = {
        {0, kFalse, kFalse, kTrue, kTrue, "1"},    {1, kTrue, kFalse, kTrue, kTrue, "2"},
        {2, kFalse, kFalse, kTrue, kTrue, "x"},    {2, kTrue, kFalse, kTrue, kTrue, "A-x"},
        {2, kTrue, kFalse, kFalse, kTrue, "A-10"}, {3, kFalse, kFalse, kTrue, kTrue, "xi"},
        {3, kFalse, kTrue, kTrue, kTrue, "4"},     {4, kFalse, kFalse, kTrue, kTrue, "BL"},
        {4, kFalse, kFalse, kTrue, kFalse, "L"},   {4, kTrue, kFalse, kFalse, kFalse, "B12"},
    };
    for (const auto& c : cases) {
        PMString fromPages;
        PMString fromSections;
        pages->GetPageString(PageAt(db, c.fPage), &fromPages, c.fPrefix, c.fAbsolute, c.fStyle, c.fSectionAsks);
        // The section list is asked with the same arguments as the page list, since the two must
        // agree for a caller that uses either one.
        sections->GetPageString(PageAt(db, c.fPage), &fromSections, c.fPrefix, c.fAbsolute, c.fStyle, c.fSectionAsks);
        EXPECT_EQ(fromPages.GetUTF8String(), c.fExpected) << "page " << c.fPage;
        EXPECT_EQ(fromSections, fromPages);
    }
    // The continued section has no start number of its own. Its first page takes 12 because the
    // section before it counted 10 and 11 on page indices 2 and 3.
    EXPECT_EQ(sections->GetPageNumber(PageAt(db, 4)), 12);
    EXPECT_FALSE(sections->GetSectionForPage(PageAt(db, 1)).IsValid()) << "before the first section";
    // No section starts on page index 3. The lookup has to go back to the nearest start before it,
    // while GetSectionStartingAt below is asked about the starting page itself.
    EXPECT_EQ(sections->GetSectionForPage(PageAt(db, 3)), made[0]);
    EXPECT_EQ(sections->GetSectionStartingAt(PageAt(db, 2)), made[0]);
    // The text is matched up to its line end. This also shows that the first section, which does
    // not put its prefix in page numbers, is dumped without the prefix-in-numbers mark that the
    // second one has.
    EXPECT_THAT(twoSections, HasSubstr("section uid " + std::to_string(made[0].Get()) + " start page uid " +
                                       std::to_string(PageAt(db, 2).Get()) + " prefix \"A-\" number 10 lower-roman\n"));
    EXPECT_THAT(twoSections, HasSubstr(" prefix \"B\" number continued upper-letters prefix-in-numbers\n"));
    // The dump holds the finished page strings too, so undoing a section has to bring back the old
    // numbers as well as remove the section.
    EXPECT_THAT(twoSections, HasSubstr("\"xi\" bounds"));

    ExpectUndoRedo(db, oneSection, twoSections);
}

TEST_F(StructureTest, SectionsAreChangedAndRemovedByPageOrBySection)
{
    IDataBase* db = NewDocument(3);
    const UIDList made = RunForItems(PageCommandUtils::CreateNewSectionCmd(
        List(db, {PageAt(db, 1)}), Numbering("", 5, SectionNumbering::kArabic, kFalse)));
    ASSERT_EQ(made.Length(), 1);
    InterfacePtr<ISectionList> sections(db, db->GetRootUID(), IID_ISECTIONLIST);

    // The same page again changes that section rather than making a second one.
    EXPECT_EQ(RunForItems(PageCommandUtils::CreateNewSectionCmd(List(db, {PageAt(db, 1)}),
                                                                Numbering("", 7, SectionNumbering::kArabic, kFalse))),
              made);
    EXPECT_EQ(sections->GetSectionCount(), 1);
    // The section starts at page index 1, now with 7 instead of 5, so the page after it is 8. The
    // value 6 here would mean that the change had not reached the numbering.
    EXPECT_EQ(sections->GetPageNumber(PageAt(db, 2)), 8);

    const std::string before = DocumentDumper::Dump(db);
    EXPECT_NE(Run(PageCommandUtils::CreateNewSectionCmd(List(db, {PageAt(db, 2)}),
                                                        Numbering("", 0, SectionNumbering::kArabic, kFalse))),
              kSuccess)
        << "page numbers start at 1";
    EXPECT_NE(Run(PageCommandUtils::CreateRemoveSectionCmd(List(db, {PageAt(db, 2)}))), kSuccess)
        << "page 3 starts no section";
    // One comparison serves both refused commands: a command that fails must leave the document as
    // it was.
    EXPECT_EQ(DocumentDumper::Dump(db), before);

    // As the plug-ins do it: the section command by class, its flag set to false, the section listed.
    InterfacePtr<ICommand> remove(CmdUtils::CreateCommand(kSectionCmdBoss));
    InterfacePtr<IBoolData> keep(remove, IID_IBOOLDATA);
    ASSERT_TRUE(keep);
    // The flag says whether the section is to stay, so false turns the command that makes and
    // changes sections into one that removes them.
    keep->Set(kFalse);
    // The list holds the section's own UID. CreateRemoveSectionCmd above was given a page instead,
    // so the command has to accept either way of naming a section.
    remove->SetItemList(made);
    ASSERT_EQ(CmdUtils::ProcessCommand(remove), kSuccess);
    EXPECT_EQ(sections->GetSectionCount(), 0);
    // The section object itself is gone from the database, not just its entry in the section list.
    EXPECT_FALSE(db->IsValidUID(made[0]));
    ExpectUndoRedo(db, before, DocumentDumper::Dump(db));
}

// Deletes page indices 1 and 2 of four. Each of the two starts a section and holds a text frame,
// so items, stories, spreads and sections all have to follow in one command.
TEST_F(StructureTest, DeletingPagesTakesTheirItemsAndMovesTheirSections)
{
    IDataBase* db = NewDocument(4);
    // The pages are kept by UID because their indices shift: after the deletion, the page that was
    // at index 3 is at index 1.
    const UIDRef page1(db, PageAt(db, 1));
    const UIDRef page2(db, PageAt(db, 2));
    const UID page3 = PageAt(db, 3);
    const UIDRef onPage1 = Frame(page1, PMRect(36, 36, 200, 200), true);
    const UIDRef onPage2 = Frame(page2, PMRect(36, 36, 200, 200), true);
    // Made without the last argument, this frame has no story. The two made with true account for
    // the story count of 2 below, and so for the 0 after the deletion.
    const UIDRef kept = Frame(UIDRef(db, page3), PMRect(36, 36, 200, 200));
    ASSERT_TRUE(onPage1.GetDataBase() && onPage2.GetDataBase() && kept.GetDataBase());
    const UIDList first = RunForItems(
        PageCommandUtils::CreateNewSectionCmd(UIDList(page1), Numbering("P", 20, SectionNumbering::kArabic, kTrue)));
    const UIDList second = RunForItems(
        PageCommandUtils::CreateNewSectionCmd(UIDList(page2), Numbering("Q", 30, SectionNumbering::kArabic, kTrue)));
    // Drops the undo steps of the setup, so that the history starts from the state dumped next.
    CmdUtils::DiscardHistory(db);
    ASSERT_EQ(StoryCount(db), 2);
    const std::string before = DocumentDumper::Dump(db);

    ASSERT_EQ(Run(PageCommandUtils::CreateDeletePageCmd(List(db, {page1.GetUID(), page2.GetUID()}))), kSuccess);
    InterfacePtr<IPageList> pages(db, db->GetRootUID(), IID_IPAGELIST);
    InterfacePtr<ISectionList> sections(db, db->GetRootUID(), IID_ISECTIONLIST);
    EXPECT_EQ(pages->GetPageCount(), 2);
    InterfacePtr<ISpreadList> spreads(db, db->GetRootUID(), IID_ISPREADLIST);
    EXPECT_EQ(spreads->GetSpreadCount(), 2) << "emptied spreads go";
    EXPECT_FALSE(db->IsValidUID(onPage1.GetUID()));
    EXPECT_FALSE(db->IsValidUID(onPage2.GetUID()));
    EXPECT_TRUE(db->IsValidUID(kept.GetUID()));
    EXPECT_EQ(StoryCount(db), 0) << "a story goes with its last frame";
    // The later section takes the next page left; the earlier one has no page of its own left.
    ASSERT_EQ(sections->GetSectionCount(), 1);
    EXPECT_EQ(sections->GetNthSectionUID(0), second[0]);
    EXPECT_FALSE(db->IsValidUID(first[0]));
    PMString name;
    pages->GetPageString(page3, &name);
    // Section Q started with 30 on a deleted page. Its start moves to the remaining page at the
    // old index 3 and the start number moves with it, so that page reads Q30 rather than Q31.
    // Section P covered just its one deleted page and goes.
    EXPECT_EQ(name, PMString("Q30"));
    const std::string after = DocumentDumper::Dump(db);
    EXPECT_NE(after, before);
    ExpectUndoRedo(db, before, after);

    // ExpectUndoRedo leaves the deletion undone, so the document has its four pages again and the
    // loop below can reach indices 0 to 3.
    const std::string undone = DocumentDumper::Dump(db);
    UIDList all(db);
    for (int32 i = 0; i < 4; ++i) all.Append(PageAt(db, i));
    // Deleting the whole list would leave no page, so the command refuses it as a whole instead of
    // deleting some of the pages.
    EXPECT_NE(Run(PageCommandUtils::CreateDeletePageCmd(all)), kSuccess) << "a document keeps a page";
    EXPECT_EQ(DocumentDumper::Dump(db), undone);
}

TEST_F(StructureTest, DeletingOnePageOfASpreadKeepsTheOtherAndItsItems)
{
    // Two pages at two to a spread, so both lie on one spread, which must survive when one of them
    // is deleted.
    IDataBase* db = NewDocument(2, 2);
    const UIDRef left(db, PageAt(db, 0));
    const UIDRef right(db, PageAt(db, 1));
    const UIDRef onLeft = Frame(left, PMRect(10, 10, 100, 100));
    const UIDRef onRight = Frame(right, PMRect(10, 10, 100, 100));
    // Mostly on the right page, though it starts on the left one.
    const UIDRef straddling = Frame(left, PMRect(500, 10, 900, 100));
    const std::string before = DocumentDumper::Dump(db);

    ASSERT_EQ(Run(PageCommandUtils::CreateDeletePageCmd(UIDList(right))), kSuccess);
    EXPECT_TRUE(db->IsValidUID(onLeft.GetUID()));
    EXPECT_FALSE(db->IsValidUID(onRight.GetUID()));
    // The frame was made through the left page, but it spans 500 to 900 and its centre is at 700,
    // beyond the left page's width of 612. An item belongs to the page its centre lies on, so this
    // one goes with the right page.
    EXPECT_FALSE(db->IsValidUID(straddling.GetUID()));
    InterfacePtr<ISpread> spread(db, SpreadAt(db, 0), IID_ISPREAD);
    EXPECT_EQ(spread->GetNumPages(), 1);
    // The last argument is worked out before the call starts, so it captures the state with the
    // page deleted, ahead of the helper's first undo.
    ExpectUndoRedo(db, before, DocumentDumper::Dump(db));
}

TEST_F(StructureTest, NewAndDeletedSpreadsAreUndoable)
{
    IDataBase* db = NewDocument(1);
    const UIDRef document(db, db->GetRootUID());
    const std::string before = DocumentDumper::Dump(db);
    // Asks for a spread of two pages at spread position 0, in front of the existing one. The page
    // count below is therefore 1 + 2 = 3.
    const UIDList made = RunForItems(PageCommandUtils::CreateNewSpreadCmd(document, 2, 0));
    ASSERT_EQ(made.Length(), 1);
    EXPECT_EQ(SpreadAt(db, 0), made[0]) << "at the asked position";
    InterfacePtr<IPageList> pages(db, db->GetRootUID(), IID_IPAGELIST);
    EXPECT_EQ(pages->GetPageCount(), 3);
    const std::string after = DocumentDumper::Dump(db);
    ExpectUndoRedo(db, before, after);
    // The helper ended with the new spread undone, so it has to be redone before it can be
    // deleted. It returns under the same UID, which keeps the list in made usable.
    ASSERT_EQ(CmdUtils::Redo(db), kSuccess);

    ASSERT_EQ(Run(PageCommandUtils::CreateDeleteSpreadCmd(made)), kSuccess);
    // Making the spread and then deleting it must give exactly the first dump, so nothing that
    // came with the spread may remain.
    EXPECT_EQ(DocumentDumper::Dump(db), before);
    EXPECT_NE(Run(PageCommandUtils::CreateDeleteSpreadCmd(UIDList(UIDRef(db, SpreadAt(db, 0))))), kSuccess)
        << "a document keeps a spread";
    // A spread needs at least one page, so a page count of 0 is refused.
    EXPECT_NE(Run(PageCommandUtils::CreateNewSpreadCmd(document, 0)), kSuccess);
}

TEST_F(StructureTest, DuplicatedSpreadsCarryPagesItemsStoriesMastersAndOverrides)
{
    IDataBase* db = NewDocument(1);
    const UIDRef document(db, db->GetRootUID());
    const UIDList master = RunForItems(
        PageCommandUtils::CreateNewMasterSpreadCmd(document, 1, PMString("A", PMString::kDontTranslateDuringCall),
                                                   PMString("Body", PMString::kDontTranslateDuringCall)));
    ASSERT_EQ(master.Length(), 1);
    const UIDRef page(db, PageAt(db, 0));
    // The master is applied before the override is made, so that the item overridden below lies on
    // the page's own master.
    ASSERT_EQ(Run(PageCommandUtils::CreateApplyMasterSpreadCmd(UIDList(page), master.GetRef(0))), kSuccess);
    InterfacePtr<ISpread> masterSpread(master.GetRef(0), IID_ISPREAD);
    // This frame is placed on the master spread's page, not on a document page. The override
    // further down makes its counterpart on the document page.
    const UIDRef masterItem = Frame(UIDRef(db, masterSpread->GetNthPageUID(0)), PMRect(0, 0, 50, 50));
    const UIDRef frame = Frame(page, PMRect(72, 72, 300, 300), true);
    ASSERT_EQ(Run(PageCommandUtils::CreateOverrideMasterPageItemCmd(UIDList(masterItem), page)), kSuccess);
    CmdUtils::DiscardHistory(db);
    const std::string before = DocumentDumper::Dump(db);

    // The source spread and the target document share a database here, so the copy can go on using
    // the same master and layers.
    const UIDList copies =
        RunForItems(PageCommandUtils::CreateDuplicateSpreadCmd(UIDList(UIDRef(db, SpreadAt(db, 0))), document));
    ASSERT_EQ(copies.Length(), 1);
    EXPECT_EQ(SpreadAt(db, 1), copies[0]);
    EXPECT_EQ(StoryCount(db), 2) << "the copied text frame has a story of its own";
    const UID copiedPage = PageAt(db, 1);
    InterfacePtr<IMasterPage> copiedMaster(db, copiedPage, IID_IMASTERPAGE);
    // The copied page refers to the same master spread as the original; the master is not copied
    // along with the page.
    EXPECT_EQ(copiedMaster->GetMasterSpreadUID(), master[0]);
    InterfacePtr<IMasterOverrideList> overrides(db, copiedPage, IID_IMASTEROVERRIDELIST);
    ASSERT_EQ(overrides->GetOverrideCount(), 1);
    // An override entry pairs a master item with the item that replaces it on the page. In the
    // copy, the first half still names the shared master item, while the second must name a new
    // item.
    EXPECT_EQ(overrides->GetNthMasterItem(0), masterItem.GetUID());
    const UID copiedOverride = overrides->GetNthOverrideItem(0);
    EXPECT_TRUE(copiedOverride.IsValid());
    InterfacePtr<IHierarchy> overrideHierarchy(db, copiedOverride, IID_IHIERARCHY);
    EXPECT_EQ(overrideHierarchy->GetSpreadUID(), copies[0]) << "the copy's own override, on the copy";
    // The copied page keeps its size: 612 is the page width that the frame positions in these
    // tests are worked out from.
    EXPECT_EQ(PageItemUtils::GetPasteboardBounds(UIDRef(db, PageAt(db, 1))).Width(), 612.0);
    const std::string after = DocumentDumper::Dump(db);
    EXPECT_NE(after, before);
    ExpectUndoRedo(db, before, after);
    // The document is in its undone state here, so this shows that undoing the copy did not take
    // the original frame with it.
    EXPECT_TRUE(db->IsValidUID(frame.GetUID()));
}

// A UID means something in its own database alone, so a spread copied to another document cannot
// keep its references to layers and masters. They are matched by name in the target, or made there
// if no match exists.
TEST_F(StructureTest, SpreadsCopiedIntoAnotherDocumentFindLayersAndMastersByName)
{
    IDataBase* source = NewDocument(1);
    const UIDRef sourceDocument(source, source->GetRootUID());
    ASSERT_EQ(Run(LayerCommandUtils::CreateNewLayerCmd(sourceDocument,
                                                       PMString("Prices", PMString::kDontTranslateDuringCall))),
              kSuccess);
    const UIDList sourceMaster = RunForItems(
        PageCommandUtils::CreateNewMasterSpreadCmd(sourceDocument, 1, PMString("B", PMString::kDontTranslateDuringCall),
                                                   PMString("Shop", PMString::kDontTranslateDuringCall)));
    const UIDRef sourcePage(source, PageAt(source, 0));
    ASSERT_EQ(Run(PageCommandUtils::CreateApplyMasterSpreadCmd(UIDList(sourcePage), sourceMaster.GetRef(0))), kSuccess);
    const UIDRef item = Frame(sourcePage, PMRect(100, 100, 200, 150), true);  // on the active layer "Prices"

    // The target has two pages on spreads of their own, so the copy is expected at spread index 2
    // and its page at page index 2.
    IDataBase* target = NewDocument(2);
    const UIDRef targetDocument(target, target->GetRootUID());
    // The target gets a master with the same names as the source's, but no layer called Prices.
    // The copy thus meets both cases: a master that is found and a layer that has to be made.
    const UIDList targetMaster = RunForItems(
        PageCommandUtils::CreateNewMasterSpreadCmd(targetDocument, 1, PMString("B", PMString::kDontTranslateDuringCall),
                                                   PMString("Shop", PMString::kDontTranslateDuringCall)));
    // The target's history alone is cleared, because the copy is a change to the target and is
    // undone there.
    CmdUtils::DiscardHistory(target);
    const std::string before = DocumentDumper::Dump(target);

    const UIDList copies = RunForItems(
        PageCommandUtils::CreateDuplicateSpreadCmd(UIDList(UIDRef(source, SpreadAt(source, 0))), targetDocument));
    ASSERT_EQ(copies.Length(), 1);
    // The command is given a spread of one database and must return items of the other, so the
    // list's database is checked before its UIDs are used.
    ASSERT_EQ(copies.GetDataBase(), target);
    EXPECT_EQ(SpreadAt(target, 2), copies[0]) << "after the last spread";
    InterfacePtr<ILayerList> layers(target, target->GetRootUID(), IID_ILAYERLIST);
    ASSERT_EQ(layers->GetLayerCount(), 2) << "the missing layer is made";
    InterfacePtr<IDocumentLayer> made(target, layers->GetNthLayerUID(1), IID_IDOCUMENTLAYER);
    EXPECT_EQ(made->GetName(), PMString("Prices"));
    InterfacePtr<IMasterPage> master(target, PageAt(target, 2), IID_IMASTERPAGE);
    // The copied page uses the master that the target already had, not a second one of the same
    // name brought over from the source.
    EXPECT_EQ(master->GetMasterSpreadUID(), targetMaster[0]);
    // The target had no text frame before, so the one story is that of the copied frame.
    EXPECT_EQ(StoryCount(target), 1);
    // Collects the items that the copied spread holds on its part of the Prices layer. If the
    // spread has no such part, the loop does not run and the empty list fails the length check
    // below, before its first entry is used.
    const UIDList onCopy = [&] {
        InterfacePtr<ISpread> spread(target, copies[0], IID_ISPREAD);
        InterfacePtr<IHierarchy> layer(target, spread->GetSpreadLayerUID(layers->GetNthLayerUID(1)), IID_IHIERARCHY);
        UIDList items(target);
        for (int32 i = 0; layer && i < layer->GetChildCount(); ++i) items.Append(layer->GetChildUID(i));
        return items;
    }();
    ASSERT_EQ(onCopy.Length(), 1);
    // The same place on its page: spreads keep their own coordinates.
    const PMRect sourceOnPage = PageItemUtils::GetPasteboardBounds(item);
    // Bounds in two documents cannot be compared directly. The page's own left and top are
    // subtracted from each, and both frames should then lie at 100, 100, where the source frame
    // was placed.
    const PMRect copyOnPage = PageItemUtils::GetPasteboardBounds(onCopy.GetRef(0));
    const PMRect sourcePageBounds = PageItemUtils::GetPasteboardBounds(sourcePage);
    const PMRect targetPageBounds = PageItemUtils::GetPasteboardBounds(UIDRef(target, PageAt(target, 2)));
    EXPECT_EQ(copyOnPage.Left() - targetPageBounds.Left(), sourceOnPage.Left() - sourcePageBounds.Left());
    EXPECT_EQ(copyOnPage.Top() - targetPageBounds.Top(), sourceOnPage.Top() - sourcePageBounds.Top());

    const std::string after = DocumentDumper::Dump(target);
    EXPECT_NE(after, before);
    ExpectUndoRedo(target, before, after);
}

TEST_F(StructureTest, OwnerPageAndPageTypeComeFromThePagesPlaces)
{
    // Three pages at three to a spread, each 612 wide, so they span 0 to 612, 612 to 1224 and 1224
    // to 1836 in the first page's coordinates.
    IDataBase* db = NewDocument(3, 3);
    Utils<ILayoutUtils> utils;
    ASSERT_TRUE(utils);
    const UIDRef first(db, PageAt(db, 0));
    const struct {
        // Ownership goes by the item's centre, not by its edges or its largest part. 600 to 700
        // has its centre at 650, on page index 1; -100 to 650 has it at 275, on index 0; 1300 to
        // 1900 has it at 1600, on index 2.
        PMRect fOnFirstPage;
        int32 fOwner;         // page index, -1 none
        int32 fNearestOwner;  // with the nearest page asked for
    } cases[] = {
        {PMRect(10, 10, 100, 100), 0, 0},       {PMRect(600, 10, 700, 100), 1, 1},  // centre on page 2
        {PMRect(-100, 10, 650, 100), 0, 0},                                         // centre on page 1
        {PMRect(1300, 10, 1900, 100), 2, 2},                                        // centre on page 3
        {PMRect(10, -300, 100, -200), -1, 0},                                       // above page 1, on the pasteboard
        {PMRect(1900, 900, 2000, 1000), -1, 2},                                     // below right of page 3
    };
    for (const auto& c : cases) {
        // Each item is made through the first page, even where it lies elsewhere, so the owner
        // must be worked out from the position and cannot be a record of where the item was made.
        const UIDRef item = Frame(first, c.fOnFirstPage);
        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        const UID expected = c.fOwner < 0 ? kInvalidUID : PageAt(db, c.fOwner);
        EXPECT_EQ(utils->GetOwnerPageUID(hierarchy), expected) << c.fOnFirstPage;
        // With kTrue, an item whose centre is on no page gets the nearest page instead of
        // kInvalidUID. For items that do lie on a page, the answer is the same as without it.
        EXPECT_EQ(utils->GetOwnerPageUID(hierarchy, kTrue), PageAt(db, c.fNearestOwner)) << c.fOnFirstPage;
    }
    // The type comes from the place in the spread: the first of several pages is a left page, the
    // last a right page, and one in between is neither. A page alone on its spread, as in the
    // second document, is neither as well.
    EXPECT_EQ(utils->GetPageType(first), ILayoutUtils::kLeftPage);
    EXPECT_EQ(utils->GetPageType(UIDRef(db, PageAt(db, 1))), ILayoutUtils::kUnisexPage);
    EXPECT_EQ(utils->GetPageType(UIDRef(db, PageAt(db, 2))), ILayoutUtils::kRightPage);
    IDataBase* single = NewDocument(1);
    EXPECT_EQ(utils->GetPageType(UIDRef(single, PageAt(single, 0))), ILayoutUtils::kUnisexPage);

    // The text content of a text frame lies where its frame does; a page owns itself.
    const UIDRef textFrame = Frame(UIDRef(db, PageAt(db, 2)), PMRect(10, 10, 100, 100), true);
    InterfacePtr<IHierarchy> frame(textFrame, IID_IHIERARCHY);
    InterfacePtr<IHierarchy> content(frame->QueryChild(0));
    ASSERT_TRUE(content);
    // The content has no frame data of its own and hangs below the frame, yet it must report the
    // same page as the frame.
    EXPECT_EQ(utils->GetOwnerPageUID(content), PageAt(db, 2));
    InterfacePtr<IHierarchy> pageHierarchy(first, IID_IHIERARCHY);
    EXPECT_EQ(utils->GetOwnerPageUID(pageHierarchy), first.GetUID());
    // The item carrying an interface: the text content does not carry the frame's data, its frame does.
    InterfacePtr<IPMUnknown> carrier(utils->QueryItemCarrying(content, IID_IGRAPHICFRAMEDATA));
    EXPECT_EQ(::GetUID(carrier), textFrame.GetUID());
    // The spread above the content does carry ISpread, so an empty result here shows that the
    // climb stops before it gets there, not that the interface is missing.
    InterfacePtr<IPMUnknown> none(utils->QueryItemCarrying(content, IID_ISPREAD));
    EXPECT_FALSE(none) << "the search ends below the spread layer";
}

// The page list answers from an index between changes: spreads added before the others,
// pages deleted, undo and redo each show in the next answers.
TEST_F(StructureTest, PageIndicesFollowPagesAddedDeletedUndoneAndRedone)
{
    IDataBase* db = NewDocument(3);
    const UIDRef document(db, db->GetRootUID());
    // The same interface pointer is used throughout the test, so the one page list object has to
    // notice each change by itself.
    InterfacePtr<IPageList> pages(db, db->GetRootUID(), IID_IPAGELIST);
    const std::vector<UID> start{PageAt(db, 0), PageAt(db, 1), PageAt(db, 2)};
    // Reads the pages in order and checks the lookup both ways: the UID at index i must give back
    // i. One index past the end must give kInvalidUID, which catches an index that kept entries of
    // removed pages.
    const auto order = [&pages]() {
        std::vector<UID> seen;
        for (int32 i = 0; i < pages->GetPageCount(); ++i) {
            seen.push_back(pages->GetNthPageUID(i));
            EXPECT_EQ(pages->GetPageIndex(seen.back()), i);
        }
        EXPECT_EQ(pages->GetNthPageUID(pages->GetPageCount()), kInvalidUID);
        return seen;
    };
    ASSERT_EQ(order(), start);

    const UIDList made = RunForItems(PageCommandUtils::CreateNewSpreadCmd(document, 2, 0));
    ASSERT_EQ(made.Length(), 1);
    InterfacePtr<ISpread> added(made.GetRef(0), IID_ISPREAD);
    // The expected order is built from the spread itself, not from the page list under test.
    const std::vector<UID> grown{added->GetNthPageUID(0), added->GetNthPageUID(1), start[0], start[1], start[2]};
    EXPECT_EQ(order(), grown) << "two pages before the others";
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_EQ(order(), start);
    // A page that is no longer in the document has index -1, even though the list knew it a moment
    // ago.
    EXPECT_EQ(pages->GetPageIndex(grown[0]), -1) << "the undone spread's page";
    ASSERT_EQ(CmdUtils::Redo(db), kSuccess);
    // The comparison with the old vector works because redo restores the two pages under the UIDs
    // they had before.
    EXPECT_EQ(order(), grown);

    // The page is alone on its spread, so the spread goes too. The two pages before it keep their
    // indices, and the two after it move up by one.
    ASSERT_EQ(Run(PageCommandUtils::CreateDeletePageCmd(UIDList(UIDRef(db, start[0])))), kSuccess);
    EXPECT_EQ(order(), (std::vector<UID>{grown[0], grown[1], start[1], start[2]}));
    EXPECT_EQ(pages->GetPageIndex(start[0]), -1);
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_EQ(order(), grown);

    // A spread added at the end keeps the pages before it; a page taken from the spread of two,
    // now in the middle, moves those after it up, whether few or very many other changes (so
    // many that the recent ones are no longer known) came in between.
    const UIDList last = RunForItems(PageCommandUtils::CreateNewSpreadCmd(document, 1));
    ASSERT_EQ(last.Length(), 1);
    InterfacePtr<ISpread> lastSpread(last.GetRef(0), IID_ISPREAD);
    std::vector<UID> longer = grown;
    longer.push_back(lastSpread->GetNthPageUID(0));
    EXPECT_EQ(order(), longer);
    const UIDRef frame = Frame(UIDRef(db, start[2]), PMRect(0, 0, 50, 50));
    // The frame's geometry is a cheap way to make many changes that have nothing to do with pages.
    InterfacePtr<IGeometry> geometry(frame, IID_IGEOMETRY);
    ASSERT_TRUE(geometry);
    // Both rounds start from the same order, because each ends by undoing its page deletion. The
    // small count leaves the recent changes known, and the large one goes past that.
    for (const int32 others : {3, 20000}) {
        SCOPED_TRACE(others);
        // i % 7 gives widths from 50 to 56 that differ from one call to the next, so each call
        // sets a new value. The calls add no undo step, so the Undo below still reverses the page
        // deletion.
        for (int32 i = 0; i < others; ++i) geometry->SetPathBoundingBox(PMRect(0, 0, 50 + i % 7, 50));
        ASSERT_EQ(Run(PageCommandUtils::CreateDeletePageCmd(UIDList(UIDRef(db, grown[1])))), kSuccess);
        // Taking the second page out of the two-page spread moves the later ones up by one:
        // start[0] goes from index 2 to 1, and the page added at the end from 5 to 4.
        EXPECT_EQ(order(), (std::vector<UID>{grown[0], start[0], start[1], start[2], longer.back()}));
        EXPECT_EQ(pages->GetPageIndex(grown[1]), -1);
        // The other changes are repeated before the undo, so that the index has to follow a page
        // coming back after many changes as well as a page going.
        for (int32 i = 0; i < others; ++i) geometry->SetPathBoundingBox(PMRect(0, 0, 50 + i % 7, 50));
        ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
        EXPECT_EQ(order(), longer);
    }
}

// The document dump of the structure: sections, page strings, masters applied to pages, their
// overrides and the master items that show, groups with hidden and locked flags, master
// spreads after the spreads; the same text after a save and reopen.

#include "StructureTestFixture.h"

#include "base/IDFile.h"
#include "layout/ISpread.h"
#include "layout/PageCommandUtils.h"
#include "layout/PageItemCommandUtils.h"

TEST_F(StructureTest, TheDumpShowsTheStructureAndComesBackFromTheFileUnchanged)
{
    IDataBase* db = NewDocument(2);
    ASSERT_TRUE(db);
    const UIDRef document(db, db->GetRootUID());
    const UIDList master = RunForItems(
        PageCommandUtils::CreateNewMasterSpreadCmd(document, 1, PMString("A", PMString::kDontTranslateDuringCall),
                                                   PMString("Master", PMString::kDontTranslateDuringCall)));
    ASSERT_EQ(master.Length(), 1);
    InterfacePtr<ISpread> masterSpread(master.GetRef(0), IID_ISPREAD);
    const UIDRef masterPage(db, masterSpread->GetNthPageUID(0));
    const UIDRef shown = Frame(masterPage, PMRect(0, 0, 612, 36));
    const UIDRef overridden = Frame(masterPage, PMRect(36, 700, 576, 756));
    const UIDList pages = List(db, {PageAt(db, 0), PageAt(db, 1)});
    ASSERT_EQ(Run(PageCommandUtils::CreateApplyMasterSpreadCmd(pages, master.GetRef(0))), kSuccess);
    ASSERT_EQ(Run(PageCommandUtils::CreateOverrideMasterPageItemCmd(UIDList(overridden), pages.GetRef(1))), kSuccess);
    SectionNumbering numbering;
    numbering.fPrefix = PMString("S", PMString::kDontTranslateDuringCall);
    numbering.fStartNumber = 4;
    numbering.fStyle = SectionNumbering::kUpperRoman;
    ASSERT_EQ(Run(PageCommandUtils::CreateNewSectionCmd(UIDList(pages.GetRef(1)), numbering)), kSuccess);
    const UIDRef first = Frame(pages.GetRef(0), PMRect(72, 72, 144, 144));
    const UIDRef second = Frame(pages.GetRef(0), PMRect(200, 72, 272, 144));
    const UIDList group =
        RunForItems(PageItemCommandUtils::CreateGroupCmd(List(db, {first.GetUID(), second.GetUID()})));
    ASSERT_EQ(Run(PageItemCommandUtils::CreateShowHidePageItemsCmd(UIDList(second), kFalse)), kSuccess);
    ASSERT_EQ(Run(PageItemCommandUtils::CreateLockPageItemsCmd(group, kTrue)), kSuccess);
    ASSERT_EQ(group.Length(), 1);

    const std::string expected =
        "layer uid 3 \"Layer 1\" shown unlocked active\n"
        "section uid 19 start page uid 11 prefix \"S\" number 4 upper-roman\n"
        "spread uid 4 pages 1\n"
        "  page layer uid 5\n"
        "    page uid 7 \"1\" bounds 0 0 612 792 margins 36 36 36 36 master uid 12 page 0\n"
        "      shows uid 16\n"
        "      shows uid 17\n"
        "  layer uid 6 of uid 3\n"
        "    group uid 22 bounds 72 72 272 144 locked\n"
        "      spline uid 20 bounds 72 72 144 144\n"
        "      spline uid 21 bounds 200 72 272 144 hidden\n"
        "spread uid 8 pages 1\n"
        "  page layer uid 9\n"
        "    page uid 11 \"IV\" bounds 0 0 612 792 margins 36 36 36 36 master uid 12 page 0\n"
        "      override uid 17 by uid 18\n"
        "      shows uid 16\n"
        "  layer uid 10 of uid 3\n"
        "    spline uid 18 bounds 36 700 576 756\n"
        "master spread uid 12 \"A-Master\" pages 1\n"
        "  page layer uid 13\n"
        "    page uid 15 \"A\" bounds 0 0 612 792 margins 36 36 36 36\n"
        "  layer uid 14 of uid 3\n"
        "    spline uid 16 bounds 0 0 612 36\n"
        "    spline uid 17 bounds 36 700 576 756\n";
    EXPECT_EQ(DocumentDumper::Dump(db), expected);

    const IDFile file(fSandbox / "structure.tzd");
    ASSERT_EQ(DocumentManager::Get().SaveDocumentAs(document, file), kSuccess);
    ASSERT_EQ(DocumentManager::Get().CloseDocument(document), kSuccess);
    UIDRef reopened;
    ASSERT_EQ(DocumentManager::Get().OpenDocument(file, &reopened), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(reopened), expected);
    EXPECT_TRUE(reopened.GetDataBase()->IsValidUID(shown.GetUID()));
}

// The panel table's tips: a column's notes or name over its header, a cell's content cut
// to 1,024 characters, the setting that switches contents or previews off, the row found
// with the table's own row height, and the preview that an image cell opens instead of a
// text, but not under a modal dialog.

#include "DrawLines.h"
#include "ITBClassFactory.h"
#include "ITBCommands.h"
#include "ITBDSVGroupOptions.h"
#include "ITBField.h"
#include "ITBImageSprite.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLNode.h"
#include "PanelTableFixture.h"
#include "TBRefCountedPtr.h"
#include "TBTableRow.h"
#include "TBUIFieldReference.h"
#include "TBUITestSprite.h"
#include "commands/ICommand.h"
#include "objectmodel/IDs.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IDialog.h"
#include "ui/IDialogMgr.h"
#include "ui/ITip.h"
#include "ui/RsrcSpec.h"
#include "ui/UIDumper.h"

#include <algorithm>
#include <sstream>
#include <string>

namespace {

class TBUIToolTipTest : public PanelTableTest {
protected:
    std::string TipAt(const PMPoint& where) const
    {
        InterfacePtr<ITip> tip(fTable, IID_ITIP);
        EXPECT_TRUE(tip);
        return tip ? tip->GetTipText(InWindow(where.X().GetValue(), where.Y().GetValue())).GetUTF8String() : "";
    }
    PMPoint Header(int32 column) const { return PMPoint(ColumnLeft(column) + 10, fModel->GetHeaderHeight() - 10); }
    // Pictures shows images: its definition gets a picture folder, through its XML form as
    // the plug-in only reads picture settings.
    void ShowPicturesAsImages() const
    {
        Utils<ITBClassFactory> factory;
        ASSERT_TRUE(factory);
        TBRefCountedPtr<ITBXMLNode> node(factory->NewXMLNode(), kTrue);
        {
            TBRefCountedPtr<ITBXMLClassMapper> out(factory->NewXMLClassMapper(node.get(), ITBXMLClassMapper::eWrite),
                                                   kTrue);
            Definition("Pictures")->ReadWriteXML(out.get());
        }
        node->SetAttribute(PMString("locationtype"), PMString("folder"));
        node->SetAttribute(PMString("imagepath"), PMString(fSandbox.string().c_str()));
        TBRefCountedPtr<ITBXMLClassMapper> in(factory->NewXMLClassMapper(node.get(), ITBXMLClassMapper::eRead), kTrue);
        Definition("Pictures")->ReadWriteXML(in.get());
        ASSERT_EQ(Definition("Pictures")->GetDisplayType(), ITBFieldDefinition::kDisplayImage);
    }
};

TEST_F(TBUIToolTipTest, HeadersShowTheNotesWithoutTrailingBlanksElseTheName)
{
    Preferences()->SetToolTipFlags(1);
    Definition("Name")->SetNotes(PMString("What the product is called \t\r\n  "));
    Definition("Code")->SetNotes(PMString(" \r\n\t"));
    EXPECT_EQ(TipAt(Header(1)), "What the product is called");
    EXPECT_EQ(TipAt(Header(0)), "Code") << "notes of blanks only";
    EXPECT_EQ(TipAt(Header(2)), "Pictures");

    // Previews only: contents give nothing, headers still answer.
    Preferences()->SetToolTipFlags(2);
    EXPECT_EQ(TipAt(Cell(0, 1)), "");
    EXPECT_EQ(TipAt(Header(2)), "Pictures");
    Preferences()->SetToolTipFlags(0);
    EXPECT_EQ(TipAt(Header(2)), "") << "tips switched off";
}

TEST_F(TBUIToolTipTest, ACellShowsItsContentCutTo1024CharactersAndTheRowComesFromTheRowHeight)
{
    Preferences()->SetToolTipFlags(1);
    EXPECT_EQ(TipAt(Cell(1, 1)), "Table");
    ITBRecord* chair = Record("1");
    ASSERT_TRUE(chair);
    ITBField* name = chair->GetFieldByName(PMString("Name"));
    for (const int32 length : {1023, 1024, 1500}) {
        name->SetContent(PMString(std::string(static_cast<size_t>(length), 'x').c_str()),
                         ITBField::kContentSourceDefault, chair);
        const std::string tip = TipAt(Cell(0, 1));
        const std::string expected =
            length < 1024 ? std::string(static_cast<size_t>(length), 'x') : std::string(1024, 'x') + "...";
        EXPECT_EQ(tip, expected) << length;
    }

    // Rows 24 high: 20 into the third row is the third record, not past the last.
    fModel->SetCellHeight(24);
    EXPECT_EQ(TipAt(PMPoint(Cell(0, 1).X(), fModel->GetHeaderHeight() + 2 * 24 + 20)), "Lamp");
    EXPECT_EQ(TipAt(PMPoint(Cell(0, 1).X(), fModel->GetHeaderHeight() + 3 * 24 + 2)), "") << "below the rows";
}

TEST_F(TBUIToolTipTest, ATabularCellShowsItsColumnsByItsRows)
{
    Preferences()->SetToolTipFlags(2);
    ITBFieldDefinition* pictures = Definition("Pictures");
    pictures->SetType(ITBFieldDefinition::kTabular);
    pictures->SetTabularSourceType(ITBFieldDefinition::kTabularSourceContent);
    pictures->SetTabularSourceFormat(ITBFieldDefinition::kTabularFormatDelimited);
    pictures->SetTabularRow(PMString("\n"));
    pictures->SetTabularColumn(PMString(","));
    std::string rows;
    for (int32 i = 0; i < 12; ++i) rows += "a,b,c\n";
    ITBRecord* chair = Record("1");
    chair->GetFieldByName(PMString("Pictures"))
        ->SetContent(PMString(rows.c_str()), ITBField::kContentSourceDefault, chair);
    EXPECT_EQ(TipAt(Cell(0, 2)), "3 x 12") << "shown whatever the contents setting";
}

TEST_F(TBUIToolTipTest, AGroupRowShowsItsDisplayFieldAndItsGroupField)
{
    Preferences()->SetToolTipFlags(1);
    Utils<ITBCommands> commands;
    InterfacePtr<ITBDSVGroupOptions> groups(fView, IID_ITBDSVGROUPOPTIONS);
    InterfacePtr<ICommand> group(commands->QueryTBDSVSetGroupOptionsCmd(groups, kTrue));
    ASSERT_TRUE(group);
    ITBDSVGroupOptions::GroupCriteria byName;
    byName.fField = PMString("Name");
    byName.fDisplay = PMString("Code");
    InterfacePtr<ITBDSVGroupOptions>(group, IID_ITBDSVGROUPOPTIONS)->SetCriteriaList({byName});
    ASSERT_EQ(commands->ProcessCommand(group, kFalse, nullptr), kSuccess);
    ASSERT_TRUE(fModel->GetRow(0));
    ASSERT_EQ(fModel->GetRow(0)->GetRowType(), TBTableRow::kTwistableRow);
    EXPECT_EQ(TipAt(Cell(0, 1)), "Code (Name)");
}

TEST_F(TBUIToolTipTest, AnImageCellOpensItsPreviewInsteadOfATextButNotUnderAModalDialog)
{
    ASSERT_NO_FATAL_FAILURE(ShowPicturesAsImages());
    Preferences()->SetToolTipFlags(3);
    // Hidden, the table is not painted again, so the preview stays in its list to be seen.
    fTable->Hide();
    EXPECT_EQ(TipAt(Cell(1, 2)), "");
    ASSERT_EQ(fModel->GetSprites().Length(), 1);
    ITBImageSprite* preview = fModel->GetSprites().GetAt(0)->GetImageSprite();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->GetFieldReference().GetProduct(), Record("2"));
    EXPECT_EQ(preview->GetField(), Record("2")->GetFieldByName(PMString("Pictures")));
    EXPECT_EQ(TipAt(Cell(1, 2)), "") << "the same cell again";
    EXPECT_EQ(fModel->GetSprites().Length(), 1) << "keeps its preview";
    EXPECT_EQ(TipAt(Cell(0, 2)), "");
    ASSERT_EQ(fModel->GetSprites().Length(), 1) << "another cell replaces it";
    EXPECT_EQ(fModel->GetSprites().GetAt(0)->GetImageSprite()->GetFieldReference().GetProduct(), Record("1"));
    EXPECT_EQ(TipAt(Cell(0, 1)), "Chair") << "a text tip takes the preview away";
    EXPECT_EQ(fModel->GetSprites().Length(), 0);

    // An image content that is a table shows as text.
    ITBRecord* lamp = Record("3");
    lamp->GetFieldByName(PMString("Pictures"))
        ->SetContent(PMString("<table><tr><td>1</td></tr></table>"), ITBField::kContentSourceDefault, lamp);
    EXPECT_NE(TipAt(Cell(2, 2)), "");
    EXPECT_EQ(fModel->GetSprites().Length(), 0);

    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
    IDialog* modal =
        dialogs->CreateNewDialog(RsrcSpec("", PluginID(0x8cc00), kViewRsrcType, RsrcID(480)), IDialog::kMovableModal);
    ASSERT_TRUE(modal && modal->Open());
    EXPECT_EQ(TipAt(Cell(1, 2)), "");
    EXPECT_EQ(fModel->GetSprites().Length(), 0) << "no preview while a modal dialog is open";
    modal->Close();
}

// Hovering an image cell of a shown panel: the tip opens the preview and repaints, and the
// record rows' paint places it on the cell it belongs to, so it stays; the pointer over the
// balloon asks for no tip and keeps it; a paint that no longer draws the cell drops it.
TEST_F(TBUIToolTipTest, AHoveredImageCellKeepsItsPreviewOverThePaintedTable)
{
    ASSERT_NO_FATAL_FAILURE(ShowPicturesAsImages());
    Preferences()->SetToolTipFlags(3);
    Preferences()->SetPreviewSize(20);
    std::string images;
    for (int32 i = 0; i < 9; ++i) images += (i ? "\n" : "") + std::string("image") + std::to_string(i) + ".png";
    ITBRecord* table = Record("2");
    table->GetFieldByName(PMString("Pictures"))
        ->SetContent(PMString(images.c_str()), ITBField::kContentSourceDefault, table);
    Paint();

    EXPECT_EQ(TipAt(Cell(1, 2)), "");
    ASSERT_EQ(fModel->GetSprites().Length(), 1) << "the paint after the tip placed it";
    auto* preview = static_cast<TBUITestSprite*>(fModel->GetSprites().GetAt(0)->GetImageSprite());
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->IsVisible());
    EXPECT_EQ(preview->GetPlacement(), TBUITestSprite::kRightOfCell);
    EXPECT_EQ(preview->GetPageCount(), 2);
    EXPECT_EQ(preview->GetThumbnailRects().size(), 8u);
    const PMRect cell(InWindow(ColumnLeft(2), fModel->GetHeaderHeight() + fModel->GetCellHeight()),
                      InWindow(ColumnRight(2), fModel->GetHeaderHeight() + 2 * fModel->GetCellHeight()));
    const PMRect bounds = preview->GetBounds();
    EXPECT_EQ(bounds.Left(), cell.Right());
    const auto lines = DrawLines(UIDumper::DumpWindows());
    std::ostringstream tip, next, previous;
    tip << "M " << ToDouble(cell.Right()) << " " << ToDouble(cell.Top() + 10);
    next << "M " << ToDouble(bounds.Right() - 2) << " " << ToDouble(cell.Top() + 10);
    previous << "M " << ToDouble(bounds.Left() + 4) << " " << ToDouble(cell.Top() + 10);
    EXPECT_TRUE(Has(lines, tip.str())) << "the balloon's tip 10 below the cell's top";
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("\"1 / 2\"") != std::string::npos; }));
    EXPECT_TRUE(Has(lines, next.str())) << "the next arrow";
    EXPECT_FALSE(Has(lines, previous.str())) << "no previous arrow on the first page";

    EXPECT_EQ(TipAt(Cell(1, 2)), "") << "the same cell again";
    ASSERT_EQ(fModel->GetSprites().Length(), 1);
    EXPECT_EQ(fModel->GetSprites().GetAt(0)->GetImageSprite(), preview) << "keeps its preview";

    // On the balloon (over the next column's cells): no tip, the preview kept.
    const PMPoint onBalloon((bounds.Left() + bounds.Right()) / 2 - fTable->GetBBox().Left(),
                            (bounds.Top() + bounds.Bottom()) / 2 - fTable->GetBBox().Top());
    EXPECT_EQ(TipAt(onBalloon), "");
    ASSERT_EQ(fModel->GetSprites().Length(), 1);
    EXPECT_EQ(fModel->GetSprites().GetAt(0)->GetImageSprite(), preview);

    // Scrolled past its row: the next paint does not draw the cell and drops it.
    fModel->SetViewTopRow_FORCED(2);
    Paint();
    EXPECT_EQ(fModel->GetSprites().Length(), 0);
}

}  // namespace

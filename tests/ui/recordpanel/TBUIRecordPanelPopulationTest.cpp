// The record panel's rows for picture and tabular fields: a block of preview lines under a
// picture field, as many as its images need, the images on the block's first row; one
// component row per row of a tabular field's table.

#include "RecordPanelFixture.h"

#include "ITBClassFactory.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLNode.h"
#include "TBRefCountedPtr.h"
#include "TBUIRecordPanelLayout.h"
#include "objectmodel/Utils.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

// The definition's pictures looked for in `folder`: its settings changed in its XML form, as
// its stored settings are read (the options' class is the model's own).
bool PopulationPicturesIn(ITBFieldDefinition* definition, const std::string& folder)
{
    ::Utils<ITBClassFactory> factory;
    TBRefCountedPtr<ITBXMLNode> node(factory ? factory->NewXMLNode() : nullptr, kTrue);
    if (!node) return false;
    node->SetName(PMString("field"));
    TBRefCountedPtr<ITBXMLClassMapper> writer(factory->NewXMLClassMapper(node.get(), ITBXMLClassMapper::eWrite), kTrue);
    definition->ReadWriteXML(writer.get());
    node->SetAttribute(PMString("locationtype"), PMString("folder"));
    node->SetAttribute(PMString("imagepath"), PMString(folder, PMString::kDontTranslateDuringCall));
    TBRefCountedPtr<ITBXMLClassMapper> reader(factory->NewXMLClassMapper(node.get(), ITBXMLClassMapper::eRead), kTrue);
    definition->ReadWriteXML(reader.get());
    return definition->GetDisplayType() == ITBFieldDefinition::kDisplayImage;
}

class TBUIRecordPanelPopulationTest : public RecordPanelTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RecordPanelTest::SetUp());
        // Seven pictures, none, and a table of three rows.
        const UIDRef project =
            MakeFileSource(fSandbox, "Catalogue",
                           "SKU,Pics,Sizes\n"
                           "P-1,\"a.png\nb.png\nc.png\n{d.png}\ne.png\nf.png\ng.png\",S;10|M;12|L;14\n"
                           "P-2,,\n");
        InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
        ASSERT_TRUE(definitions);
        ASSERT_TRUE(PopulationPicturesIn(definitions->GetByName(PMString("Pics")), fSandbox.string()));
        ITBFieldDefinition* sizes = definitions->GetByName(PMString("Sizes"));
        sizes->SetType(ITBFieldDefinition::kTabular);
        sizes->SetTabularSourceType(ITBFieldDefinition::kTabularSourceContent);
        sizes->SetTabularSourceFormat(ITBFieldDefinition::kTabularFormatDelimited);
        sizes->SetTabularRow(PMString("|"));
        sizes->SetTabularColumn(PMString(";"));
        ASSERT_NO_FATAL_FAILURE(Show());
        // A value column 250 wide: three previews of 80 side by side.
        IControlView* table = Widget(kTBUIRecordPanelTableWidgetID);
        PMRect frame = table->GetFrame();
        frame.Right() = frame.Left() + gRecordPanelNameWidth + 250;
        table->SetFrame(frame);
        SetHitBar(1);
        SetHitBar(0);
    }
    // Rows of one kind in a row from `first`.
    int32 Count(const std::string& kind, size_t first) const
    {
        const std::vector<std::string> rows = Rows();
        int32 count = 0;
        for (size_t i = first; i < rows.size() && rows[i].rfind(kind, 0) == 0; ++i) ++count;
        return count;
    }
};

TEST_F(TBUIRecordPanelPopulationTest, SevenPicturesTakeThreeLinesOfFiveRows)
{
    const std::vector<std::string> rows = Rows();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0], "SKU=P-1");
    EXPECT_EQ(rows[1].rfind("Pics=", 0), 0u);
    EXPECT_EQ(Count("image", 2), 15);
    ASSERT_GE(rows.size(), 18u);
    EXPECT_EQ(rows[17].rfind("Sizes=", 0), 0u);
    EXPECT_EQ(Count("component", 18), 3);
    EXPECT_EQ(rows.size(), 21u);
    InterfacePtr<ITBTableController> model = Model();
    auto* first = TBUIRecordPanelImageRow::From(model->GetRow(2));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetImageFiles().size(), 7u);
    EXPECT_EQ(first->GetSelectedImage(), 3);
    EXPECT_EQ(first->GetImagesPerLine(), 3);
    EXPECT_EQ(first->GetImageLineCount(), 3);
    EXPECT_EQ(first->GetFirstImageRow(), nullptr);
    for (int32 i = 3; i < 17; ++i) {
        auto* later = TBUIRecordPanelImageRow::From(model->GetRow(i));
        ASSERT_TRUE(later) << i;
        EXPECT_EQ(later->GetFirstImageRow(), first) << i;
        EXPECT_TRUE(later->GetImageFiles().empty()) << i;
        EXPECT_EQ(later->GetImageSlice(), (i - 2) % 5) << i;
    }
}

TEST_F(TBUIRecordPanelPopulationTest, NoPicturesStillTakeOneLineAndAnEmptyTableNone)
{
    SetHitBar(1);
    EXPECT_EQ(Rows().front(), "SKU=P-2");
    EXPECT_EQ(Count("image", 2), 5);
    // The picture's block, then the tabular field alone: its table has no rows.
    EXPECT_EQ(Rows().size(), 8u);
    EXPECT_EQ(Rows().back().rfind("Sizes", 0), 0u);
}

}  // namespace

// The document report: the links of a document as log entries of six pairs, as a UTF-8
// text file whose lines end in a status word, or only the field names they use.

#include "LinkedDocument.h"

#include "ITBXMLNode.h"
#include "TBDocumentReportTagProcessor.h"
#include "TBFrameProcessorManager.h"
#include "TBLogFile.h"
#include "TBTextUtils.h"

#include "../../host/base/ImageFiles.h"
#include "ITBGraphicUtils.h"
#include "TBPictureOptions.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "layout/ILayerList.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "layout/LayerCommandUtils.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string DocumentReportTagProcessorUtf8(const PMString& text)
{
    return text.GetUTF8String();
}

std::string FileBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::string kOmega = "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1, it's";

class TBDocumentReportTagProcessorTest : public LinkedDocumentFixture {
protected:
    TBDocumentReportTagProcessorTest() : LinkedDocumentFixture("documentreport") {}

    // The linked document, with a frame of a data source that does not exist on page 1 and a
    // frame of A1 on a hidden layer.
    void Build()
    {
        ASSERT_NO_FATAL_FAILURE(BuildLinkedDocument());
        fNowhere = TaggedFrame(LayerOf(fSpline), PMRect(0, 0, 10, 10), "X9", "Nowhere");
        InterfacePtr<ICommand> newLayer(LayerCommandUtils::CreateNewLayerCmd(fDocument, Text("Hidden")));
        ASSERT_EQ(CmdUtils::ProcessCommand(newLayer), kSuccess);
        const UIDRef layer = newLayer->GetItemList()->GetRef(0);
        InterfacePtr<ICommand> hide(LayerCommandUtils::CreateShowLayerCmd(UIDList(layer), kFalse));
        ASSERT_EQ(CmdUtils::ProcessCommand(hide), kSuccess);
        InterfacePtr<ISpreadList> spreads(fDocument, IID_ISPREADLIST);
        InterfacePtr<ISpread> spread(DB(), spreads->GetNthSpreadUID(0), IID_ISPREAD);
        fHidden = TaggedFrame(UIDRef(DB(), spread->GetSpreadLayerUID(layer.GetUID())), PMRect(0, 0, 10, 10), "A1");
        ASSERT_NE(fHidden, UIDRef::gNull);
    }
    void Walk(TBDocumentReportTagProcessor& processor) const
    {
        TBTextUtils::ProcessAllDocumentStories(fDocument, &processor);
        TBFrameProcessorManager(fDocument).ProcessFrames(&processor);
    }
    // The values of the entry's pairs, joined by "|".
    static std::string Entry(ITBXMLNode* entry)
    {
        std::string values;
        for (int32 i = 0; i < entry->NoOfChildren(); ++i) {
            PMString value;
            entry->GetNthChild(i)->GetAttributeValueByName(Text("value"), value);
            values += (i ? "|" : "") + DocumentReportTagProcessorUtf8(value);
        }
        return values;
    }

    UIDRef fNowhere, fHidden;
};

TEST_F(TBDocumentReportTagProcessorTest, TheLogHasSixPairsPerLinkWithPageNamesAndTheFieldsMarks)
{
    ASSERT_NO_FATAL_FAILURE(Build());
    Record(1)->GetFieldByName(Text("Name"))->SetPlacedCount(3);
    Record(1)->GetFieldByName(Text("Name"))->SetDocState(ITBField::kDocStateContentDiffers);
    TBLogFile log(Text("Tags"));
    TBDocumentReportTagProcessor processor(fDocument, &log);
    processor.SetReportDocumentName(1);
    Walk(processor);
    ITBXMLNode* entries = log.GetRootElement()->GetNthChild(0);
    ASSERT_TRUE(entries);
    std::vector<std::string> lines;
    for (int32 i = 0; i < entries->NoOfChildren(); ++i) lines.push_back(Entry(entries->GetNthChild(i)));
    // The story walk goes from the end of the story (the anchored frame first), then frames.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "1|Catalogue|A1|Name|||Not Saved",
                         "OM|Catalogue|C3|Name|Oak||Not Saved",
                         "1|Catalogue|B2|Name|" + kOmega + "|Desk|Not Saved",
                         "1|Catalogue|A1|Name|Lamp|Lamp|Not Saved",
                         "1|Nowhere|X9|Name|||Not Saved",
                         "1|Catalogue|A1|Name|||Not Saved",
                         "|Catalogue|B2|Name|||Not Saved",
                     }));
    PMString placed, state;
    ITBXMLNode* omega = entries->GetNthChild(2)->GetNthChild(4);
    EXPECT_TRUE(omega->GetAttributeValueByName(Text("placecount"), placed));
    EXPECT_TRUE(omega->GetAttributeValueByName(Text("docstate"), state));
    EXPECT_EQ(DocumentReportTagProcessorUtf8(placed) + " " + DocumentReportTagProcessorUtf8(state), "3 outofdate");
}

TEST_F(TBDocumentReportTagProcessorTest, TheTextFileHasItsHeaderAndAQuotedLineWithAStatusWordPerLink)
{
    ASSERT_NO_FATAL_FAILURE(Build());
    Record(1)->SetSynchroniseStatus(ITBRecord::kDeleted);
    const std::filesystem::path file = fSandbox / "tags.txt";
    {
        TBDocumentReportTagProcessor processor(fDocument, IDFile(file), 1);
        ASSERT_EQ(processor.IsOutputOpen(), 1);
        Walk(processor);
        EXPECT_TRUE(processor.GetFieldNames().empty());
    }
    const std::string text = FileBytes(file);
    const std::string rule(75, '=');
    const size_t body = text.find("Page, Data Source, Key, Field Name, Content\n");
    ASSERT_NE(body, std::string::npos) << text;
    const std::string header = text.substr(0, body);
    EXPECT_EQ(header.substr(0, 76), rule + "\n");
    EXPECT_NE(header.find("\nDocument           : Not Saved\nDate               : "), std::string::npos) << header;
    EXPECT_NE(header.find("\nTime               : "), std::string::npos) << header;
    EXPECT_EQ(header.substr(header.size() - 76), rule + "\n") << "the second rule line";
    EXPECT_EQ(header.find('\r'), std::string::npos);
    EXPECT_EQ(text.substr(body + 44),
              "1, Catalogue, A1, Name, , Active\n"
              "OM, Catalogue, C3, Name, Oak, Missing From Datasource\n"
              "1, Catalogue, B2, Name, \"" +
                  kOmega +
                  "\", Marked As Deleted\n"
                  "1, Catalogue, A1, Name, Lamp, Active\n"
                  "1, Nowhere, X9, Name, , Datasource Unavailable\n"
                  ", Catalogue, B2, Name, , Marked As Deleted\n")
        << "the frame on the hidden layer is left out";
}

TEST_F(TBDocumentReportTagProcessorTest, WithoutLogOrFileOnlyTheFieldNamesAreCollectedEachOnce)
{
    ASSERT_NO_FATAL_FAILURE(Build());
    TBDocumentReportTagProcessor processor(fDocument, nullptr);
    Walk(processor);
    ASSERT_EQ(processor.GetFieldNames().size(), 1u);
    EXPECT_EQ(DocumentReportTagProcessorUtf8(PMString(processor.GetFieldNames()[0])), "Name");

    // A file that cannot be made: nothing written, the names collected instead.
    TBDocumentReportTagProcessor unwritable(fDocument, IDFile(fSandbox / "missing" / "tags.txt"), 0);
    EXPECT_EQ(unwritable.IsOutputOpen(), 0);
    Walk(unwritable);
    EXPECT_EQ(unwritable.GetFieldNames().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(fSandbox / "missing"));
}

// A frame showing a graphic placed from elsewhere than where its field finds its image, the
// placed file gone since: both are noted.
TEST_F(TBDocumentReportTagProcessorTest, AFrameNotesThePathItsFieldNamesAndALinkThatIsGone)
{
    ASSERT_NO_FATAL_FAILURE(BuildLinkedDocument());
    const std::filesystem::path images = fSandbox / "images";
    std::filesystem::create_directories(images);
    TBPictureOptions options;
    options.SetLocationType(TBPictureOptions::kLocationFolder);
    options.SetImagePath(FileUtils::SysFileToPMString(IDFile(images)));
    Definition("Name")->SetPictureOptions(options);
    ImageFiles::Write(images / "Lamp", ImageFiles::PNG(10, 10));
    ImageFiles::Write(fSandbox / "placed.png", ImageFiles::PNG(12, 12));
    const UIDRef frame = TaggedFrame(LayerOf(fSpline), PMRect(0, 0, 50, 50), "A1");
    ASSERT_EQ(Utils<ITBGraphicUtils>()->ImportGraphic(frame, IDFile(fSandbox / "placed.png"), 0, nullptr), 1);
    std::filesystem::remove(fSandbox / "placed.png");

    TBLogFile log(Text("Tags"));
    TBDocumentReportTagProcessor processor(fDocument, &log);
    TBFrameProcessorManager(fDocument).ProcessFrames(&processor);
    ITBXMLNode* entries = log.GetRootElement()->GetNthChild(0);
    ASSERT_TRUE(entries);
    bool seen = false;
    for (int32 i = 0; i < entries->NoOfChildren(); ++i) {
        const std::string entry = Entry(entries->GetNthChild(i));
        if (entry.find("placed.png") == std::string::npos) continue;
        seen = true;
        EXPECT_NE(entry.find("|Path specified by field:'"), std::string::npos) << entry;
        EXPECT_NE(entry.find("Lamp'. Link is out of date or unavailable. "), std::string::npos) << entry;
    }
    EXPECT_TRUE(seen);
}

}  // namespace

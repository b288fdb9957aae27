// The customers' space usage reports chosen by the customer-variant setting: the publication
// file of product blocks.

#include "../CommandOutput.h"
#include "../text/MarkerData.h"
#include "ModelHostTest.h"

#include "ITBPreferenceManager.h"
#include "ITBPreferences.h"
#include "ITBTagUtils.h"
#include "TBUntranslatable.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/FrameUtils.h"
#include "layout/IDocumentLayer.h"
#include "layout/IHierarchy.h"
#include "layout/IPageList.h"
#include "layout/ISpreadLayer.h"
#include "layout/PageItemCommandUtils.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class TBCustomerSpaceReportTest : public ModelHostTest {
protected:
    TBCustomerSpaceReportTest() : ModelHostTest("customerspace") {}

    void HostStarted() override
    {
        fWorkspace = fSandbox / "workspace";
        std::filesystem::create_directories(fWorkspace);
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        ASSERT_TRUE(preferences);
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fWorkspace)));
    }

    static void Variant(const char* value)
    {
        InterfacePtr<ITBPreferenceManager> settings(QuerySessionPreferences<ITBPreferenceManager>());
        ASSERT_TRUE(settings);
        settings->SetKeyValue(PMString("CustomerVariant"), PMString(value), PMString("Tabrova"), kFalse);
    }

    // A text frame on `page` whose text holds each code as a "Stock Code" field (or, for a
    // code starting with '-', as a field of another name), separated by blanks.
    static void Codes(DocumentBuilder& builder, int32 page, const PMRect& bounds, std::initializer_list<const char*> codes,
                      const char* lead = "")
    {
        std::u16string text(lead, lead + std::char_traits<char>::length(lead));
        std::vector<std::pair<int32, const char*>> starts;
        for (const char* code : codes) {
            starts.emplace_back(static_cast<int32>(text.size()), code);
            text += char16_t(kMarker);
            for (const char* c = code; *c; ++c) text += char16_t(*c);
            text += char16_t(kMarker);
            text += u' ';
        }
        builder.TextFrame(page, bounds, WideString(std::u16string_view(text)));
        for (const auto& [at, code] : starts) {
            const char* field = code[0] == '-' ? "Name" : "Stock Code";
            const auto length = static_cast<int32>(std::char_traits<char>::length(code));
            builder.Run(at, 1, {MakeMarkerData(ITBTagBoundsAttrData::eFieldStart, Untranslatable(field),
                                               Untranslatable(code), Untranslatable("Cat"))});
            builder.Run(at + length + 1, 1, {MakeMarkerData(ITBTagBoundsAttrData::eFieldEnd, Untranslatable(field),
                                                            Untranslatable(code), Untranslatable("Cat"))});
        }
    }

    static UIDRef Rectangle(const UIDRef& document, const UIDRef& beside, int32 page, const PMRect& onPage)
    {
        InterfacePtr<IHierarchy> hierarchy(beside, IID_IHIERARCHY);
        InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
        const UIDRef pageRef(document.GetDataBase(), pages->GetNthPageUID(page));
        return FrameUtils::CreateSpline(UIDRef(document.GetDataBase(), hierarchy->GetLayerUID()),
                                        PageItemUtils::PageToSpread(pageRef, onPage));
    }

    static UIDRef Group(const UIDRef& first, const UIDRef& second)
    {
        UIDList items(first);
        items.Append(second);
        InterfacePtr<ICommand> group(PageItemCommandUtils::CreateGroupCmd(items));
        if (!group || CmdUtils::ProcessCommand(group) != kSuccess) return UIDRef::gNull;
        return group->GetItemList()->GetRef(0);
    }

    static bool16 Report(const UIDRef& document)
    {
        Utils<ITBTagUtils> tags;
        PMString text;
        return tags ? tags->ReportSpaceUsage(document, text) : kFalse;
    }

    // The file without its layout: no line ends, tabs or blanks around "=".
    static std::string Read(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::stringstream out;
        out << in.rdbuf();
        std::string text;
        for (const char c : out.str())
            if (c != '\n' && c != '\t') text += c;
        for (size_t at = text.find(" = "); at != std::string::npos; at = text.find(" = ", at)) text.replace(at, 3, "=");
        return text;
    }

    std::filesystem::path fWorkspace;
};

// Two codes of one frame, grown over a rectangle it touches; a code placed twice; a frame in
// nested groups; a second page; overset, pasteboard and other fields left out.
TEST_F(TBCustomerSpaceReportTest, TheBlockReportWritesEachPagesBlocksWithTheirCodes)
{
    Variant("HARTOWE");
    DocumentBuilder builder;
    builder.Pages(2);
    Codes(builder, 0, PMRect(72, 36, 288, 108), {"A2", "A1"});
    Codes(builder, 0, PMRect(72, 300, 288, 340), {"B1", "B1", "-N1"});
    Codes(builder, 0, PMRect(72, 400, 200, 440), {"C1"});
    Codes(builder, 0, PMRect(220, 400, 300, 460), {});
    Codes(builder, 1, PMRect(100, 100, 200, 150), {"E1"});
    Codes(builder, 1, PMRect(72, 600, 90, 604), {"X9"}, "words that do not fit in the frame at all ");
    Codes(builder, 0, PMRect(-400, 36, -100, 100), {"Z9"});
    const UIDRef document = builder.Build();
    ASSERT_TRUE(document.GetDataBase());
    const UIDRef touching = Rectangle(document, builder.GetFrame(0), 0, PMRect(280, 100, 400, 200));
    const UIDRef inner = Group(builder.GetFrame(2), builder.GetFrame(3));
    const UIDRef mark = Rectangle(document, builder.GetFrame(0), 0, PMRect(72, 470, 100, 500));
    ASSERT_TRUE(touching.GetDataBase() && inner.GetDataBase() && mark.GetDataBase());
    ASSERT_TRUE(Group(inner, mark).GetDataBase());

    const std::filesystem::path file = fSandbox / "publication.xml";
    HeadlessUser::Get().QueueChooserAnswer(Untranslatable(file.string().c_str()));
    EXPECT_TRUE(Report(document));
    const std::string xml = Read(file);
    EXPECT_NE(xml.find("<publication><pages width=\"612\" height=\"792\">"
                       "<page number=\"1\">"
                       "<block width=\"328\" height=\"164\" x=\"72\" y=\"36\">"
                       "<product_code>A1</product_code><product_code>A2</product_code></block>"
                       "<block width=\"216\" height=\"40\" x=\"72\" y=\"300\">"
                       "<product_code>B1</product_code><product_code>B1</product_code></block>"
                       "<block width=\"228\" height=\"100\" x=\"72\" y=\"400\"><product_code>C1</product_code></block>"
                       "</page>"
                       "<page number=\"2\"><block width=\"100\" height=\"50\" x=\"100\" y=\"100\">"
                       "<product_code>E1</product_code></block></page>"
                       "</pages></publication>"),
              std::string::npos)
        << xml;
    EXPECT_EQ(CommandOutput("xmllint --noout '" + file.string() + "' 2>&1"), "");
}

// The rectangle a block would grow over lies on a layer that does not print.
TEST_F(TBCustomerSpaceReportTest, BlocksDoNotGrowOverItemsOfNonPrintingLayers)
{
    Variant("HARTOWE");
    DocumentBuilder builder;
    builder.Pages(1);
    Codes(builder, 0, PMRect(72, 36, 288, 108), {"A1"});
    const UIDRef document = builder.Build();
    ASSERT_TRUE(document.GetDataBase());
    const UIDRef touching = Rectangle(document, builder.GetFrame(0), 0, PMRect(280, 100, 400, 200));
    InterfacePtr<IHierarchy> frame(builder.GetFrame(0), IID_IHIERARCHY);
    ASSERT_TRUE(touching.GetDataBase() && frame);
    InterfacePtr<ISpreadLayer> spreadLayer(document.GetDataBase(), frame->GetLayerUID(), IID_ISPREADLAYER);
    ASSERT_TRUE(spreadLayer);
    InterfacePtr<IDocumentLayer> layer(document.GetDataBase(), spreadLayer->GetDocLayerUID(), IID_IDOCUMENTLAYER);
    ASSERT_TRUE(layer);
    layer->SetPrintable(kFalse);

    const std::filesystem::path file = fSandbox / "publication.xml";
    HeadlessUser::Get().QueueChooserAnswer(Untranslatable(file.string().c_str()));
    EXPECT_TRUE(Report(document));
    EXPECT_NE(Read(file).find("<block width=\"216\" height=\"72\" x=\"72\" y=\"36\">"), std::string::npos) << Read(file);
}

// A cancelled save writes nothing and says so without a message; a document without codes
// gets an empty "pages".
TEST_F(TBCustomerSpaceReportTest, ACancelledSaveWritesNothingAndAnswersFalse)
{
    Variant("HARTOWE");
    DocumentBuilder builder;
    builder.Pages(1);
    Codes(builder, 0, PMRect(72, 36, 288, 108), {"-N1"});
    const UIDRef document = builder.Build();
    ASSERT_TRUE(document.GetDataBase());
    HeadlessUser::Get().QueueChooserCancel();
    EXPECT_FALSE(Report(document));
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty());
    EXPECT_FALSE(std::filesystem::exists(fWorkspace / "Tabrova Zodi Reports" / "Space Usage Report.xml"));

    const std::filesystem::path file = fSandbox / "empty.xml";
    HeadlessUser::Get().QueueChooserAnswer(Untranslatable(file.string().c_str()));
    EXPECT_TRUE(Report(document));
    EXPECT_NE(Read(file).find("<publication><pages/></publication>"), std::string::npos) << Read(file);
}

// Other values run the standard report, which asks for no file.
TEST_F(TBCustomerSpaceReportTest, TheVariantSettingChoosesTheReportForEachDocument)
{
    DocumentBuilder builder;
    builder.Pages(1);
    Codes(builder, 0, PMRect(72, 36, 288, 108), {"A1"});
    const UIDRef document = builder.Build();
    ASSERT_TRUE(document.GetDataBase());
    for (const char* standard : {"", "hartowe", "Kestrelby"}) {
        Variant(standard);
        HeadlessUser::Get().ClearRecord();
        Report(document);
        EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kChooser).empty()) << standard;
        EXPECT_TRUE(std::filesystem::exists(fWorkspace / "Tabrova Zodi Reports" / "Space Usage Report.xml"));
    }
    Variant("HARTOWE");
    HeadlessUser::Get().ClearRecord();
    Report(document);
    EXPECT_EQ(HeadlessUser::Get().GetRecord(UserEventKind::kChooser).size(), 1U);
}

}  // namespace

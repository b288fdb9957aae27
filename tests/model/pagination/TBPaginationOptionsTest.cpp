// The pagination options: defaults, setters that leave an equal value alone, the stream
// form of every version, the "pagination" element and its children, and Clone and Compare
// over every stored option.

#include "ModelHostTest.h"

#include "CommandOutput.h"
#include "ITBClassFactory.h"
#include "ITBPaginationOptions.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLParser.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"
#include "TBXMLClassMapper.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Change {
    const char* option;
    std::function<void(ITBPaginationOptions&)> apply;
};

// One change away from the default for each option the object stores.
const std::vector<Change>& EveryOption()
{
    static const std::vector<Change> changes = {
        {"AssetType", [](ITBPaginationOptions& o) { o.SetAssetType(ITBPaginationOptions::eAssetType(3)); }},
        {"PaginationType",
         [](ITBPaginationOptions& o) { o.SetPaginationType(ITBPaginationOptions::ePaginationType(3)); }},
        {"StyleFieldName", [](ITBPaginationOptions& o) { o.SetStyleFieldName(PMString("stylefieldname")); }},
        {"UseItemGeometry", [](ITBPaginationOptions& o) { o.SetUseItemGeometry(kTrue); }},
        {"PaginationLogic",
         [](ITBPaginationOptions& o) { o.SetPaginationLogic(ITBPaginationOptions::ePaginationLogic(3)); }},
        {"LibraryLocation", [](ITBPaginationOptions& o) { o.SetLibraryLocation(PMString("librarylocation")); }},
        {"RuleSetName", [](ITBPaginationOptions& o) { o.SetRuleSetName(PMString("rulesetname")); }},
        {"SnippetFolderLocation",
         [](ITBPaginationOptions& o) { o.SetSnippetFolderLocation(PMString("snippetfolderlocation")); }},
        {"AutoInsertPages", [](ITBPaginationOptions& o) { o.SetAutoInsertPages(kFalse); }},
        {"UndoSupport", [](ITBPaginationOptions& o) { o.SetUndoSupport(kFalse); }},
        {"ContinueOnError", [](ITBPaginationOptions& o) { o.SetContinueOnError(kTrue); }},
        {"OptimizedCopy", [](ITBPaginationOptions& o) { o.SetOptimizedCopy(kTrue); }},
        {"UpdateFurnitureAfterPagination", [](ITBPaginationOptions& o) { o.SetUpdateFurnitureAfterPagination(kTrue); }},
        {"TemplateTruncateDocument", [](ITBPaginationOptions& o) { o.SetTemplateTruncateDocument(kTrue); }},
        {"RelativeTo", [](ITBPaginationOptions& o) { o.SetRelativeTo(ITBPaginationOptions::eRelativeTo(3)); }},
        {"PageNumberFieldName",
         [](ITBPaginationOptions& o) { o.SetPageNumberFieldName(PMString("pagenumberfieldname")); }},
        {"XFieldName", [](ITBPaginationOptions& o) { o.SetXFieldName(PMString("xfieldname")); }},
        {"YFieldName", [](ITBPaginationOptions& o) { o.SetYFieldName(PMString("yfieldname")); }},
        {"WidthFieldName", [](ITBPaginationOptions& o) { o.SetWidthFieldName(PMString("widthfieldname")); }},
        {"HeightFieldName", [](ITBPaginationOptions& o) { o.SetHeightFieldName(PMString("heightfieldname")); }},
        {"XMeasurementSystem", [](ITBPaginationOptions& o) { o.SetXMeasurementSystem(ClassID(0x1202)); }},
        {"YMeasurementSystem", [](ITBPaginationOptions& o) { o.SetYMeasurementSystem(ClassID(0x1202)); }},
        {"WidthMeasurementSystem", [](ITBPaginationOptions& o) { o.SetWidthMeasurementSystem(ClassID(0x1202)); }},
        {"HeightMeasurementSystem", [](ITBPaginationOptions& o) { o.SetHeightMeasurementSystem(ClassID(0x1202)); }},
        {"PaginateInPosition", [](ITBPaginationOptions& o) { o.SetPaginateInPosition(kTrue); }},
        {"PositionalMasterFieldName",
         [](ITBPaginationOptions& o) { o.SetPositionalMasterFieldName(PMString("positionalmasterfieldname")); }},
        {"FlowDirection", [](ITBPaginationOptions& o) { o.SetFlowDirection(ITBPaginationOptions::eFlowDirection(3)); }},
        {"GuideStyleIsGroups", [](ITBPaginationOptions& o) { o.SetGuideStyleIsGroups(kTrue); }},
        {"CollisionDetection", [](ITBPaginationOptions& o) { o.SetCollisionDetection(kTrue); }},
        {"CollisionOffset", [](ITBPaginationOptions& o) { o.SetCollisionOffset(PMReal(2.5)); }},
        {"ContinueAtNextPositionIfItemDoesntFit",
         [](ITBPaginationOptions& o) { o.SetContinueAtNextPositionIfItemDoesntFit(kTrue); }},
        {"IgnorePageBounds", [](ITBPaginationOptions& o) { o.SetIgnorePageBounds(kTrue); }},
        {"GuideStyleFieldName",
         [](ITBPaginationOptions& o) { o.SetGuideStyleFieldName(PMString("guidestylefieldname")); }},
        {"GuideMasterFieldName",
         [](ITBPaginationOptions& o) { o.SetGuideMasterFieldName(PMString("guidemasterfieldname")); }},
        {"GuideBreakOnField", [](ITBPaginationOptions& o) { o.SetGuideBreakOnField(PMString("guidebreakonfield")); }},
        {"GuideBreakOnFieldBreakType", [](ITBPaginationOptions& o) { o.SetGuideBreakOnFieldBreakType(7); }},
        {"GuideRestrictVerticalMergeToPageBounds",
         [](ITBPaginationOptions& o) { o.SetGuideRestrictVerticalMergeToPageBounds(kTrue); }},
        {"FlowBasedStyleFieldName",
         [](ITBPaginationOptions& o) { o.SetFlowBasedStyleFieldName(PMString("flowbasedstylefieldname")); }},
        {"RestrictVerticalMergeToPageBounds",
         [](ITBPaginationOptions& o) { o.SetRestrictVerticalMergeToPageBounds(kTrue); }},
        {"AutoApplyParaSpaceBefore", [](ITBPaginationOptions& o) { o.SetAutoApplyParaSpaceBefore(kTrue); }},
        {"FlowBreakOnField", [](ITBPaginationOptions& o) { o.SetFlowBreakOnField(PMString("flowbreakonfield")); }},
        {"FlowBreakOnFieldBreakType", [](ITBPaginationOptions& o) { o.SetFlowBreakOnFieldBreakType(7); }},
        {"ProcessFurnitureDuringPagination",
         [](ITBPaginationOptions& o) { o.SetProcessFurnitureDuringPagination(kTrue); }},
        {"MaximumNumberOfPages", [](ITBPaginationOptions& o) { o.SetMaximumNumberOfPages(7); }},
        {"PSKeyFieldName", [](ITBPaginationOptions& o) { o.SetPSKeyFieldName(PMString("pskeyfieldname")); }},
        {"TemplateDocumentPath",
         [](ITBPaginationOptions& o) { o.SetTemplateDocumentPath(PMString("templatedocumentpath")); }},
        {"TemplateDocumentGroupName",
         [](ITBPaginationOptions& o) { o.SetTemplateDocumentGroupName(PMString("templatedocumentgroupname")); }},
        {"TemplateDocumentOutputPath",
         [](ITBPaginationOptions& o) { o.SetTemplateDocumentOutputPath(PMString("templatedocumentoutputpath")); }},
        {"TemplateDocumentOutputFilename",
         [](ITBPaginationOptions& o) {
             o.SetTemplateDocumentOutputFilename(PMString("templatedocumentoutputfilename"));
         }},
        {"TemplateDocumentPDFPreset",
         [](ITBPaginationOptions& o) { o.SetTemplateDocumentPDFPreset(PMString("templatedocumentpdfpreset")); }},
        {"TemplateDocumentCollateDocumentsInBook",
         [](ITBPaginationOptions& o) { o.SetTemplateDocumentCollateDocumentsInBook(kTrue); }},
        {"TemplateDocumentPrint", [](ITBPaginationOptions& o) { o.SetTemplateDocumentPrint(kTrue); }},
        {"TemplateDocumentPrintPreset",
         [](ITBPaginationOptions& o) { o.SetTemplateDocumentPrintPreset(PMString("templatedocumentprintpreset")); }},
        {"TemplateOutputPDF", [](ITBPaginationOptions& o) { o.SetTemplateOutputPDF(kFalse); }},
        {"TemplateOutputDocument", [](ITBPaginationOptions& o) { o.SetTemplateOutputDocument(kFalse); }},
        {"MasterStyleFieldName",
         [](ITBPaginationOptions& o) { o.SetMasterStyleFieldName(PMString("masterstylefieldname")); }},
        {"MasterGroupName", [](ITBPaginationOptions& o) { o.SetMasterGroupName(PMString("mastergroupname")); }},
        {"MasterPositionGroupMatch",
         [](ITBPaginationOptions& o) { o.SetMasterPositionGroupMatch(PMString("masterpositiongroupmatch")); }},
        {"MasterPaginationType",
         [](ITBPaginationOptions& o) { o.SetMasterPaginationType(ITBPaginationOptions::eMasterPaginationType(3)); }},
        {"MasterPageNumberFieldName",
         [](ITBPaginationOptions& o) { o.SetMasterPageNumberFieldName(PMString("masterpagenumberfieldname")); }},
        {"MasterQuantityFieldName",
         [](ITBPaginationOptions& o) { o.SetMasterQuantityFieldName(PMString("masterquantityfieldname")); }},
        {"MasterPositionIndexFieldName",
         [](ITBPaginationOptions& o) { o.SetMasterPositionIndexFieldName(PMString("masterpositionindexfieldname")); }},
        {"MasterLayerNameFieldName",
         [](ITBPaginationOptions& o) { o.SetMasterLayerNameFieldName(PMString("masterlayernamefieldname")); }},
        {"MasterAssetFieldName",
         [](ITBPaginationOptions& o) { o.SetMasterAssetFieldName(PMString("masterassetfieldname")); }},
        {"MasterTargetLayerFieldName",
         [](ITBPaginationOptions& o) { o.SetMasterTargetLayerFieldName(PMString("mastertargetlayerfieldname")); }},
        {"MasterEmptyPositionAction", [](ITBPaginationOptions& o) { o.SetMasterEmptyPositionAction(7); }},
        {"MasterPageFieldValueType", [](ITBPaginationOptions& o) { o.SetMasterPageFieldValueType(7); }},
        {"MasterOverrideMethod", [](ITBPaginationOptions& o) { o.SetMasterOverrideMethod(7); }},
        {"ImportTemplateUseCurrentPage", [](ITBPaginationOptions& o) { o.SetImportTemplateUseCurrentPage(kFalse); }},
        {"ImportTemplateUseIDMSRoot", [](ITBPaginationOptions& o) { o.SetImportTemplateUseIDMSRoot(kFalse); }},
        {"ImportTemplateIDMSRoot",
         [](ITBPaginationOptions& o) { o.SetImportTemplateIDMSRoot(PMString("importtemplateidmsroot")); }},
        {"ImportTemplateFieldName",
         [](ITBPaginationOptions& o) { o.SetImportTemplateFieldName(PMString("importtemplatefieldname")); }},
        {"ImportTemplateMasterFieldName",
         [](ITBPaginationOptions& o) {
             o.SetImportTemplateMasterFieldName(PMString("importtemplatemasterfieldname"));
         }},
        {"ImportTemplateDontPopulate", [](ITBPaginationOptions& o) { o.SetImportTemplateDontPopulate(kTrue); }},
        {"ImportTemplateImportType", [](ITBPaginationOptions& o) { o.SetImportTemplateImportType(7); }},
    };
    return changes;
}

class TBPaginationOptionsTest : public ModelHostTest {
protected:
    TBPaginationOptionsTest() : ModelHostTest("paginationoptions") {}

    static InterfacePtr<ITBPaginationOptions> NewOptions()
    {
        return InterfacePtr<ITBPaginationOptions>(
            static_cast<ITBPaginationOptions*>(CreateObject(kTBPaginationOptionsBoss, IID_ITBPAGINATIONOPTIONS)));
    }

    static std::vector<uint8> Written(ITBPaginationOptions& options)
    {
        InterfacePtr<MemoryStream> out(StreamUtil::CreateMemoryStreamWrite());
        options.ReadWrite(out.get(), kTBPaginationOptionsImpl);
        return out->GetBytes();
    }
    static void Read(ITBPaginationOptions& options, const std::vector<uint8>& bytes)
    {
        InterfacePtr<IPMStream> in(StreamUtil::CreatePointerStreamRead(bytes.data(), bytes.size()));
        options.ReadWrite(in.get(), kTBPaginationOptionsImpl);
    }

    // The options read from a configuration file's text; the mapper's complaint, if any.
    static std::string ReadXML(ITBPaginationOptions& options, const std::string& text)
    {
        InterfacePtr<ITBXMLParser> parser(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
        EXPECT_TRUE(parser->ParseBuffer(reinterpret_cast<const uchar*>(text.data()), static_cast<int32>(text.size())));
        try {
            TBRefCountedPtr<ITBXMLClassMapper> mapper(
                Utils<ITBClassFactory>()->NewXMLClassMapper(parser.get(), PMString("pagination"),
                                                            ITBXMLClassMapper::eRead),
                kTrue);
            options.ReadWriteXML(mapper.get());
        } catch (const TBXMLClassMapper::RuleViolationException& violation) {
            return violation.GetMessage().GetUTF8String();
        }
        return "";
    }
    static std::string WriteXML(ITBPaginationOptions& options)
    {
        InterfacePtr<ITBXMLParser> parser(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
        {
            TBRefCountedPtr<ITBXMLClassMapper> mapper(
                Utils<ITBClassFactory>()->NewXMLClassMapper(parser.get(), PMString("pagination"),
                                                            ITBXMLClassMapper::eWrite),
                kTrue);
            options.ReadWriteXML(mapper.get());
        }
        PMString text;
        EXPECT_TRUE(parser->WriteToPMString(text));
        return text.GetUTF8String();
    }
    static std::string File(const std::string& inside)
    {
        return "<?xml version=\"1.0\"?><tabrova><pagination>" + inside + "</pagination></tabrova>";
    }
    static constexpr const char* kMandatory = "<positional/><guide/><flow/><special/>";
};

TEST_F(TBPaginationOptionsTest, ANewObjectAnswersTheDefaultsAndTellsWhetherItsTypeUsesALibrary)
{
    InterfacePtr<ITBPaginationOptions> options = NewOptions();
    ASSERT_TRUE(options);
    EXPECT_EQ(options->GetPaginationType(), 0);
    EXPECT_EQ(options->GetPaginationLogic(), 1);
    EXPECT_EQ(options->GetRelativeTo(), 1);
    for (bool16 on : {options->GetAutoInsertPages(), options->GetUndoSupport(), options->GetTemplateOutputPDF(),
                      options->GetTemplateOutputDocument(), options->GetImportTemplateUseCurrentPage(),
                      options->GetImportTemplateUseIDMSRoot()})
        EXPECT_EQ(on, kTrue);
    for (ClassID system : {options->GetXMeasurementSystem(), options->GetYMeasurementSystem(),
                           options->GetWidthMeasurementSystem(), options->GetHeightMeasurementSystem()})
        EXPECT_EQ(system, ClassID(0x1201));
    EXPECT_EQ(ToDouble(options->GetCollisionOffset()), 0.0);
    EXPECT_TRUE(options->GetSnippetFolderLocation().IsEmpty());
    EXPECT_EQ(options->ValidateFieldNames(), kTrue);

    struct Case {
        int32 type, asset;
        bool16 library;
    };
    for (const Case& c : {Case{2, 0, kTrue}, Case{2, 1, kFalse}, Case{4, 0, kFalse}, Case{5, 0, kFalse},
                          Case{7, 0, kFalse}, Case{0, 0, kTrue}}) {
        options->SetPaginationType(ITBPaginationOptions::ePaginationType(c.type));
        options->SetAssetType(ITBPaginationOptions::eAssetType(c.asset));
        EXPECT_EQ(options->DoesPaginationTypeUseLibrary(), c.library) << c.type << "/" << c.asset;
    }
    EXPECT_EQ(options->SetPaginationOptionUsingKey(PMString("paginationtype"), PMString("2")), kSuccess);
    EXPECT_EQ(options->GetPaginationType(), 2);
}

// Version 24 carries every streamed option; a stream ending early changes nothing.
TEST_F(TBPaginationOptionsTest, TheStreamOfTheLatestVersionCarriesTheOptionsBack)
{
    InterfacePtr<ITBPaginationOptions> written = NewOptions();
    for (const Change& change : EveryOption()) change.apply(*written);
    const std::vector<uint8> bytes = Written(*written);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ((bytes[0] << 8) | bytes[1], 24);

    InterfacePtr<ITBPaginationOptions> read = NewOptions();
    Read(*read, bytes);
    EXPECT_EQ(read->GetSnippetFolderLocation(), PMString("snippetfolderlocation"));
    EXPECT_EQ(read->GetMasterPageFieldValueType(), 7);
    EXPECT_EQ(read->GetRuleSetName(), PMString("rulesetname"));
    EXPECT_EQ(ToDouble(read->GetCollisionOffset()), 2.5);
    EXPECT_EQ(read->GetContinueOnError(), kTrue);
    // Not streamed: they keep the reader's values.
    EXPECT_EQ(read->GetMaximumNumberOfPages(), 0);
    EXPECT_TRUE(read->GetTemplateDocumentPath().IsEmpty());
    EXPECT_EQ(read->GetIgnorePageBounds(), kFalse);
    EXPECT_EQ(Written(*read), bytes) << "written again, the same bytes";

    InterfacePtr<ITBPaginationOptions> cut = NewOptions();
    Read(*cut, std::vector<uint8>(bytes.begin(), bytes.end() - 3));
    EXPECT_TRUE(cut->GetRuleSetName().IsEmpty()) << "a short stream reads nothing";
}

TEST_F(TBPaginationOptionsTest, AnOlderStreamSetsOnlyWhatItsVersionCarries)
{
    InterfacePtr<MemoryStream> out(StreamUtil::CreateMemoryStreamWrite());
    int16 version = 1;
    int32 type = 2, relative = 3;
    out->XferInt16(version);
    out->XferInt32(type);
    out->XferInt32(relative);
    for (const char* name : {"Page", "Style", "X", "Y", "W", "H"}) PMString(name).ReadWrite(out.get());
    for (uint32 system : {0x1202u, 0x1203u, 0x1204u, 0x1205u}) out->XferUInt32(system);
    out->XferInt32(type);  // what a later version would go on with: not read

    InterfacePtr<ITBPaginationOptions> options = NewOptions();
    Read(*options, out->GetBytes());
    EXPECT_EQ(options->GetPaginationType(), 2);
    EXPECT_EQ(options->GetRelativeTo(), 3);
    EXPECT_EQ(options->GetPageNumberFieldName(), PMString("Page"));
    EXPECT_EQ(options->GetStyleFieldName(), PMString("Style"));
    EXPECT_EQ(options->GetHeightFieldName(), PMString("H"));
    EXPECT_EQ(options->GetXMeasurementSystem(), ClassID(0x1202));
    EXPECT_EQ(options->GetHeightMeasurementSystem(), ClassID(0x1205));
    EXPECT_EQ(options->GetPaginationLogic(), 1) << "from version 2 on";
    EXPECT_EQ(options->GetAutoInsertPages(), kTrue);

    // Break types travel as 16 bits.
    for (const auto& [stored, back] : {std::pair{70000, 4464}, std::pair{-2, -2}}) {
        InterfacePtr<ITBPaginationOptions> breaks = NewOptions();
        breaks->SetGuideBreakOnFieldBreakType(stored);
        breaks->SetFlowBreakOnFieldBreakType(stored);
        InterfacePtr<ITBPaginationOptions> again = NewOptions();
        Read(*again, Written(*breaks));
        EXPECT_EQ(again->GetGuideBreakOnFieldBreakType(), back) << stored;
        EXPECT_EQ(again->GetFlowBreakOnFieldBreakType(), back) << stored;
    }
}

TEST_F(TBPaginationOptionsTest, TheFourMandatoryElementsAloneLoadWithTheDefaults)
{
    InterfacePtr<ITBPaginationOptions> options = NewOptions();
    ASSERT_EQ(ReadXML(*options, File(std::string(kMandatory))), "");
    InterfacePtr<ITBPaginationOptions> fresh = NewOptions();
    EXPECT_EQ(options->Compare(fresh.get()), kTrue);

    // The element as earlier builds wrote it: no option elements at all.
    options->SetRuleSetName(PMString("Cards"));
    ASSERT_EQ(ReadXML(*options, File("")), "");
    EXPECT_EQ(options->GetRuleSetName(), PMString("Cards")) << "a missing attribute keeps the value";

    // Without "special": the mapper's error, and nothing read.
    EXPECT_EQ(ReadXML(*options,
                      "<?xml version=\"1.0\"?><tabrova><pagination rulesetname=\"Other\">"
                      "<positional xfieldname=\"X\"/><guide/><flow/></pagination></tabrova>"),
              "Mandatory node <special> not found");
    EXPECT_EQ(options->GetRuleSetName(), PMString("Cards"));
    EXPECT_TRUE(options->GetXFieldName().IsEmpty());
}

TEST_F(TBPaginationOptionsTest, TheOlderOutputChoiceIsReadAndTheNewerFlagsWritten)
{
    struct Case {
        const char* choice;
        bool16 pdf, document;
    };
    for (const Case& c :
         {Case{"0", kFalse, kTrue}, Case{"1", kTrue, kFalse}, Case{"2", kTrue, kTrue}, Case{"9", kTrue, kTrue}}) {
        InterfacePtr<ITBPaginationOptions> options = NewOptions();
        ASSERT_EQ(ReadXML(*options, File(std::string(kMandatory) + "<template templatedocumentoutputtype=\"" +
                                         c.choice + "\" templateoutputpdf=\"0\" templateoutputdocument=\"0\"/>")),
                  "");
        EXPECT_EQ(options->GetTemplateOutputPDF(), c.pdf) << c.choice;
        EXPECT_EQ(options->GetTemplateOutputDocument(), c.document) << c.choice;
        const std::string written = WriteXML(*options);
        EXPECT_EQ(written.find("templatedocumentoutputtype"), std::string::npos) << written;
        EXPECT_NE(written.find("templateoutputpdf"), std::string::npos) << written;
        EXPECT_NE(written.find("templateoutputdocument"), std::string::npos) << written;
    }
}

// Every option travels through the file, "masterpaginationtype" on "pagination" after the
// truncate flag; attributes and elements of no option come back as they were read.
TEST_F(TBPaginationOptionsTest, TheElementCarriesEveryOptionAndKeepsWhatItDoesNotKnow)
{
    InterfacePtr<ITBPaginationOptions> options = NewOptions();
    for (const Change& change : EveryOption())
        if (std::string(change.option) != "RelativeTo") change.apply(*options);
    const std::string written = WriteXML(*options);
    const size_t pagination = written.find("<pagination");
    const size_t master = written.find("<master");
    const size_t attribute = written.find("masterpaginationtype");
    ASSERT_NE(master, std::string::npos) << written;
    EXPECT_LT(written.find("templatetruncatedocument"), attribute) << written;
    EXPECT_LT(attribute, written.find("<positional")) << written;
    EXPECT_GT(attribute, pagination);
    std::string order;
    for (const char* element :
         {"<positional", "<guide", "<flow", "<special", "<template", "<master", "<importtemplate"})
        order += written.find(element) != std::string::npos ? "+" : "-";
    EXPECT_EQ(order, "+++++++");

    InterfacePtr<ITBPaginationOptions> read = NewOptions();
    ASSERT_EQ(ReadXML(*read, written), "");
    options->SetRelativeTo(ITBPaginationOptions::eRelativeTo(1));
    EXPECT_EQ(read->Compare(options.get()), kTrue);

    InterfacePtr<ITBPaginationOptions> kept = NewOptions();
    ASSERT_EQ(ReadXML(*kept,
                      "<?xml version=\"1.0\"?><tabrova><pagination library=\"Shop.lib\">"
                      "<positional legacy=\"1\"/><guide/><flow/><special/><guides style=\"Heading\">"
                      "<guide at=\"12\"/></guides></pagination></tabrova>"),
              "");
    const std::string back = WriteXML(*kept);
    for (const char* part :
         {"library = \"Shop.lib\"", "legacy = \"1\"", "<guides style = \"Heading\">", "<guide at = \"12\""})
        EXPECT_NE(back.find(part), std::string::npos) << part << " in " << back;
}

TEST_F(TBPaginationOptionsTest, WrittenFilesPassTheSchema)
{
    if (CommandOutput("command -v xmllint").empty()) GTEST_SKIP() << "xmllint is not installed";
    InterfacePtr<ITBPaginationOptions> options = NewOptions();
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1)
            for (const Change& change : EveryOption()) change.apply(*options);
        const std::filesystem::path file = fSandbox / ("Pagination" + std::to_string(pass) + ".xml");
        std::ofstream(file, std::ios::binary) << WriteXML(*options);
        EXPECT_EQ(CommandOutput("xmllint --noout --schema " TZ_PAGINATION_XSD " " + file.string() + " 2>&1"),
                  file.string() + " validates\n");
    }
}

// Clone copies every stored option through the setters; Compare tells each of them apart.
TEST_F(TBPaginationOptionsTest, CloneAndCompareCoverEveryStoredOption)
{
    InterfacePtr<ITBPaginationOptions> changed = NewOptions();
    for (const Change& change : EveryOption()) change.apply(*changed);
    InterfacePtr<ITBPaginationOptions> copy = NewOptions();
    copy->Clone(changed.get());
    EXPECT_EQ(copy->GetContinueOnError(), kTrue);
    EXPECT_EQ(copy->GetAutoApplyParaSpaceBefore(), kTrue);
    EXPECT_EQ(copy->GetProcessFurnitureDuringPagination(), kTrue);
    EXPECT_EQ(copy->Compare(changed.get()), kTrue);

    InterfacePtr<ITBPaginationOptions> fresh = NewOptions();
    for (const Change& change : EveryOption()) {
        InterfacePtr<ITBPaginationOptions> one = NewOptions();
        change.apply(*one);
        EXPECT_EQ(one->Compare(fresh.get()), kFalse) << change.option;
        EXPECT_EQ(fresh->Compare(one.get()), kFalse) << change.option;
    }
    InterfacePtr<ITBPaginationOptions> near = NewOptions();
    near->SetCollisionOffset(PMReal(1e-9));
    EXPECT_EQ(near->Compare(fresh.get()), kTrue) << "offsets within 1e-8 are equal";
}

}  // namespace

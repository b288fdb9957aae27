// The template XML's settings as the template import reads them, and the labels that a
// template frame keeps its entries and its source in.

#include "ModelHostTest.h"
#include "TemplateElements.h"

#include "ITBClassFactory.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBDrevonTemplateImport.h"
#include "TBError.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"
#include "TBXMLHelpers.h"

#include "layout/DocumentManager.h"
#include "layout/IHierarchy.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"
#include "testing/DocumentBuilder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Import = TBDrevonTemplateImport;

// Runs the static readers and label functions of the template import against two kinds of input,
// each made on demand. Element() parses a one-element template and keeps its mappers for the
// readers. Frame() builds a document with one text frame, which the label tests write to and read
// back from. Both are held by the fixture, so a test works with borrowed pointers, and TearDown()
// lets go of the mappers and the document before the host's own teardown runs.
class TBDrevonTemplateImportTest : public ModelHostTest {
protected:
    TBDrevonTemplateImportTest() : ModelHostTest("drevon") {}

    // Goes from the innermost mapper outwards and only then drops the parser whose nodes they were
    // made from. The document is closed while the host is still up, and only if the test called
    // Frame().
    void TearDown() override
    {
        fElement.reset();
        fTemplate.reset();
        fRoot.reset();
        fParser.reset();
        if (fDocument.GetDataBase()) DocumentManager::Get().CloseDocument(fDocument);
        ModelHostTest::TearDown();
    }

    // The one "idms" element of a template holding it with these attributes.
    ITBXMLClassMapper* Element(const std::string& attributes)
    {
        // The mappers of an earlier call must go before the parser is replaced below, so a pointer
        // returned earlier is dead from here on. Finish with one element before asking for the
        // next.
        fElement.reset();
        fTemplate.reset();
        fRoot.reset();
        fParser = NewParser();
        const std::string xml = "<template-import><idms " + attributes + "/></template-import>";
        EXPECT_TRUE(fParser->ParseBuffer(reinterpret_cast<const uchar*>(xml.data()), static_cast<int32>(xml.size())));
        // A new mapper has no reference yet; the child mappers come with one.
        fRoot.reset(Utils<ITBClassFactory>()->NewXMLClassMapper(fParser->GetRootNode(), ITBXMLClassMapper::eRead));
        fRoot->AddRef();
        fTemplate.reset(fRoot->GetChildNodeMapper(PMString("template-import"), kTrue));
        fElement.reset(fTemplate->GetChildNodeMapper(PMString("idms"), kTrue));
        return fElement.get();
    }

    // Builds the document on the first call and gives the same frame afterwards, so labels written
    // earlier in a test are still there. The pointer stays owned by the fixture.
    IHierarchy* Frame()
    {
        if (!fDocument.GetDataBase()) {
            fDocument = fBuilder.Pages(1).TextFrame(0, PMRect(36, 36, 336, 336), "").Build();
            fFrame = InterfacePtr<IHierarchy>(fBuilder.GetFrame(0), IID_IHIERARCHY);
        }
        return fFrame.get();
    }

    // Reads a fixed count of entries, numbered from 0, and does not stop at an empty one. An
    // expected list can therefore end in "" to check that nothing follows the last entry.
    std::vector<std::string> Entries(int32 count)
    {
        std::vector<std::string> entries;
        for (int32 n = 0; n < count; ++n) entries.push_back(Import::GetNthScriptLabel(Frame(), n).GetUTF8String());
        return entries;
    }

    // Mappers are reference counted, so each pointer below owns one reference and gives it back
    // with Release() instead of deleting the object.
    struct Releaser {
        void operator()(ITBXMLClassMapper* mapper) const
        {
            if (mapper) mapper->Release();
        }
    };
    using MapperPtr = std::unique_ptr<ITBXMLClassMapper, Releaser>;

    // Declared from the outside in: members are destroyed in reverse, so the mappers would still
    // go before the parser if TearDown() had not reset them.
    InterfacePtr<ITBXMLParser> fParser;
    MapperPtr fRoot;
    MapperPtr fTemplate;
    MapperPtr fElement;
    DocumentBuilder fBuilder;
    // Without a database until Frame() builds the document; Frame() and TearDown() both test for
    // that.
    UIDRef fDocument;
    InterfacePtr<IHierarchy> fFrame;
};

// "error <code>: <message>" for a reader that throws, else what it gives.
template <typename Read>
std::string Outcome(const Read& read)
{
    // Turns a thrown error into text, so one table can hold values and failures alike. The code is
    // printed in hex without a prefix, as in "error 5356a: ...". Any exception other than TBError
    // passes through and fails the test.
    try {
        return read();
    } catch (const TBError& error) {
        char code[16];
        std::snprintf(code, sizeof code, "%x", static_cast<unsigned>(error.GetErrorCode()));
        return "error " + std::string(code) + ": " + error.GetErrorText().GetUTF8String();
    }
}

TEST_F(TBDrevonTemplateImportTest, AnchorPointsScalesFlagsAndShapesReadAsTheTemplateSaysOrFail)
{
    struct Row {
        const char* fAttributes;
        // A plain function pointer, which is why the lambdas below capture nothing and are
        // converted with a unary plus in the table.
        std::string (*fRead)(ITBXMLClassMapper*);
        const char* fExpected;
    };
    // Prints the vertical number before the horizontal one, in the order of the attribute's words:
    // "bottom-left" gives "2,2". The rows show that both words are needed, that case matters, and
    // that text after a second hyphen is ignored.
    const auto point = [](ITBXMLClassMapper* e) -> std::string {
        Import::AnchoredHorizontal h = IAnchoredObjectData::kRight;
        Import::AnchoredVertical v = IAnchoredObjectData::kTop;
        if (!Import::GetAnchoredPosition(e, h, v)) return "not given";
        return std::to_string(v) + "," + std::to_string(h);
    };
    // Four characters keep two decimals: "50" percent is the factor 0.5, printed as "0.500000" and
    // cut to "0.50". A missing attribute means 1, but an empty one is an error.
    const auto scale = [](ITBXMLClassMapper* e) -> std::string {
        return std::to_string(Import::GetXScale(e, PMString("Layout")).GetValue()).substr(0, 4);
    };
    // Content scales unless the attribute says otherwise. Spaces around the word and its case are
    // ignored, yet "0" does not count as a no.
    const auto content = [](ITBXMLClassMapper* e) -> std::string {
        return Import::GetScaleContent(e) ? "true" : "false";
    };
    // A word that is not recognised gives "none" here and does not throw, unlike the anchor point
    // and the scale.
    const auto shape = [](ITBXMLClassMapper* e) -> std::string {
        Import::ShapeType type = PageItemCommandUtils::kShapeRectangle;
        return Import::GetShapeType(e, type) ? std::to_string(type) : "none";
    };
    const Row rows[] = {
        {"anchoredPosition=\"center\"", +point, "1,1"},
        {"anchoredPosition=\"bottom-left\"", +point, "2,2"},
        {"anchoredPosition=\"top-right-extra\"", +point, "0,0"},
        {"", +point, "not given"},
        {"anchoredPosition=\"top\"", +point,
         "error 5356a: The template of the field \"anchoredPosition\" holds \"top\", which cannot be read as a value."},
        {"anchoredPosition=\"Top-Left\"", +point,
         "error 5356a: The template of the field \"anchoredPosition\" holds \"Top-Left\", which cannot be read as a "
         "value."},
        {"scalepercentx=\"50\"", +scale, "0.50"},
        {"", +scale, "1.00"},
        {"scalepercentx=\"abc\"", +scale,
         "error 5356a: The template of the field \"Layout\" holds \"abc\", which cannot be read as a value."},
        {"scalepercentx=\"\"", +scale,
         "error 5356a: The template of the field \"Layout\" holds \"\", which cannot be read as a value."},
        {"scalecontent=\" no \"", +content, "false"},
        {"scalecontent=\"False\"", +content, "false"},
        {"scalecontent=\"0\"", +content, "true"},
        {"", +content, "true"},
        {"shape=\"round\"", +shape, "3"},
        {"shape=\"Triangle\"", +shape, "1"},
        {"shape=\"poligone\"", +shape, "2"},
        {"shape=\"POLYGON\"", +shape, "none"},
    };
    for (const Row& row : rows) {
        // Made outside Outcome(), so that only the reader's own errors end up in the compared
        // text.
        ITBXMLClassMapper* element = Element(row.fAttributes);
        EXPECT_EQ(Outcome([&] { return row.fRead(element); }), row.fExpected) << row.fAttributes;
    }
}

TEST_F(TBDrevonTemplateImportTest, OffsetsSizesAndAnglesAreGivenOnlyWhenTheyConvert)
{
    // The width and height checks below take the builder's frame, which exists only once the
    // document is built.
    Frame();
    PMReal x = 0.0;
    PMReal y = 0.0;
    // One of the two offsets is enough for a true result; the missing x reads as 0.
    EXPECT_TRUE(Import::GetAnchorXYPosition(Element("y=\"12pt\""), PMString("Layout"), x, y));
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 12.0);
    EXPECT_FALSE(Import::GetAnchorXYPosition(Element("filename=\"a\""), PMString("Layout"), x, y));
    // An offset that is there but cannot be read throws, naming the field passed in. Widths,
    // heights and angles below do not: a bad size gives -1, the same as a missing one, and a bad
    // angle gives false.
    EXPECT_EQ(Outcome([&] {
                  Import::GetAnchorXYPosition(Element("x=\"far\""), PMString("Layout"), x, y);
                  return std::string("given");
              }),
              "error 5356a: The template of the field \"Layout\" holds \"far\", which cannot be read as a value.");
    EXPECT_EQ(Import::GetWidth(fBuilder.GetFrame(0), Element("width=\"144pt\"")), 144.0);
    EXPECT_EQ(Import::GetHeight(fBuilder.GetFrame(0), Element("width=\"144pt\"")), -1.0);
    EXPECT_EQ(Import::GetWidth(fBuilder.GetFrame(0), Element("width=\"wide\"")), -1.0);
    PMReal degrees = 0.0;
    EXPECT_TRUE(Import::GetRotation(Element("rotate=\"30\""), degrees));
    EXPECT_EQ(degrees, 30.0);
    EXPECT_FALSE(Import::GetRotation(Element("rotate=\"abc\""), degrees));
    EXPECT_FALSE(Import::GetSheer(Element("rotate=\"30\""), degrees));
    EXPECT_EQ(Import::GetAnchoredItemID(Element("filename=\"a\"")), -1);
    // Held in a variable because the id is set on this element; a second Element() call would
    // parse a fresh one without it.
    ITBXMLClassMapper* element = Element("filename=\"Card\"");
    Import::SetAnchoredItemID(element, 412);
    EXPECT_EQ(Import::GetAnchoredItemID(element), 412);
}

TEST_F(TBDrevonTemplateImportTest, AnElementIsFoundByItsFileNameIgnoringCase)
{
    const std::string xml =
        "<template-import><idms filename=\"Card\" id=\"1\"/><idms filename=\"BADGE\" id=\"2\"/>"
        "<idms filename=\"badge\" id=\"3\"/></template-import>";
    TemplateElements read(xml);
    TBRefCountedList<ITBXMLClassMapper>& elements = read.fElements;
    ASSERT_EQ(elements.Length(), 3);
    // Both "BADGE" and "badge" match, and the first in document order wins over the one with the
    // exact case, hence id 2 and not 3. The ids are there only to tell which element was found.
    EXPECT_EQ(Import::GetAnchoredItemID(Import::FindNodeBySnippetName(elements, PMString("badge"))), 2);
    EXPECT_EQ(Import::GetAnchoredItemID(Import::FindNodeBySnippetName(elements, PMString("card"))), 1);
    EXPECT_EQ(Import::FindNodeBySnippetName(elements, PMString("Mug")), nullptr);
}

TEST_F(TBDrevonTemplateImportTest, EntriesAreKeyedByNumberAndTidyingDropsDeletedOnes)
{
    // Entry 0 uses the bare key, without a number; later entries add a dot and their number.
    EXPECT_EQ(Import::GetNthScriptLabelKey(0).GetUTF8String(), "DREVONTemplateImportXML");
    EXPECT_EQ(Import::GetNthScriptLabelKey(12).GetUTF8String(), "DREVONTemplateImportXML.12");
    struct Row {
        std::vector<const char*> fBefore;
        std::vector<std::string> fAfter;
    };
    // In the first row "B" moves from 2 to 1 and "C" from 3 to 2, so number 3 then reads empty.
    // All rows use the same frame, so the closing "" also overwrites what an earlier row may have
    // left at that number.
    const Row rows[] = {
        {{"A", "DELETED", "B", "C", ""}, {"A", "B", "C", ""}},
        {{"DELETED", "DELETED", "B", ""}, {"B", ""}},
        {{"DELETED", ""}, {""}},
    };
    for (const Row& row : rows) {
        for (size_t n = 0; n < row.fBefore.size(); ++n)
            Import::SetNthScriptLabel(Frame(), static_cast<int32>(n), PMString(row.fBefore[n]));
        Import::TidyUpScriptLabels(Frame());
        // The printed length tells the rows apart: 5, 4 and 2.
        EXPECT_EQ(Entries(static_cast<int32>(row.fAfter.size())), row.fAfter) << row.fBefore.size();
    }

    Import::SetNthScriptLabel(Frame(), 0, Import::DeletedEntry());
    EXPECT_TRUE(Import::IsDrevonTemplateFrame(fBuilder.GetFrame(0))) << "a deleted first entry is still an entry";
    // The literal is split because "C" is a hex digit and would otherwise be taken into the escape
    // before it. The two bytes are the UTF-8 form of the section sign.
    Import::SetGroupPathScriptLabel(Frame(), PMString("TBTopLevelGroupWrapper\xC2\xA7"
                                                      "Colour"));
    Import::SetDataSourceAndFieldNameScriptLabels(Frame(), PMString("Catalogue"), PMString("Layout"));
    // Has to remove the entries, the group path and the source together; each is checked below.
    Import::ClearScriptLabels(Frame());
    EXPECT_FALSE(Import::IsDrevonTemplateFrame(fBuilder.GetFrame(0)));
    // Filled beforehand, so the check shows that the getter empties its outputs when there is no
    // label, and does not just leave them alone.
    PMString dataSource("x");
    PMString field("y");
    Import::GetDataSourceAndFieldNameScriptLabels(Frame(), dataSource, field);
    EXPECT_TRUE(dataSource.IsEmpty() && field.IsEmpty() && Import::GetGroupPathScriptLabel(Frame()).IsEmpty());
}

TEST_F(TBDrevonTemplateImportTest, AStoredDocumentCarriesItsDeclarationAndNamesItsSource)
{
    InterfacePtr<ITBXMLParser> parser = NewParser();
    const std::string xml =
        "<template-import datasource=\"Catalogue\" field=\"Layout\"><idms filename=\"Card\"/>"
        "</template-import>";
    ASSERT_TRUE(parser->ParseBuffer(reinterpret_cast<const uchar*>(xml.data()), static_cast<int32>(xml.size())));
    // Stored under number 3 with no lower entries present, and read back by the same number.
    ASSERT_TRUE(Import::UpdateXMLOnFrame(Frame(), parser.get(), 3));
    const PMString stored = Import::GetXMLFromFrame(Frame(), 3);
    // A search from position 0 that must match at 0 is a "starts with" test. The parsed text had
    // no declaration, so storing added it.
    EXPECT_EQ(stored.GetUTF8String().rfind("<?xml version=\"1.0\"", 0), 0u) << stored.GetUTF8String();
    PMString dataSource;
    PMString field;
    ASSERT_TRUE(Import::GetDataSourceAndFieldNameFromXML(stored, dataSource, field));
    EXPECT_EQ(dataSource.GetUTF8String() + "/" + field.GetUTF8String(), "Catalogue/Layout");

    // Unfinished XML, a different root element and empty text are all refused, and the caller's
    // data source keeps its old value.
    for (const char* bad : {"<template-import", "<other datasource=\"X\"/>", ""}) {
        PMString kept("kept");
        EXPECT_FALSE(Import::GetDataSourceAndFieldNameFromXML(PMString(bad), kept, field)) << bad;
        EXPECT_EQ(kept.GetUTF8String(), "kept") << bad;
    }
    // Field content is outside data: an external entity is not fetched.
    const std::string entity =
        "<!DOCTYPE t [<!ENTITY e SYSTEM \"file:///etc/hostname\">]><template-import datasource=\"&e;\"/>";
    PMString fetched;
    // The result is not checked, since refusing the text and reading an empty name are both
    // acceptable; what counts is that no file content arrives.
    Import::GetDataSourceAndFieldNameFromXML(PMString(entity), fetched, field);
    EXPECT_TRUE(fetched.IsEmpty()) << fetched.GetUTF8String();
}

TEST_F(TBDrevonTemplateImportTest, LoggingTheLabelsWritesNothingWhileTheLogIsOff)
{
    // Gives the log call something to write, and builds the document before the first listing so
    // that its files cannot show up as a difference.
    Import::SetNthScriptLabel(Frame(), 0, PMString("A"));
    std::vector<std::string> files;
    // Path and size together reveal a new file as well as an existing one that grew.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fSandbox))
        if (entry.is_regular_file()) files.push_back(entry.path().string() + ":" + std::to_string(entry.file_size()));
    Import::LogScriptLabels(Frame());
    std::vector<std::string> after;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fSandbox))
        if (entry.is_regular_file()) after.push_back(entry.path().string() + ":" + std::to_string(entry.file_size()));
    EXPECT_EQ(after, files);
}

}  // namespace

// The "field" element of a field definition: written and read through the class mapper,
// on a bare element and through a real file and parser.

#include "ModelHostTest.h"

#include "ITBXMLAttribute.h"
#include "ITBXMLParser.h"
#include "TBFieldDefinition.h"
#include "TBID.h"
#include "TBPlugIn.h"
#include "TBRefCountedPtr.h"
#include "TBXMLClassMapper.h"
#include "TBXMLNode.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "testing/HeadlessHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

using NodePtr = TBRefCountedPtr<ITBXMLNode>;

// Hands out an empty element that the caller owns through the pointer. kTrue makes the pointer add
// a reference of its own, so a node fresh from new ends up with the same count that Element
// reaches by calling AddRef itself and passing kFalse.
NodePtr NewFieldNode()
{
    return NodePtr(new TBXMLNode("field"), kTrue);
}

// Runs the definition's ReadWriteXML in write mode. One method serves both directions and the
// mapper's mode decides which, so a key changed there changes for reading and writing together.
// The definition cannot be const, because writing also clears its dirty flag.
void Write(ITBFieldDefinition& definition, ITBXMLNode* node)
{
    // The mapper is local, so it is gone by the time a test looks at the node. What the tests see
    // is the state of the tree after the mapper has ended.
    TBXMLClassMapper mapper(node, ITBXMLClassMapper::eWrite);
    definition.ReadWriteXML(&mapper);
}

// Counterpart of Write with the same call in read mode. Tests pass a new definition, so a value
// found afterwards comes from the element or from the defaults, not from an earlier read.
void Read(ITBFieldDefinition& definition, ITBXMLNode* node)
{
    TBXMLClassMapper mapper(node, ITBXMLClassMapper::eRead);
    definition.ReadWriteXML(&mapper);
}

// Tells a missing attribute from an empty one. The difference matters here: a definition without a
// type still writes type, with an empty value, while other keys are left out altogether.
bool HasAttribute(const ITBXMLNode* node, const char* name)
{
    return node->GetAttributeByName(name) != nullptr;
}

// Gives the value as UTF-8, or the marker <absent> if there is no such attribute. The marker keeps
// a missing key from comparing equal to an empty value, and it shows up readably in a failure
// message.
std::string Attribute(const ITBXMLNode* node, const char* name)
{
    ITBXMLAttribute* attribute = node->GetAttributeByName(name);
    return attribute ? attribute->GetValue().GetUTF8String() : "<absent>";
}

// An element as a file would hold it: a name and the given attributes.
NodePtr Element(std::initializer_list<std::pair<const char*, const char*>> attributes)
{
    ITBXMLNode* node = new TBXMLNode("field");
    // The reference is taken before the first use of the node, so a reference taken and dropped
    // during SetAttribute cannot end its life. The pointer below then adopts this one with kFalse;
    // passing kTrue there would leave one reference too many and the node would leak.
    node->AddRef();
    for (const auto& [name, value] : attributes) node->SetAttribute(name, PMString(value));
    return NodePtr(node, kFalse);
}

// Runs the action and turns a rule violation into its message, so a test can compare the exact
// text. Other exceptions pass through and fail the test. When nothing is thrown, the text returned
// matches no expected message, so the comparison fails and says why.
template <class Action>
std::string ViolationOf(Action action)
{
    try {
        action();
    } catch (const TBXMLClassMapper::RuleViolationException& e) {
        return e.GetMessage().GetUTF8String();
    }
    return "no exception";
}

// A definition of every type-independent kind of setting, with credentials and an image
// folder variable.
void FillCommon(ITBFieldDefinition& d)
{
    // The name holds all the characters that need escaping in a double-quoted XML attribute: <, &
    // and the quote itself, with > added.
    d.SetName("Price <&> \"x\"");
    d.SetKeyField(kTrue);
    d.SetStripWhiteSpace(kFalse);
    // The text options are changed in place through the definition's own object. The picture and
    // database options further down are filled as locals instead and handed over once complete.
    ITBTextOptions* text = d.GetTextOptionsPtr();
    text->SetPrefix("EUR^t");
    text->SetSuffix(" LOWER(Unit)");
    text->SetLanguage("German");
    text->SetCharacterStyle("Bold");
    // Deliberately uneven input: an empty entry between two semicolons, an entry without an equals
    // sign and one with several. The text has to come back character for character, so it cannot
    // be rebuilt from parsed pairs that drop such parts.
    text->SetCleansingOptions("a=b;;c;x==y=z;");
    text->SetContentHasStyleTags(kTrue);
    text->SetEmbedTagsInContent(kTrue);
    text->SetIgnoreWhiteSpaceChanges(kTrue);
    text->SetWhiteSpaceMetaList(" ^t");
    // 6 is binary 110, so bit 0 stays clear. Bit 0 is the one the older word enws switches on,
    // which means a reader that set it by mistake would turn 6 into 7 and fail the comparison.
    text->SetHTMLFlags(6);
    text->SetUpdatesPreserveWhitespace(kTrue);
    text->SetUpdateWhiteSpaceMetaList("^p");
    text->SetStripOnUpdateDataSource(kTrue);
    text->SetStripOnUpdateDataSourceMetaList("^m");
    TBPictureOptions picture;
    // The variable is given in its bracket form. Stored files may also carry it in braces, and
    // reading turns {Images}/x into this same text.
    picture.SetImagePath("[$Images$]/x");
    picture.SetImageExtensions("jpg;png");
    picture.SetImageSubstitute("none.png");
    // A fraction, so that a percentage cut to a whole number on its way through the text form
    // would be noticed.
    picture.SetImageScalePercent(37.5);
    picture.SetImageAlign(TBPictureOptions::kAlignCentreRight);
    picture.SetClipping(TBPictureOptions::kClippingPhotoshopInverted);
    picture.SetImageScale(TBPictureOptions::kScaleContentAware);
    picture.SetLocationType(TBPictureOptions::kLocationURL);
    TBURLConnectionSettings connection;
    connection.fUseHTTPAuthentication = kTrue;
    // The two escaped bytes are one non-ASCII letter in UTF-8, so enciphering and deciphering have
    // to carry more than plain ASCII.
    connection.fHTTPUserNamePassword = "web:p\xC3\xA4ss";
    connection.fUseProxy = kTrue;
    connection.fProxyServer = "proxy:3128";
    connection.fProxyUserNamePassword = "proxy:s3cret";
    // The connection settings go into the picture options before those go into the definition, so
    // the order runs from the innermost object outwards.
    picture.SetConnectionSettings(connection);
    picture.SetInsertAsInline(kTrue);
    picture.SetInlineYOffset("-2");
    picture.SetInlineObjectStyle("Inline");
    picture.SetImageXOffset("1");
    picture.SetImageYOffset("YOff");
    picture.SetScaleField("Scale");
    picture.SetScaleVField("VScale");
    picture.SetRotationField("Angle");
    picture.SetStoreURLImagesInSingleFolder(kTrue);
    picture.SetContentColorField("Colour");
    picture.SetUpdatesPreserveScaleAndAlign(kFalse);
    d.SetPictureOptions(picture);
    TBDatabaseOptions database;
    database.SetStatement("UPDATE t SET a = ?");
    database.SetUpdateDatabase(kTrue);
    d.SetDatabaseOptions(database);
    d.SetHyperlinkLegend("legend");
    d.SetImportedTextPath("/texts");
    d.SetImportThousandsSeparator(" ");
    d.SetImportDecimalSeparator(",");
    d.SetFillDownOnSynchronize(kTrue);
    d.SetUsesPageLevelFormattingRules(kTrue);
    d.SetImportTextFromField(kTrue);
    d.SetExcludeFromDocumentUpdate(kTrue);
    d.SetExcludeFromDataSourceUpdate(kTrue);
    d.SetExcludeFromSynchronize(kTrue);
    d.SetExcludeFromSyncWithDocument(kTrue);
    d.SetExcludeFromStatusFlagging(kTrue);
    d.SetCheckForOvermatter(kFalse);
    d.SetNotes("line one\rline two");
    // A plain definition leaves out the attributes for created, group name, document language and
    // missing image content. The values from here on differ from the defaults so that those
    // attributes are written and their reading is exercised too.
    d.SetIsCreated(kTrue);
    d.SetFieldGroupName("Group");
    d.SetFieldGroupMatch("G.*");
    d.SetDocumentLanguage("French");
    d.SetMissingImageContentIsError(kFalse);
    d.SetDrawCommands("RECT(1,2)");
}

// ---- on a bare element

TEST(TBFieldDefinitionXMLTest, EveryKindOfDefinitionReadsBackEqual)
{
    // The fill member is a plain function pointer, so the lambdas in the table cannot capture
    // anything. Each case has to build its definition from the argument alone.
    struct Case {
        const char* what;
        void (*fill)(ITBFieldDefinition&);
    };
    // One entry for each group of settings that depends on the type or on another switch. Keys
    // that belong to another type are ignored on reading, so a setting is covered here just when
    // its case also sets the matching type. A new type-dependent setting needs a case of its own.
    const Case cases[] = {
        {"new", [](ITBFieldDefinition&) {}},
        {"no type", [](ITBFieldDefinition& d) { d.SetName("Plain"); }},
        {"numeric",
         [](ITBFieldDefinition& d) {
             // FillCommon leaves the type unset, so the case chooses it afterwards.
             FillCommon(d);
             d.SetType(ITBFieldDefinition::kNumeric);
             TBNumericOptions numeric;
             numeric.SetMask("[THOUSANDS=.][DECIMAL=,][PRECISION=2][PREFIX=EUR]");
             numeric.SetName("Euro");
             numeric.SetCategory(TBNumericOptions::kFormatCategoryCustom);
             d.SetNumericOptions(numeric);
         }},
        {"hyperlink",
         [](ITBFieldDefinition& d) {
             FillCommon(d);
             d.SetType(ITBFieldDefinition::kHyperlink);
             d.SetHyperlinkDestination("https://example.org/?a=1&b=2");
         }},
        {"importedtext",
         [](ITBFieldDefinition& d) {
             FillCommon(d);
             d.SetType(ITBFieldDefinition::kImportedText);
             d.SetImportedTextExtensions("txt;rtf");
         }},
        {"custom advanced",
         [](ITBFieldDefinition& d) {
             FillCommon(d);
             d.SetType(ITBFieldDefinition::kAlpha);
             d.SetIsCustomField(kTrue);
             d.SetCustomFieldContent("return 'x'");
             d.SetCustomFieldUpdateType(3);
             // The dependencies set on the next line are written for the advanced kind and left
             // out for others. Without this call they would be lost and the comparison would fail.
             d.SetCustomFieldType(ITBFieldDefinition::kCustomFieldAdvanced);
             d.SetAdvancedCustomFieldDependencies("Name,Price");
         }},
        {"datetime",
         [](ITBFieldDefinition& d) {
             d.SetName("When");
             d.SetType(ITBFieldDefinition::kDateTime);
             d.SetIsRecordTimestamp(kTrue);
             d.SetDateTimeInputFormat("%Y-%m-%d");
             d.SetDateTimeOutputFormat("[de_DE]%d. %B %Y");
         }},
        {"formattingrule",
         [](ITBFieldDefinition& d) {
             d.SetName("Rule");
             d.SetType(ITBFieldDefinition::kFormattingRule);
             d.SetRuleName("R1");
             d.SetRuleMultiples(kFalse);
         }},
        {"tabular from another source",
         [](ITBFieldDefinition& d) {
             d.SetName("Table");
             d.SetType(ITBFieldDefinition::kTabular);
             // With this source type the names of the fields become a tabularfields element, which
             // is mandatory when the definition is read back.
             d.SetTabularSourceType(ITBFieldDefinition::kTabularSourceDataSource);
             d.SetTabularFieldID(2);
             d.SetTabularRecordID(1);
             TBTabularFieldOptions tabular;
             tabular.SetFormattingRule("Row rule");
             tabular.SetInsertion(TBTabularFieldOptions::kInsertRulePerRow);
             tabular.SetDependencies("A");
             tabular.SetGroupPath("Path");
             d.SetTabularFieldOptions(tabular);
             d.SetTabularDataSource("Other");
             d.SetTabularMatchField("Id");
             d.SetTabularWithField("Ref");
             d.SetTabularFields({PMString("Size"), PMString("Colour")});
             d.SetTabularLua("return {}");
         }},
        {"tabular from XML",
         [](ITBFieldDefinition& d) {
             d.SetName("Table");
             d.SetType(ITBFieldDefinition::kTabular);
             // The XML format is what brings in the tabularxsl element for the stylesheet text
             // below.
             d.SetTabularSourceFormat(ITBFieldDefinition::kTabularFormatXML);
             d.SetTabularXSL("<xsl:stylesheet>\r</xsl:stylesheet>");
         }},
        {"tabular delimited",
         [](ITBFieldDefinition& d) {
             d.SetName("Table");
             d.SetType(ITBFieldDefinition::kTabular);
             d.SetTabularRow("^p");
             d.SetTabularColumn("^t");
         }},
        {"barcode",
         [](ITBFieldDefinition& d) {
             d.SetName("Code");
             d.SetType(ITBFieldDefinition::kBarcode);
             d.SetBarcodeType(kBarcodeGS1128);
             d.SetBarcodeSwatchName("Black");
         }},
        {"preprocessed",
         [](ITBFieldDefinition& d) {
             d.SetName("Json");
             d.SetType(ITBFieldDefinition::kAlpha);
             d.SetPreprocessMethod(ITBFieldDefinition::kPreprocessJMESPath);
             d.SetPreprocessFlags(3);
             d.SetPreprocess("items[0].name");
         }},
    };
    // Each round uses two new definitions and a new node, so no case can pass on values left
    // behind by the one before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TBFieldDefinition written;
        c.fill(written);
        NodePtr node = NewFieldNode();
        Write(written, node.get());
        EXPECT_FALSE(written.GetDirty()) << "writing leaves the definition clean";

        // Reading goes into a second object. Reading back into the written one would hide a key
        // that was never stored.
        TBFieldDefinition read;
        Read(read, node.get());
        EXPECT_TRUE(read.Compare(&written));
        // Settings Compare does not look at.
        EXPECT_EQ(read.GetBarcodeType(), written.GetBarcodeType());
        EXPECT_EQ(read.GetBarcodeSwatchName(), written.GetBarcodeSwatchName());
        EXPECT_EQ(read.GetPreprocessMethod(), written.GetPreprocessMethod());
        EXPECT_EQ(read.GetPreprocess(), written.GetPreprocess());
        EXPECT_EQ(read.GetPreprocessFlags(), written.GetPreprocessFlags());
        EXPECT_EQ(read.GetRuleDependencies(), written.GetRuleDependencies());
        EXPECT_TRUE(read.GetNumericOptions() == written.GetNumericOptions()) << "category, mask and name";
        // The standard string form of the name is checked against the written PMString, so reading
        // has to bring both forms of the name up to date.
        EXPECT_EQ(read.GetNameSTD(), written.GetName().GetUTF8String());
    }
}

// Looks at the element itself instead of reading it back. A round trip cannot show a changed word,
// a renamed key or a superfluous attribute as long as reader and writer agree, but files already
// stored would no longer match.
TEST(TBFieldDefinitionXMLTest, WhatIsWrittenDependsOnTypeAndSettings)
{
    TBFieldDefinition none;
    none.SetName("A");
    NodePtr node = NewFieldNode();
    Write(none, node.get());
    EXPECT_EQ(Attribute(node.get(), "type"), "") << "type 0 has no word";
    for (const char* absent : {"mask", "maskname", "category", "iscustomfield", "customfieldcontent", "iscreated",
                               "fieldgroupname", "documentlanguage", "missingimagecontentiserror", "contentcolorfield",
                               "preprocessflags", "embedtags", "updatespreservewhitespacemetalist",
                               "striponupdatemetalist"})
        EXPECT_FALSE(HasAttribute(node.get(), absent)) << absent;
    // A new definition states its HTML type explicitly. That matters because an element without
    // htmltype reads as kHTMLTypeST, so leaving the word out would change the meaning.
    EXPECT_EQ(Attribute(node.get(), "htmltype"), "en");
    EXPECT_EQ(Attribute(node.get(), "preprocess"), "none");
    EXPECT_EQ(node->NoOfChildren(), 0);

    TBFieldDefinition numeric;
    numeric.SetName("N");
    numeric.SetType(ITBFieldDefinition::kNumeric);
    NodePtr numericNode = NewFieldNode();
    Write(numeric, numericNode.get());
    EXPECT_EQ(Attribute(numericNode.get(), "type"), "numeric");
    // No mask was set, so this is the default one. It is also the mask an alpha field ends up with
    // when its own mask attribute is ignored.
    EXPECT_EQ(Attribute(numericNode.get(), "mask"), "#.;-#.");
    EXPECT_EQ(Attribute(numericNode.get(), "category"), "number");

    TBFieldDefinition custom;
    custom.SetName("C");
    custom.SetIsCustomField(kTrue);
    NodePtr customNode = NewFieldNode();
    Write(custom, customNode.get());
    EXPECT_EQ(Attribute(customNode.get(), "iscustomfield"), "true");
    EXPECT_EQ(Attribute(customNode.get(), "customfieldautoupdate"), "true");
    EXPECT_FALSE(HasAttribute(customNode.get(), "customfielddependencies")) << "only for the advanced kind";

    TBFieldDefinition tabular;
    tabular.SetName("T");
    tabular.SetType(ITBFieldDefinition::kTabular);
    tabular.SetTabularSourceType(ITBFieldDefinition::kTabularSourceDataSource);
    tabular.SetTabularFields({PMString("First"), PMString("Second")});
    // A method is chosen but no text is given. The choice appears as an attribute, while the
    // element for the text stays away; the Lua script above behaves differently and has its
    // element even when empty.
    tabular.SetPreprocessMethod(ITBFieldDefinition::kPreprocessLua);
    NodePtr tabularNode = NewFieldNode();
    Write(tabular, tabularNode.get());
    // With kFalse a missing child comes back as null, which the preprocess check below relies on.
    // The assertions that follow stop the test before a null or absent child is used.
    ITBXMLNode* fields = tabularNode->GetUniqueChildNode("tabularfields", kFalse);
    ASSERT_NE(fields, nullptr);
    ASSERT_EQ(fields->NoOfChildren("field"), 2);
    // The order of the child elements is the order of the list, so the positions are checked and
    // not just the presence of both names.
    EXPECT_EQ(fields->GetNthChild(0, "field")->GetContent().GetUTF8String(), "First");
    EXPECT_EQ(fields->GetNthChild(1, "field")->GetContent().GetUTF8String(), "Second");
    ITBXMLNode* lua = tabularNode->GetUniqueChildNode("tabularlua", kFalse);
    ASSERT_NE(lua, nullptr) << "an empty script still has its element";
    EXPECT_TRUE(lua->GetContent().empty());
    EXPECT_EQ(tabularNode->GetUniqueChildNode("preprocess", kFalse), nullptr) << "no text, no element";
    EXPECT_EQ(Attribute(tabularNode.get(), "tabularfieldinsertion"), "table");
    EXPECT_EQ(Attribute(tabularNode.get(), "preprocess"), "lua");
    EXPECT_TRUE(HasAttribute(tabularNode.get(), "tabularfielddependancies")) << "the stored spelling";
}

// Checks both halves: the attributes do not show the plain text, and reading restores it exactly.
// The misspelt keys are part of the stored format, so correcting them in the mapper calls would
// lose the values in existing files.
TEST(TBFieldDefinitionXMLTest, CredentialsAreStoredEncipheredUnderTheirStoredNames)
{
    TBFieldDefinition written;
    FillCommon(written);
    NodePtr node = NewFieldNode();
    Write(written, node.get());
    const std::string http = Attribute(node.get(), "httpusernamepassword");
    const std::string proxy = Attribute(node.get(), "proxyusernamepassowrd");
    EXPECT_NE(proxy, "<absent>") << "the stored, misspelt name";
    // The marker for a missing attribute would pass this search as well. The reading half below is
    // what shows that a value was really stored under the key.
    EXPECT_EQ(http.find("web"), std::string::npos);
    EXPECT_EQ(proxy.find("s3cret"), std::string::npos);
    EXPECT_EQ(Attribute(node.get(), "ingorewhitespacechanges"), "true");

    TBFieldDefinition read;
    Read(read, node.get());
    const TBURLConnectionSettings& settings = read.GetPictureOptions().GetConnectionSettings();
    EXPECT_EQ(settings.fHTTPUserNamePassword, PMString("web:p\xC3\xA4ss"));
    EXPECT_EQ(settings.fProxyUserNamePassword, PMString("proxy:s3cret"));
    EXPECT_TRUE(settings.fUseHTTPAuthentication && settings.fUseProxy);
    EXPECT_EQ(settings.fProxyServer, PMString("proxy:3128"));
}

// Uses the third mode of the mapper, eDump, in which ReadWriteXML describes the keys in a text
// file. The definition holds real credentials, so the test can tell whether any of them reach that
// text.
TEST(TBFieldDefinitionXMLTest, DescribingNeverShowsCredentials)
{
    const fs::path sandbox = fs::temp_directory_path() / "tz-fielddef-describe";
    // Clears what an interrupted run may have left, so that an old description cannot be mistaken
    // for the new one.
    fs::remove_all(sandbox);
    // Has to come before the mapper runs, because the description is looked up in the application
    // folder that FileUtils reports.
    FileUtils::SetSandboxRoot(sandbox);
    TBFieldDefinition definition;
    FillCommon(definition);
    NodePtr node = NewFieldNode();
    TBXMLClassMapper describer(node.get(), ITBXMLClassMapper::eDump);
    definition.ReadWriteXML(&describer);

    IDFile app;
    ASSERT_TRUE(FileUtils::GetAppFolder(app));
    // The describer is still alive at this point, so the text has to be in the file by the time
    // ReadWriteXML returns and not just when the mapper ends.
    std::ifstream in(app.GetPath() / "HighLevelDataProvider.txt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The two searches that must succeed come first. With a missing or empty file the text would
    // be empty, and the searches for credentials would prove nothing.
    EXPECT_NE(text.find("proxyusernamepassowrd"), std::string::npos) << "the key is described";
    EXPECT_NE(text.find("'stylesheet'"), std::string::npos);
    EXPECT_EQ(text.find("s3cret"), std::string::npos);
    EXPECT_EQ(text.find("web:"), std::string::npos);
    fs::remove_all(sandbox);
}

TEST(TBFieldDefinitionXMLTest, OlderWordsAndMissingKeysReadAsStoredFilesMeanThem)
{
    // An initializer_list does not own its elements. Here each list is initialised in place inside
    // the array, which keeps its elements alive as long as the array; a Case copied out to live
    // longer would point at elements that are gone.
    struct Case {
        const char* what;
        std::initializer_list<std::pair<const char*, const char*>> attributes;
        void (*check)(const TBFieldDefinition&);
    };
    // Each case gives just the attributes it is about plus the mandatory name. Unknown words are
    // not errors: an unknown clipping word gives 1 and an unknown type gives kNoType. Stored files
    // rely on these results, so a changed expectation means that such files are read differently.
    const Case cases[] = {
        {"enws becomes en with bit 0",
         {{"name", "a"}, {"htmltype", "enws"}, {"htmlflags", "4"}},
         [](const TBFieldDefinition& d) {
             EXPECT_EQ(d.GetTextOptions().GetHTMLType(), ITBTextOptions::kHTMLTypeEN);
             // The stored flags are 4, binary 100. The word enws adds bit 0, giving 101, which is
             // 5; the flags are combined and not replaced.
             EXPECT_EQ(d.GetTextOptions().GetHTMLFlags(), 5);
         }},
        {"no htmltype is the older handling",
         {{"name", "a"}},
         [](const TBFieldDefinition& d) { EXPECT_EQ(d.GetTextOptions().GetHTMLType(), ITBTextOptions::kHTMLTypeST); }},
        {"clipping centre", {{"name", "a"}, {"clipping", "centre"}},
         [](const TBFieldDefinition& d) { EXPECT_EQ(d.GetPictureOptions().GetClipping(), 0); }},
        {"clipping topleft", {{"name", "a"}, {"clipping", "topleft"}},
         [](const TBFieldDefinition& d) { EXPECT_EQ(d.GetPictureOptions().GetClipping(), 2); }},
        {"clipping photoshopinverted", {{"name", "a"}, {"clipping", "photoshopinverted"}},
         [](const TBFieldDefinition& d) { EXPECT_EQ(d.GetPictureOptions().GetClipping(), 3); }},
        {"unknown clipping word", {{"name", "a"}, {"clipping", "sideways"}},
         [](const TBFieldDefinition& d) { EXPECT_EQ(d.GetPictureOptions().GetClipping(), 1); }},
        {"image folder variable in braces", {{"name", "a"}, {"imagepath", "{Images}/x"}},
         [](const TBFieldDefinition& d) {
             EXPECT_EQ(d.GetPictureOptions().GetImagePath().GetUTF8String(), "[$Images$]/x");
         }},
        {"one scale field for both directions", {{"name", "a"}, {"scalefield", "Scale"}},
         [](const TBFieldDefinition& d) { EXPECT_EQ(d.GetPictureOptions().GetScaleVField(), PMString("Scale")); }},
        {"an alpha field ignores its mask but still sets up the numbers",
         {{"name", "a"}, {"type", "alpha"}, {"mask", "#.##"}},
         [](const TBFieldDefinition& d) {
             // The stored mask #.## is dropped for the alpha type, yet the default mask is still
             // worked through, which is why the decimal separator is set as well.
             EXPECT_EQ(d.GetNumericOptions().GetMask(), PMString("#.;-#."));
             EXPECT_EQ(d.GetNumericOptions().GetDecimalSeparator(), '.');
         }},
        {"unknown type word", {{"name", "a"}, {"type", "spreadsheet"}},
         [](const TBFieldDefinition& d) { EXPECT_EQ(d.GetType(), ITBFieldDefinition::kNoType); }},
        {"auto update false, no update type",
         {{"name", "a"}, {"iscustomfield", "YES"}, {"customfieldautoupdate", "no"}},
         [](const TBFieldDefinition& d) {
             // Truth values are read leniently: YES counts as true here and 1 does in the next
             // case. The word no for automatic update gives update type 0, and an explicit update
             // type takes precedence over that attribute.
             EXPECT_TRUE(d.IsCustomField());
             EXPECT_EQ(d.GetCustomFieldUpdateType(), 0);
         }},
        {"update type replaces auto update",
         {{"name", "a"}, {"iscustomfield", "1"}, {"customfieldautoupdate", "true"}, {"customfieldupdatetype", "2"}},
         [](const TBFieldDefinition& d) { EXPECT_EQ(d.GetCustomFieldUpdateType(), 2); }},
        {"custom keys of a non-custom field are ignored",
         {{"name", "a"}, {"customfieldcontent", "x"}},
         [](const TBFieldDefinition& d) { EXPECT_TRUE(d.GetCustomFieldContent().empty()); }},
        {"keys of another type are ignored",
         {{"name", "a"}, {"type", "alpha"}, {"rulename", "R"}, {"datetimeinputformat", "%d"}},
         [](const TBFieldDefinition& d) {
             // The type decides which keys are looked at, so a rule name or date format on an
             // alpha field leaves the settings empty.
             EXPECT_TRUE(d.GetRuleName().empty());
             EXPECT_TRUE(d.GetDateTimeInputFormat().empty());
         }},
        {"an absent scale percent reads as 0", {{"name", "a"}},
         [](const TBFieldDefinition& d) { EXPECT_EQ(ToDouble(d.GetPictureOptions().GetImageScalePercent()), 0.0); }},
        {"cleansing is URL-encoded", {{"name", "a"}, {"cleansing", "cm%3Dmm%3B"}},
         [](const TBFieldDefinition& d) {
             // %3D stands for the equals sign and %3B for the semicolon, so cm%3Dmm%3B decodes to
             // cm=mm; and is then split into a pair whose first part is cm. Decoding has to come
             // before splitting, since the encoded text holds neither separator.
             EXPECT_EQ(d.GetTextOptions().GetCleansingOptions(), PMString("cm=mm;"));
             // Stops the test if there are no pairs, because the next line dereferences the first
             // one.
             ASSERT_NE(d.GetTextOptions().BeginStringPairs(), d.GetTextOptions().EndStringPairs());
             EXPECT_EQ(d.GetTextOptions().BeginStringPairs()->first, PMString("cm"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NodePtr node = Element(c.attributes);
        // A new definition for each case, so the value seen for a missing key is the one reading
        // gives it and not a leftover.
        TBFieldDefinition d;
        Read(d, node.get());
        c.check(d);
    }
}

// Writes an empty stylesheet to get the element, then replaces its content directly in the tree.
// This puts in separators that the definition itself did not write.
TEST(TBFieldDefinitionXMLTest, ContentElementsTakeCarriageReturns)
{
    TBFieldDefinition written;
    written.SetName("T");
    written.SetType(ITBFieldDefinition::kTabular);
    written.SetTabularSourceFormat(ITBFieldDefinition::kTabularFormatXML);
    NodePtr node = NewFieldNode();
    Write(written, node.get());
    ITBXMLNode* xsl = node->GetUniqueChildNode("tabularxsl", kFalse);
    ASSERT_NE(xsl, nullptr) << "written also when empty";
    // U+2029 is the paragraph separator and U+2028 the line separator. Both become a carriage
    // return on reading, so the three letters come back with a return between each two.
    xsl->SetContent(PMString(u"a\u2029b\u2028c"));

    TBFieldDefinition read;
    Read(read, node.get());
    EXPECT_EQ(read.GetTabularXSL().GetUTF8String(), "a\rb\rc");
}

// The dirty flag is cleared part of the way through reading. Values read up to the document
// language count as the stored state, whereas a later one that changes the definition marks it.
// Moving a key across that point in ReadWriteXML changes whether a freshly loaded definition looks
// modified.
TEST(TBFieldDefinitionXMLTest, ReadingMarksOnlyLateChangesDirty)
{
    TBFieldDefinition clean;
    // The element is a temporary. It lives until the end of the full expression, which covers the
    // whole of Read; keeping its raw pointer for a later statement would leave it dangling.
    Read(clean, Element({{"name", "a"}, {"notes", "n"}, {"missingimagecontentiserror", "true"}}).get());
    EXPECT_FALSE(clean.GetDirty()) << "everything up to the document language is the stored state";
    EXPECT_EQ(clean.GetNotes(), PMString("n"));

    TBFieldDefinition late;
    // The same key as above with the other value. The word true leaves the definition clean and
    // false makes it dirty, so it is the change that counts and not the presence of the key.
    Read(late, Element({{"name", "a"}, {"missingimagecontentiserror", "false"}}).get());
    EXPECT_TRUE(late.GetDirty());
    EXPECT_FALSE(late.GetMissingImageContentIsError());
}

// Reading reports a missing mandatory part by throwing. The full messages are compared, since they
// name the attribute or element that somebody repairing a file has to look for.
TEST(TBFieldDefinitionXMLTest, BrokenElementsAreRuleViolations)
{
    TBFieldDefinition d;
    NodePtr unnamed = Element({{"type", "alpha"}});
    EXPECT_EQ(ViolationOf([&] { Read(d, unnamed.get()); }), "Mandatory attribute 'name' not found on <field> node");

    // Source type 1 makes the tabularfields element mandatory. The same tabular field without that
    // attribute would not have to carry it.
    NodePtr noFields = Element({{"name", "t"}, {"type", "tabular"}, {"tabularsourcetype", "1"}});
    TBFieldDefinition t;
    EXPECT_EQ(ViolationOf([&] { Read(t, noFields.get()); }), "Mandatory node <tabularfields> not found");
}

// ---- through a real file

class TBFieldDefinitionFileTest : public ModelHostTest {
protected:
    // The name passed on tells this fixture apart from others built on ModelHostTest.
    TBFieldDefinitionFileTest() : ModelHostTest("fielddef") {}

    void SetUp() override
    {
        // A fatal failure in the base SetUp returns from that function alone. The macro ends this
        // one too, so the directory below is not created from a sandbox that was never set up.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fs::create_directories(fSandbox / "files");
    }
    // Makes a new parser on each call, so the one that reads a file shares no tree with the one
    // that wrote it. The cast is needed because CreateObject does not return the interface type,
    // and it has to match the interface ID passed along.
    static InterfacePtr<ITBXMLParser> NewParser()
    {
        return InterfacePtr<ITBXMLParser>(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
    }
};

// The whole way a definition takes in practice: mapper, parser, file, and back through a second
// parser. The raw bytes are searched in between, because a round trip alone would also succeed
// with credentials in plain text.
TEST_F(TBFieldDefinitionFileTest, DefinitionSurvivesAFileAndKeepsSecretsOutOfIt)
{
    const fs::path file = fSandbox / "files" / "Fields.xml";
    TBFieldDefinition written;
    FillCommon(written);
    written.SetType(ITBFieldDefinition::kNumeric);
    {
        // The block ends the mappers and the writing parser before the file is opened again, so
        // what follows depends on the file alone.
        InterfacePtr<ITBXMLParser> writer = NewParser();
        ASSERT_TRUE(writer);
        TBXMLClassMapper root(writer.get(), "fielddefinitions", ITBXMLClassMapper::eWrite);
        // The mapper handed out already carries a reference for the caller, so the pointer adopts
        // it with kFalse. The new definition further down has none yet and is held with kTrue.
        TBRefCountedPtr<ITBXMLClassMapper> field(root.CreateChildNodeMapper("field"), kFalse);
        written.ReadWriteXML(field.get());
        ASSERT_TRUE(writer->WriteToFile(IDFile(file), nullptr));
    }
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Includes the writer's spacing around the equals sign and the opening quote, so a change in
    // how attributes are laid out fails here too. The bytes are printed to show what was written.
    EXPECT_NE(bytes.find("proxyusernamepassowrd = \""), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("s3cret"), std::string::npos);
    EXPECT_EQ(bytes.find("p\xC3\xA4ss"), std::string::npos);

    InterfacePtr<ITBXMLParser> reader = NewParser();
    ASSERT_TRUE(reader->ParseFile(IDFile(file), 0, nullptr, kFalse, nullptr));
    TBXMLClassMapper root(reader.get(), "fielddefinitions", ITBXMLClassMapper::eRead);
    TBRefCountedPtr<ITBXMLClassMapper> field(root.GetChildNodeMapper("field", kTrue), kFalse);
    TBRefCountedPtr<ITBFieldDefinition> read(new TBFieldDefinition, kTrue);
    read->ReadWriteXML(field.get());
    EXPECT_TRUE(read->Compare(&written));
    // The password, cleansing text and notes are checked one by one as well, so a failure names
    // the setting and does not depend on what Compare covers.
    EXPECT_EQ(read->GetPictureOptions().GetConnectionSettings().fProxyUserNamePassword, PMString("proxy:s3cret"));
    EXPECT_EQ(read->GetTextOptions().GetCleansingOptions(), PMString("a=b;;c;x==y=z;"));
    EXPECT_EQ(read->GetNotes(), PMString("line one\rline two"));
}


// The same text goes through attributes and through element content, which XML treats differently.
// A parser turns raw tabs and line breaks in an attribute into blanks and a raw CR LF into a
// single LF, and the sequence ]]> may not stand unescaped in content. The writer has to escape
// these for the text to come back unchanged.
TEST_F(TBFieldDefinitionFileTest, UnusualTextsSurviveAFile)
{
    // Blanks at either end, line breaks of every kind, tabs, markup characters, characters
    // outside the basic plane and texts that are blank only.
    const PMString odd(u"  a\tb\r\nc\nd\re <&>\"' ]]> \U0001F600 \u00A3\u20AC  ");
    // Text made up of blanks alone is easily taken for layout between elements and dropped, so it
    // is tested apart from blanks at the ends of other text.
    const PMString blank("   ");
    TBFieldDefinition written;
    written.SetName(odd);
    written.SetType(ITBFieldDefinition::kTabular);
    written.SetTabularSourceType(ITBFieldDefinition::kTabularSourceDataSource);
    // The empty entry stands in the middle on purpose. If it were skipped, the blank entry would
    // move up and the list would have two entries, not three.
    written.SetTabularFields({odd, PMString(), blank});
    written.SetTabularLua(odd);
    // Needed for the next line: the content of a field that is not custom is ignored on reading.
    written.SetIsCustomField(kTrue);
    written.SetCustomFieldContent(odd);
    written.SetNotes(odd);
    written.SetDrawCommands(blank);
    written.SetHyperlinkLegend(odd);
    written.GetTextOptionsPtr()->SetPrefix(odd);
    written.GetTextOptionsPtr()->SetSuffix(blank);
    // The method accompanies the text below, which this time is not empty and so gets its element.
    written.SetPreprocessMethod(ITBFieldDefinition::kPreprocessLua);
    written.SetPreprocess(odd);

    const fs::path file = fSandbox / "files" / "Odd.xml";
    {
        InterfacePtr<ITBXMLParser> writer = NewParser();
        ASSERT_TRUE(writer);
        TBXMLClassMapper root(writer.get(), "fielddefinitions", ITBXMLClassMapper::eWrite);
        TBRefCountedPtr<ITBXMLClassMapper> field(root.CreateChildNodeMapper("field"), kFalse);
        written.ReadWriteXML(field.get());
        ASSERT_TRUE(writer->WriteToFile(IDFile(file), nullptr));
    }
    InterfacePtr<ITBXMLParser> reader = NewParser();
    ASSERT_TRUE(reader->ParseFile(IDFile(file), 0, nullptr, kFalse, nullptr));
    TBXMLClassMapper root(reader.get(), "fielddefinitions", ITBXMLClassMapper::eRead);
    TBRefCountedPtr<ITBXMLClassMapper> field(root.GetChildNodeMapper("field", kTrue), kFalse);
    TBRefCountedPtr<ITBFieldDefinition> read(new TBFieldDefinition, kTrue);
    read->ReadWriteXML(field.get());

    // The UTF-8 forms are compared, so a difference in a single blank or line break counts and the
    // failure message shows both texts.
    EXPECT_EQ(read->GetName().GetUTF8String(), odd.GetUTF8String());
    EXPECT_EQ(read->GetCustomFieldContent().GetUTF8String(), odd.GetUTF8String());
    EXPECT_EQ(read->GetNotes().GetUTF8String(), odd.GetUTF8String());
    EXPECT_EQ(read->GetDrawCommands().GetUTF8String(), blank.GetUTF8String());
    EXPECT_EQ(read->GetHyperlinkLegend().GetUTF8String(), odd.GetUTF8String());
    EXPECT_EQ(read->GetTextOptions().GetPrefix().GetUTF8String(), odd.GetUTF8String());
    EXPECT_EQ(read->GetTextOptions().GetSuffix().GetUTF8String(), blank.GetUTF8String());
    // The size is asserted before the entries are indexed, since reading past the end of a shorter
    // list would be undefined.
    ASSERT_EQ(read->GetTabularFields().size(), 3u);
    EXPECT_EQ(read->GetTabularFields()[0].GetUTF8String(), odd.GetUTF8String());
    EXPECT_EQ(read->GetTabularFields()[1].GetUTF8String(), "");
    EXPECT_EQ(read->GetTabularFields()[2].GetUTF8String(), blank.GetUTF8String());
    EXPECT_EQ(read->GetTabularLua().GetUTF8String(), odd.GetUTF8String());
    EXPECT_EQ(read->GetPreprocess().GetUTF8String(), odd.GetUTF8String());
    EXPECT_TRUE(read->Compare(&written));
}

}  // namespace

// What a JavaScript run reaches beyond its arguments: print, the open documents with their
// page items, files opened by path, and plug-in properties by their four-character codes.

#include "ScriptingTestFixture.h"

#include "base/UID.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "scripting/IScriptLabel.h"
#include "scripting/ScriptIcons.h"
#include "scripting/ScriptOutput.h"
#include "testing/DocumentBuilder.h"

#include <string>
#include <vector>

namespace {

// Runs small .js files and compares the lines they print, or the error message they leave, with
// the expected text. Where a script needs a document, C++ code builds it first and leaves it open
// or saves it to the sandbox, so the script's answers can be held against UIDs and labels known on
// the C++ side. Printed lines stay in ScriptOutput until they are cleared, so a test that compares
// the output of several runs calls ScriptOutput::Clear between them.
class JavaScriptObjectsTest : public ScriptingTest {
protected:
    static std::vector<std::string> Printed()
    {
        std::vector<std::string> lines;
        for (const PMString& line : ScriptOutput::GetLines()) lines.push_back(line.GetUTF8String());
        return lines;
    }
};

TEST_F(JavaScriptObjectsTest, PlainJavaScriptFilesRunAndPrintLines)
{
    // The doubled backslash leaves the escape for JavaScript to read; the character then comes
    // back as the two UTF-8 bytes C3 A9. Arguments are joined by one space, and print() without
    // arguments still adds an empty line.
    const IDFile file = WriteScript("hello.js", "print('a', 1, true); print(); print('\\u00e9');");
    RunScriptParams params;
    ASSERT_EQ(Run(file, params), kSuccess) << params.GetErrorMessage().GetUTF8String();
    EXPECT_EQ(Printed(), (std::vector<std::string>{"a 1 true", "", "\xC3\xA9"}));
    EXPECT_EQ(ScriptIcons::GetFileIcon(file).fPlugin.Get(), 0u);
    EXPECT_EQ(ScriptIcons::GetRecord(), (std::vector<std::string>{"hello.js: no icon"}));
}

TEST_F(JavaScriptObjectsTest, DocumentsListTheirPageItemsWithIDsAndLabels)
{
    DocumentBuilder builder;
    const UIDRef document = builder.Pages(1)
                                .TextFrame(0, PMRect(10, 10, 200, 100), "A")
                                .TextFrame(0, PMRect(10, 200, 200, 300), "B")
                                .Build();
    ASSERT_NE(document, UIDRef::gNull);
    // Frames count from 0 in the order they were built, so this is frame B, which the scripts meet
    // as pageItems[1].
    const UIDRef labelled = builder.GetFrame(1);
    InterfacePtr<IScriptLabel> label(labelled, IID_ISCRIPTLABEL);
    ASSERT_TRUE(label);
    label->SetTag(IScriptLabel::kDefaultScriptLabelKey, "price");

    const IDFile file = WriteScript("items.js", R"(
        var docs = app.documents;
        print(docs.length);
        var items = docs[0].pageItems;
        for (var i = 0; i < items.length; ++i) print(typeof items[i].id, items[i].label);
    )");
    RunScriptParams params;
    ASSERT_EQ(Run(file, params), kSuccess) << params.GetErrorMessage().GetUTF8String();
    // Frame A has no label, but the space between the two printed arguments stays, hence "number "
    // with a blank at its end.
    EXPECT_EQ(Printed(), (std::vector<std::string>{"1", "number ", "number price"}));

    ScriptOutput::Clear();
    const IDFile ids = WriteScript("ids.js", "print(app.documents[0].pageItems[1].id);");
    ASSERT_EQ(Run(ids, params), kSuccess);
    // The id a script reads is the plain number of the item's UID, so both sides can name the same
    // item.
    EXPECT_EQ(Printed(), (std::vector<std::string>{std::to_string(labelled.GetUID().Get())}));
    // The members are those of the object model's description, as Lua scripts see them.
    ScriptOutput::Clear();
    const IDFile described = WriteScript("described.js", R"(
        var doc = app.documents[0];
        print(doc.textFrames.length, doc.pageItems[1].labelKeys.join(','), typeof doc.pageItems[0].name);
    )");
    ASSERT_EQ(Run(described, params), kSuccess) << params.GetErrorMessage().GetUTF8String();
    // Setting the default label key above gives the item exactly one entry in labelKeys, and an
    // item nobody named still answers a string for its name.
    EXPECT_EQ(Printed(), (std::vector<std::string>{"2 label string"}));
}

TEST_F(JavaScriptObjectsTest, PropertiesThatNoProviderAddsAndBadCodesFailTheRun)
{
    // The builder is a temporary, but the document it built stays open for the scripts below.
    ASSERT_NE(DocumentBuilder().Pages(1).TextFrame(0, PMRect(10, 10, 200, 100), "A").Build(), UIDRef::gNull);
    struct Case {
        const char* fSource;
        const char* fMessage;
    };
    const Case cases[] = {
        {"app.documents[0].pageItems[0].getProperty('TBpi');", "p.js, line 1: Error: no such property"},
        {"app.documents[0].setProperty('TBtp', ['x']);", "p.js, line 1: Error: no such property"},
        {"app.documents[0].getProperty('long');", "p.js, line 1: Error: no such property"},
        {"\napp.documents[0].getProperty('toolong');", "p.js, line 2: RangeError: a property code has four characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fSource);
        RunScriptParams params;
        EXPECT_EQ(Run(WriteScript("p.js", c.fSource), params), kScriptErrorCode);
        EXPECT_EQ(params.GetErrorMessage().GetUTF8String(), c.fMessage);
        // The failed run leaves its code as the global error; resetting it lets the next case
        // start without one.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
}

TEST_F(JavaScriptObjectsTest, OpenTakesAPathBesideTheScriptAndAnswersTheDocument)
{
    DocumentBuilder builder;
    const UIDRef document = builder.Pages(1).TextFrame(0, PMRect(10, 10, 200, 100), "A").Build();
    // Saving and closing first means that app.open has to read the file, and that the count of 1
    // printed at the end is the document the script opened.
    ASSERT_EQ(DocumentManager::Get().SaveDocumentAs(document, IDFile(fSandbox / "saved.indd")), kSuccess);
    ASSERT_EQ(DocumentManager::Get().CloseDocument(document), kSuccess);

    const IDFile file = WriteScript("open.js",
                                    "var d = app.open('saved.indd'); print(d.name, d.pageItems.length);"
                                    "print(app.documents.length);");
    RunScriptParams params;
    ASSERT_EQ(Run(file, params), kSuccess) << params.GetErrorMessage().GetUTF8String();
    EXPECT_EQ(Printed(), (std::vector<std::string>{"saved.indd 1", "1"}));

    // A relative path is resolved to the sandbox folder, which is why the message names the full
    // path although the script gave only a file name.
    EXPECT_EQ(Run(WriteScript("missing.js", "app.open('missing.indd');"), params), kScriptErrorCode);
    EXPECT_EQ(params.GetErrorMessage().GetUTF8String(),
              "missing.js, line 1: Error: open: the document file " + (fSandbox / "missing.indd").string() +
                  " does not exist");
}

}  // namespace

// The cookie list: copies, and its XML form written to a file and read back.

#include "ITBCookieList.h"
#include "ITBXMLParser.h"
#include "ModelHostTest.h"
#include "TBXMLClassMapper.h"
#include "URLAccessTestClass.h"

#include <cstdlib>
#include <fstream>

namespace {

// Drives the cookie list inside a running host, first its in-memory operations and then its XML
// form. HostStarted must register the test classes before a test calls NewList, which makes its
// objects from one of them. The round trip runs from a list through a write mapper into a document
// and a file, and back through a second document and a read mapper into another list.
class TBCookieListTest : public ModelHostTest {
protected:
    TBCookieListTest() : ModelHostTest("cookies") {}
    void HostStarted() override { RegisterURLAccessTestClasses(); }

    InterfacePtr<ITBCookieList> NewList() { return MakeTestObject<ITBCookieList>(kURLAccessWithCookiesTestClass); }

    // Each call makes a separate document, so what the parsed one holds can only have come from
    // the file.
    static InterfacePtr<ITBXMLParser> NewDocument()
    {
        return InterfacePtr<ITBXMLParser>(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
    }
};

}  // namespace

TEST_F(TBCookieListTest, CopiesReplaceAndAppendInOrder)
{
    InterfacePtr<ITBCookieList> list = NewList();
    InterfacePtr<ITBCookieList> other = NewList();
    ASSERT_TRUE(list && other);
    list->AddCookies({"1", "2", "3", "4", "5"});
    other->AddCookies({"c", "a", "b"});
    // Three lines replace five, and their unsorted order must survive.
    list->Clone(other.get());
    EXPECT_EQ(list->Get(), (ITBCookieList::Lines{"c", "a", "b"}));
    // Appending nothing adds nothing: 3 + 0 + 1 gives the 4 below.
    list->AddCookies({});
    list->AddCookie("d");
    EXPECT_EQ(list->Length(), 4);
    // Setting a list to its own lines must neither empty it nor double it to 8.
    list->Set(list->Get());
    EXPECT_EQ(list->Length(), 4);
    list->Clear();
    EXPECT_EQ(list->Length(), 0);
}

TEST_F(TBCookieListTest, LinesSurviveAFileRoundTripAndAMissingElementReadsAsNone)
try {
    // The lines hold what a trip through XML could damage: tabs, markup characters, a quote and a
    // two-byte UTF-8 letter. The last one is not in the tab-separated form at all, so lines must
    // be kept as plain text.
    const ITBCookieList::Lines lines = {"127.0.0.1\tFALSE\t/\tFALSE\t0\tsession\tabc<&>\"d",
                                        "#HttpOnly_.example.test\tTRUE\t/app\tTRUE\t2000000000\tlogin\tx y\xC3\xA9",
                                        "Set-Cookie: plain=1; Path=/"};
    InterfacePtr<ITBCookieList> written = NewList();
    written->Set(lines);
    InterfacePtr<ITBXMLParser> document = NewDocument();
    ITBXMLNode* root = document->ResetRoot()->GetUniqueChildNode(PMString("project"), kTrue);
    {
        // The inner block ends the writer's life before the document goes to the file.
        TBXMLClassMapper writer(root, ITBXMLClassMapper::eWrite);
        EXPECT_TRUE(written->ReadWriteXML(&writer));
    }
    const IDFile file(fSandbox / "cookies.xml");
    ASSERT_TRUE(document->WriteToFile(file));
    // A second parser judges the file, so an error shared by our writer and reader cannot hide.
    // This needs xmllint on the machine.
    EXPECT_EQ(std::system(("xmllint --noout '" + file.GetPath().string() + "'").c_str()), 0);

    InterfacePtr<ITBXMLParser> parsed = NewDocument();
    ASSERT_TRUE(parsed->ParseFile(file));
    InterfacePtr<ITBCookieList> read = NewList();
    // Reading must replace what the list held: with this line kept there would be four lines, not
    // three.
    read->AddCookie("stale");
    {
        ITBXMLNode* project = parsed->GetRootNode()->GetUniqueChildNode(PMString("project"), kFalse);
        ASSERT_TRUE(project);
        TBXMLClassMapper reader(project, ITBXMLClassMapper::eRead);
        EXPECT_TRUE(read->ReadWriteXML(&reader));
    }
    EXPECT_EQ(read->Get(), lines);

    // No "cookies" element: the list is emptied, which is no error.
    InterfacePtr<ITBXMLParser> bare = NewDocument();
    ITBXMLNode* empty = bare->ResetRoot()->GetUniqueChildNode(PMString("project"), kTrue);
    TBXMLClassMapper reader(empty, ITBXMLClassMapper::eRead);
    EXPECT_TRUE(read->ReadWriteXML(&reader));
    // The list still held the three lines read above, so zero shows that it was emptied.
    EXPECT_EQ(read->Length(), 0);
} catch (const TBXMLClassMapper::RuleViolationException& e) {
    // The handler covers the whole test body and turns a mapper exception into a failure that
    // shows its message.
    FAIL() << e.GetMessage().GetUTF8String();
}

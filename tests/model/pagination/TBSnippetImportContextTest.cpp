// The snippet import context's scratch spread: imports land on one master spread of the
// working document, the same snippet is measured where it lies, and the context's release
// takes the spread away and closes a scratch document without saving, never a caller's.

#include "ModelHostTest.h"

#include "ITBSnippetImportContext.h"
#include "ITBUtils.h"
#include "TBID.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/IHierarchy.h"
#include "layout/IMasterSpreadList.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "snippets/INXOptions.h"
#include "testing/DocumentBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the import context on snippet files that the fixture exports itself, once as streams
// through ImportScratchRule and once as paths through ImportSnippet. Two tests take counts of open
// documents or master spreads first, then hold the context in an inner block, so the closing brace
// releases it and the checks after that brace see what the release did. The last test releases a
// context without any import and then reads plain text files through a second one.
class TBSnippetImportContextTest : public ModelHostTest {
protected:
    TBSnippetImportContextTest() : ModelHostTest("snippetcontext") {}

    static InterfacePtr<ITBSnippetImportContext> NewContext()
    {
        return InterfacePtr<ITBSnippetImportContext>(static_cast<ITBSnippetImportContext*>(
            CreateObject(kTBSnippetImportContextBoss, IID_ITBSNIPPETIMPORTCONTEXT)));
    }

    // A snippet file of two text frames.
    fs::path WriteSnippet(const char* name)
    {
        // Together the frames reach from 36 to 236 across and from 36 to 200 down, which gives the
        // 200 by 164 bounds that a later test expects.
        DocumentBuilder builder;
        builder.Pages(1).TextFrame(0, PMRect(36, 36, 236, 136), "one").TextFrame(0, PMRect(36, 150, 136, 200), "two");
        const UIDRef document = builder.Build();
        EXPECT_NE(document, UIDRef::gNull);
        // The first frame's reference sets the list's database, so the second one is added by its
        // UID alone. This works because both frames are in the same document.
        UIDList frames(builder.GetFrame(0));
        frames.Append(builder.GetFrame(1).GetUID());
        const fs::path file = fSandbox / name;
        Utils<ITBUtils>()->ExportPageItemsToFile(IDFile(file), frames, INXOptions());
        // The source document must be closed here, or it would still be open while the tests
        // compare document counts.
        DocumentManager::Get().CloseDocument(document);
        return file;
    }
    static std::string Bytes(const fs::path& file)
    {
        // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an
        // empty string, not an error.
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static int32 MasterSpreads(const UIDRef& document)
    {
        InterfacePtr<IMasterSpreadList> masters(document, IID_IMASTERSPREADLIST);
        // A document without a master spread list gives -1, so a later check for one more than the
        // starting count cannot pass by accident.
        return masters ? masters->GetMasterSpreadCount() : -1;
    }
    static PMString Path(const fs::path& file) { return FileUtils::SysFileToPMString(IDFile(file)); }
};

TEST_F(TBSnippetImportContextTest, ImportsLandOnOneScratchMasterSpreadThatGoesWithTheContext)
{
    const std::string bytes = Bytes(WriteSnippet("Card.tzsnip"));
    // Taken after WriteSnippet has closed its source document, so the one extra document found
    // later is the context's own.
    const int32 documents = DocumentManager::Get().GetDocumentCount();
    {
        InterfacePtr<ITBSnippetImportContext> context = NewContext();
        InterfacePtr<MemoryStream> first(StreamUtil::CreatePointerStreamRead(bytes.data(), bytes.size()));
        ASSERT_EQ(context->ImportScratchRule(first.get()).GetErrorCode(), kSuccess);
        const UIDList items = context->GetUIDList();
        ASSERT_EQ(items.Length(), 2);
        // ImportScratchRule is given no document, so the context has to open one for itself.
        EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), documents + 1) << "a scratch document";
        InterfacePtr<IHierarchy> item(items.GetRef(0), IID_IHIERARCHY);
        ASSERT_TRUE(item);
        IDataBase* db = items.GetDataBase();
        InterfacePtr<IMasterSpreadList> masters(db, db->GetRootUID(), IID_IMASTERSPREADLIST);
        ASSERT_TRUE(masters);
        // Counted after the first import, so the scratch spread is already included and the second
        // import must leave the number as it is.
        const int32 count = masters->GetMasterSpreadCount();
        EXPECT_GE(masters->GetMasterSpreadIndex(item->GetSpreadUID()), 0) << "on a master spread";

        // The second import gets its own stream, because the first stream has already been read.
        InterfacePtr<MemoryStream> second(StreamUtil::CreatePointerStreamRead(bytes.data(), bytes.size()));
        ASSERT_EQ(context->ImportScratchRule(second.get()).GetErrorCode(), kSuccess);
        ASSERT_EQ(context->GetUIDList().Length(), 2) << "only what the second import brought";
        InterfacePtr<IHierarchy> again(context->GetUIDList().GetRef(0), IID_IHIERARCHY);
        EXPECT_EQ(again->GetSpreadUID(), item->GetSpreadUID()) << "the same scratch spread";
        EXPECT_EQ(masters->GetMasterSpreadCount(), count);
    }
    EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), documents) << "closed unsaved";
}

// In a caller's document the same snippet is measured once, another one replaces it, and the
// release leaves the document open with the master spreads it had.
TEST_F(TBSnippetImportContextTest, ACallersDocumentKeepsWhatItHadAndTheSameSnippetIsImportedOnce)
{
    const fs::path card = WriteSnippet("Card.tzsnip");
    // Both files hold the same two frames and differ in name, so it is the changed path that has
    // to bring about a new import.
    const fs::path other = WriteSnippet("Other.tzsnip");
    DocumentBuilder builder;
    const UIDRef document = builder.Pages(1).Build();
    ASSERT_NE(document, UIDRef::gNull);
    const int32 masters = MasterSpreads(document);
    const int32 documents = DocumentManager::Get().GetDocumentCount();
    {
        InterfacePtr<ITBSnippetImportContext> context = NewContext();
        PMRect bounds;
        ASSERT_EQ(context->ImportSnippet(Path(card), nullptr, bounds, document).GetErrorCode(), kSuccess);
        EXPECT_EQ(bounds.Width(), 200.0);
        EXPECT_EQ(bounds.Height(), 164.0);
        EXPECT_EQ(MasterSpreads(document), masters + 1);
        // Kept as a separate list, so the first import's items can still be looked up after later
        // imports.
        const UIDList first = context->GetUIDList();
        ASSERT_EQ(context->ImportSnippet(Path(card), nullptr, bounds, document).GetErrorCode(), kSuccess);
        EXPECT_EQ(context->GetUIDList().GetRef(0), first.GetRef(0)) << "not imported again";

        ASSERT_EQ(context->ImportSnippet(Path(other), nullptr, bounds, document).GetErrorCode(), kSuccess);
        // Asking a removed item for its hierarchy gives a null pointer, which is how the test sees
        // that the first import's items are gone.
        EXPECT_FALSE(InterfacePtr<IHierarchy>(first.GetRef(0), IID_IHIERARCHY)) << "the old items went first";

        // A file that does not exist must give the file error, and its text must name the file so
        // that a user can tell which one was meant.
        const TBError missing = context->ImportSnippet(PMString("Gone.tzsnip"), nullptr, bounds, document);
        EXPECT_EQ(missing.GetErrorCode(), kTBSnippetFileErr);
        EXPECT_EQ(missing.GetErrorText().GetUTF8String().find("Gone.tzsnip") != std::string::npos, true)
            << missing.GetErrorText().GetUTF8String();
        // An empty path has its own error code and is not treated as a missing file.
        EXPECT_EQ(context->ImportSnippet(PMString(), nullptr, bounds, document).GetErrorCode(),
                  kTBUnhandledExceptionErr);
    }
    EXPECT_EQ(MasterSpreads(document), masters) << "the scratch spread went";
    EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), documents) << "the caller's document stays open";
    // The release has left this document open, so the test that built it closes it.
    DocumentManager::Get().CloseDocument(document);
}

TEST_F(TBSnippetImportContextTest, AReleasedContextThatImportedNothingTouchesNothing)
{
    const int32 documents = DocumentManager::Get().GetDocumentCount();
    {
        InterfacePtr<ITBSnippetImportContext> context = NewContext();
        EXPECT_EQ(context->GetUIDList().Length(), 0);
    }
    EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), documents);

    const fs::path text = fSandbox / "abc.txt";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the context reads it.
    std::ofstream(text, std::ios::binary) << "abc";
    InterfacePtr<ITBSnippetImportContext> context = NewContext();
    WideString read;
    ASSERT_EQ(context->ImportFileAndExtractText(IDFile(text), read).GetErrorCode(), kSuccess);
    EXPECT_EQ(read, WideString("abc"));
    EXPECT_EQ(context->ImportFileAndExtractText(IDFile(fSandbox / "none.txt"), read).GetErrorCode(), kTBSnippetFileErr);
}

}  // namespace

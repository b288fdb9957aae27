// The merged-document facade: the settings through its command, the tag check of a
// document, the page count, and the wrapper the creator operations take over.

#include "../project/TBTestProjects.h"
#include "../text/MarkerData.h"
#include "ModelHostTest.h"

#include "ITBClassFactory.h"
#include "ITBMergedDocumentData.h"
#include "ITBMergedDocumentFacade.h"
#include "ITBPageItemData.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBTagBoundsAttrData.h"
#include "TBCreateMergedDocument.h"
#include "TBID.h"
#include "TBMergedDocDataCheckerTagProcessor.h"
#include "TBUntranslatable.h"

#include "commands/CmdUtils.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/FrameUtils.h"
#include "layout/IDocument.h"
#include "layout/IHierarchy.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using MergedDocumentFacadeMergedDocument = ITBMergedDocumentData::MergedDocument;

// Checks what the facade does to documents and to the objects handed to it. Settings go in through
// its command and are read back from the document, tags are looked for in text and on frames, and
// runs are started with settings, template or records missing. Wrapper ownership links the run
// tests: the helper adds a reference for the operation to take over, so each run that has settings
// needs a wrapper of its own. The last two tests go straight to the creator class, for the naming
// of copies and the mapping of numbers to choices.
class TBMergedDocumentFacadeTest : public ModelHostTest {
protected:
    TBMergedDocumentFacadeTest() : ModelHostTest("mergeddocfacade") {}

    static ITBProductGroupWrapper* NewWrapper()
    {
        Utils<ITBClassFactory> factory;
        ITBProductGroupWrapper* wrapper = factory ? factory->NewGroupWrapper(0) : nullptr;
        // This is the reference an operation takes over. A caller whose operation refuses the
        // wrapper still holds it.
        if (wrapper) wrapper->AddRef();
        return wrapper;
    }
    static InterfacePtr<IPMUnknown> Marker(int16 type)
    {
        // The three texts are the same for each marker, so only the type tells the start of a
        // field from its end.
        return MakeMarkerData(type, Untranslatable("Name"), Untranslatable("k1"), Untranslatable("Cat"));
    }
};

TEST_F(TBMergedDocumentFacadeTest, SettingsGoIntoTheDocumentThroughTheCommand)
{
    Utils<ITBMergedDocumentFacade> facade;
    ASSERT_TRUE(facade);
    UIDRef document = DocumentBuilder().Pages(3).Build();
    MergedDocumentFacadeMergedDocument settings;
    settings.fHorizontalGap = 6;
    settings.fMaxDocuments = 2;
    settings.fShowReport = kTrue;
    ASSERT_EQ(facade->SetDocumentDataCmd(document, &settings), kSuccess);
    InterfacePtr<ITBMergedDocumentData> data(document, IID_ITBMERGEDDOCUMENTDATA);
    EXPECT_EQ(ToDouble(data->GetMergedDocument()->fHorizontalGap), 6.0);
    EXPECT_EQ(data->GetMergedDocument()->fMaxDocuments, 2);
    EXPECT_TRUE(data->GetMergedDocument()->fShowReport);
    ASSERT_EQ(CmdUtils::Undo(document.GetDataBase()), kSuccess);
    // The pointer fetched before the undo reads the live value: 2 has gone back to the default of
    // 10.
    EXPECT_EQ(data->GetMergedDocument()->fMaxDocuments, 10);

    EXPECT_EQ(facade->GetNumberOfPages(document), 3);
    UIDRef nothing = UIDRef::gNull;
    EXPECT_EQ(facade->GetNumberOfPages(nothing), 0);
    EXPECT_NE(facade->SetDocumentDataCmd(UIDRef::gNull, &settings), kSuccess);
    EXPECT_EQ(facade->SetDocumentDataCmd(document, &settings), kSuccess) << "a failure blocks no later command";
}

TEST_F(TBMergedDocumentFacadeTest, TagsAreFoundInTextAndOnFramesOnly)
{
    Utils<ITBMergedDocumentFacade> facade;
    ASSERT_TRUE(facade);
    // Kept as a named builder because its first frame is needed again further down, to find the
    // layer.
    DocumentBuilder plain;
    plain.TextFrame(0, PMRect(36, 36, 300, 100), WideString("No fields here"));
    const UIDRef untagged = plain.Build();
    EXPECT_FALSE(facade->DocumentContainsTabrovaTags(untagged));
    EXPECT_FALSE(facade->DocumentContainsTabrovaTags(UIDRef::gNull));

    const std::u16string text =
        u"Name: " + std::u16string(1, char16_t(kMarker)) + u"Widget" + std::u16string(1, char16_t(kMarker));
    DocumentBuilder marked;
    // "Name: " fills positions 0 to 5, so the start marker is at 6, "Widget" at 7 to 12 and the
    // end marker at 13. Each run covers exactly one marker character; a change to the text has to
    // move these positions too.
    marked.TextFrame(0, PMRect(36, 36, 300, 100), WideString(std::u16string_view(text)))
        .Run(6, 1, {Marker(ITBTagBoundsAttrData::eFieldStart)})
        .Run(13, 1, {Marker(ITBTagBoundsAttrData::eFieldEnd)});
    EXPECT_TRUE(facade->DocumentContainsTabrovaTags(marked.Build()));

    // One tagged frame in an otherwise untagged document.
    InterfacePtr<IHierarchy> frame(plain.GetFrame(0), IID_IHIERARCHY);
    // The new frame goes on the layer of the existing text frame and stays clear of it on the
    // page.
    const UIDRef made =
        FrameUtils::CreateSpline(UIDRef(untagged.GetDataBase(), frame->GetLayerUID()), PMRect(36, 500, 136, 600));
    InterfacePtr<ITBPageItemData> data(made, IID_ITBPAGEITEMDATA);
    ASSERT_TRUE(data);
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    data->SetProjectName(Untranslatable("Cat"));
    data->SetUniqueIdentifier(Untranslatable("k1"));
    data->SetFieldName(Untranslatable("Picture"));
    data->SetType(ITBPageItemData::kFieldFrame);
    CmdUtils::EndCommandSequence(sequence);
    // The same document answered false above and its text has not changed, so the answer has to
    // come from the new frame and cannot be one remembered from the first call.
    EXPECT_TRUE(facade->DocumentContainsTabrovaTags(untagged));
}

TEST_F(TBMergedDocumentFacadeTest, TheCheckerNotesOnlyMarkersWithTheirTextAndFramesWithTheirData)
{
    UIDRef document = DocumentBuilder().Pages(1).Build();
    TBMergedDocDataCheckerTagProcessor checker(document);
    // The first three calls answer true although they bring nothing to note. The frame without its
    // data and the tag without its text answer false.
    EXPECT_TRUE(checker.ProcessAdornedStory(nullptr, 0, nullptr));
    EXPECT_TRUE(checker.ProcessTable(nullptr));
    EXPECT_TRUE(checker.ProcessUnadornedFrame(document));
    EXPECT_FALSE(checker.ProcessAdornedFrame(document, nullptr));
    EXPECT_FALSE(checker.ProcessTag(nullptr, 0, 1, nullptr, nullptr, kFalse));
    // After all five calls the tally is still zero, so a marker or frame counts only when its data
    // comes with it.
    EXPECT_EQ(checker.ContainsTags(), 0);
    EXPECT_EQ(checker.GetDocument(), document);
}

TEST_F(TBMergedDocumentFacadeTest, CreatorOperationsTakeOverTheWrapperUnlessThereAreNoSettings)
{
    Utils<ITBMergedDocumentFacade> facade;
    ASSERT_TRUE(facade);
    UIDRef document = DocumentBuilder().Pages(1).Build();
    ITBProductGroupWrapper* wrapper = NewWrapper();
    ASSERT_TRUE(wrapper);
    wrapper->AddRef();  // the test's own, so that the count can be read afterwards
    // Read while two references are known to be held here: the one meant for the operation and the
    // test's own.
    const int32 before = wrapper->GetRefCount();

    // Without settings each operation gives up before it takes the wrapper over, so one wrapper
    // can serve all three calls and its count stays as it was.
    EXPECT_FALSE(facade->Paginate(document, document, wrapper, nullptr));
    EXPECT_FALSE(facade->ShowPreview(document, document, wrapper, 1, nullptr));
    EXPECT_EQ(facade->GetLastPaginatePage(document, document, wrapper, nullptr), 0);
    EXPECT_EQ(wrapper->GetRefCount(), before);

    MergedDocumentFacadeMergedDocument settings;
    UIDRef none = UIDRef::gNull;
    // With settings the wrapper is taken over even though the run fails for want of a template.
    // The count drops by exactly one, so a caller must not release that reference again after a
    // failed run.
    EXPECT_FALSE(facade->Paginate(none, document, wrapper, &settings));
    EXPECT_EQ(wrapper->GetRefCount(), before - 1);
    // Gives back the test's own reference, the only one it still holds.
    wrapper->Release();
}

TEST_F(TBMergedDocumentFacadeTest, NoRunStartsWithoutATemplateOrRecordsAndNothingIsShown)
{
    Utils<ITBMergedDocumentFacade> facade;
    ASSERT_TRUE(facade);
    UIDRef document = DocumentBuilder().Pages(1).Build();
    MergedDocumentFacadeMergedDocument settings;
    UIDRef none = UIDRef::gNull;
    // Taken before the runs, to show that a failed run leaves no extra document open.
    const int32 open = DocumentManager::Get().GetDocumentCount();
    EXPECT_FALSE(facade->Paginate(none, document, NewWrapper(), &settings));
    // A document is no data source: there are no records.
    EXPECT_FALSE(facade->Paginate(document, document, NewWrapper(), &settings));
    // With settings but no records the last page is 1, while missing settings give 0 in the test
    // above.
    EXPECT_EQ(facade->GetLastPaginatePage(document, document, NewWrapper(), &settings), 1);
    EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), open);
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty());
}

TEST_F(TBMergedDocumentFacadeTest, OutsideTheGridEachRecordIsAPreviewPage)
{
    Utils<ITBMergedDocumentFacade> facade;
    Utils<ITBClassFactory> factory;
    ASSERT_TRUE(facade && factory);
    const UIDRef source = OpenTestProject(PMString("Cards"));
    ASSERT_NE(source, UIDRef::gNull);
    InterfacePtr<ITBProject> project(source, IID_ITBPROJECT);
    UIDRef document = DocumentBuilder().Pages(1).Build();
    // 0 and 2 are one item per page and one item per document, as the mapping test at the end
    // shows. Mode 1, with several items on a page, is left out because there the page count need
    // not equal the record count.
    for (int32 mode : {0, 2}) {
        // Made anew for each mode, since the call below takes it over.
        ITBProductGroupWrapper* wrapper = NewWrapper();
        for (int32 i = 0; i < 3; ++i) wrapper->Append(factory->NewProductWrapper(project, nullptr, 0));
        MergedDocumentFacadeMergedDocument settings;
        settings.fRecordsPagination = mode;
        // Three records were appended, so the last page is 3 in both modes.
        EXPECT_EQ(facade->GetLastPaginatePage(document, source, wrapper, &settings), 3) << mode;
    }
}

TEST_F(TBMergedDocumentFacadeTest, CopiesAreNamedApartFromOpenDocumentsAndFilesAndNothingIsDeleted)
{
    const std::filesystem::path scripts = fSandbox / "Scripts";
    std::filesystem::create_directories(scripts);
    std::ofstream(scripts / "Catalogue-2.tzdoc") << "kept";
    // A link that leads nowhere takes its name too: a copy written through it would go elsewhere.
    std::filesystem::create_symlink(fSandbox / "nowhere" / "Notes-1", scripts / "Notes-1");
    // These names are taken by open documents and not by files in the folder. The second is in
    // lower case, yet it has to block "Untitled-8" as well.
    for (const char* open : {"Catalogue-1.tzdoc", "untitled-8"}) {
        InterfacePtr<IDocument> document(DocumentBuilder().Pages(1).Build(), IID_IDOCUMENT);
        document->SetName(PMString(open, PMString::kDontTranslateDuringCall));
    }
    struct Case {
        const char* fName;
        const char* fCopy;
    };
    // Catalogue-1 is open and Catalogue-2 is a file, which leaves 3. A name that already ends in a
    // number counts on from it: Untitled-7 skips the open 8 and becomes 9, and Untitled-3 becomes
    // 4. Notes-1 is taken by the link, so Notes gets 2. The number goes before the extension, as
    // in "Price list-1.tzdoc".
    const Case cases[] = {{"Catalogue.tzdoc", "Catalogue-3.tzdoc"},
                          {"Untitled-7", "Untitled-9"},
                          {"Untitled-3", "Untitled-4"},
                          {"Notes", "Notes-2"},
                          {"Price list.tzdoc", "Price list-1.tzdoc"}};
    for (const Case& c : cases) {
        PMString name(c.fName, PMString::kDontTranslateDuringCall);
        // The name is passed in and rewritten in place, so each case needs a fresh string.
        EXPECT_TRUE(TBCreateMergedDocument::GetUniqueDocumentName(name, scripts)) << c.fName;
        EXPECT_EQ(name.GetUTF8String(), c.fCopy);
    }
    // Reads the file back to show that looking for a free name neither removed nor emptied it.
    std::ifstream kept(scripts / "Catalogue-2.tzdoc");
    std::string content;
    kept >> content;
    EXPECT_EQ(content, "kept");
}

TEST(TBCreateMergedDocumentSettings, DirectionAndModeNumbersMapAsTheDialogSends)
{
    struct Case {
        int32 fNumber;
        int32 fDirection;
        TBCreateMergedDocument::eRecordsPagination fMode;
    };
    // Numbers outside 0 to 2 do not end at the first choice for both settings: 3 and -1 give
    // direction 1, but the mode for a single item per page.
    const Case cases[] = {{0, 0, TBCreateMergedDocument::kSingleItemPerPage},
                          {1, 1, TBCreateMergedDocument::kMultipleItemsPerPage},
                          {2, 2, TBCreateMergedDocument::kSingleItemPerDocument},
                          {3, 1, TBCreateMergedDocument::kSingleItemPerPage},
                          {-1, 1, TBCreateMergedDocument::kSingleItemPerPage}};
    for (const Case& c : cases) {
        // A new creator for each case keeps the values of one case from passing for the result of
        // the next.
        TBCreateMergedDocument creator;
        creator.SetDirectionFromNumber(c.fNumber);
        creator.SetRecordsPaginationFromNumber(c.fNumber);
        EXPECT_EQ(creator.GetDirection(), c.fDirection) << c.fNumber;
        EXPECT_EQ(creator.GetRecordsPagination(), c.fMode) << c.fNumber;
    }
}

}  // namespace

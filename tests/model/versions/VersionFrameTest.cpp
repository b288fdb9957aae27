// A banked frame captured from a page item: its place, name and pagination position, and with
// its content the snippet (which imports back to one item), its fields (duplicates kept),
// its pagination attributes and a PNG preview.

#include "VersionsFixture.h"

#include "ITBUtils.h"
#include "TBVersionFrameBank.h"
#include "text/FieldStoryBuilder.h"

#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "layout/ISpreadList.h"
#include "objectmodel/Utils.h"
#include "scripting/IScript.h"
#include "snippets/ISnippetImport.h"

#include <cstdlib>
#include <fstream>

namespace {

// Captures one text frame into VersionFrame objects and checks which members a capture with
// content fills and which it leaves empty without. SetUp builds a second document with a two-field
// text frame and gives it a pagination position; the tests capture that frame, while the base
// fixture's document serves as the target for importing the snippet. Name, spread index, source
// item and position are filled either way. Snippet, preview, field names and the frame's own
// attributes need kTrue as the second argument of StoreFrame.
constexpr const char* kCapturedPositionKey = "0x92100kTBPaginationPositionAttributeStringKey";

// The key has to reach the attribute list letter for letter, so the string is marked as not to be
// translated.
PMString CapturedPositionKey()
{
    return PMString(kCapturedPositionKey, PMString::kDontTranslateDuringCall);
}

class VersionFrameTest : public VersionsTest {
protected:
    // A document of one page whose text frame holds the field Name twice, its position "7".
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(VersionsTest::SetUp());
        DocumentBuilder builder;
        builder.Pages(1);
        // The two bracketed parts of the text pair up with the two field names, so the same name
        // occurs twice in one story.
        AddStory(builder, u"[Lamp] [Lamp]", {"Name", "Name"}, 36);
        fFieldDocument = builder.Build();
        fFrame = builder.GetFrame(0);
        ASSERT_TRUE(fFrame.GetDataBase());
        PaginationModuleDouble::Of(fFrame)->SetAttribute(CapturedPositionKey(), PMString("7"));
    }

    // The temporary stream is destroyed at the end of its statement, so the file is written and
    // closed before pngcheck reads it. The tool must be on the path, since a command that is not
    // found also gives a nonzero result.
    bool PassesPNGCheck(const std::vector<uint8>& png) const
    {
        const std::filesystem::path file = fSandbox / "preview.png";
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        return std::system(("pngcheck -q '" + file.string() + "' > /dev/null").c_str()) == 0;
    }

    UIDRef fFieldDocument;
    UIDRef fFrame;
};

}  // namespace

TEST_F(VersionFrameTest, APositionFrom0To99IsTakenOthersKeepThePreviousOne)
{
    const struct {
        const char* fValue;
        int32 fPosition;
    } cases[] = {{"7", 7}, {"0", 0}, {"99", 99}, {"100", 1}, {"-1", 1}, {"", 1}};
    for (const auto& c : cases) {
        PaginationModuleDouble::Of(fFrame)->SetAttribute(CapturedPositionKey(), PMString(c.fValue));
        // Each value meets a new frame, whose position starts at 1. So 100, -1 and the empty text
        // all show 1: they are refused, not cut to the range or read as 0.
        VersionFrame frame;
        frame.StoreFrame(fFrame, kFalse);
        EXPECT_EQ(frame.fPaginationPosition, c.fPosition) << '"' << c.fValue << '"';
    }
}

TEST_F(VersionFrameTest, WithContentTheSnippetFieldsAttributesAndPreviewAreStored)
{
    VersionFrame frame;
    frame.StoreFrame(fFrame, kTrue);
    EXPECT_EQ(frame.fSpreadIndex, 0);
    EXPECT_EQ(frame.fSourceItem, fFrame);
    EXPECT_EQ(Text(frame.fName), "Name-Name") << "an unlabelled text frame is named by its fields";
    EXPECT_EQ(frame.fPaginationPosition, 7);
    // The list keeps an entry for each field in the story, not one for each different name.
    ASSERT_EQ(frame.fFieldNames.size(), 2u);
    EXPECT_EQ(Text(frame.fFieldNames[0]), "Name");
    EXPECT_EQ(Text(frame.fFieldNames[1]), "Name");
    PMString position;
    ASSERT_TRUE(frame.GetAttributes());
    // These attributes are the frame's own copy taken at capture, which is what Place later writes
    // to the placed item.
    EXPECT_TRUE(frame.GetAttributes()->GetAttribute(CapturedPositionKey(), position));
    EXPECT_EQ(Text(position), "7");
    ASSERT_FALSE(frame.fPreview.empty());
    EXPECT_TRUE(PassesPNGCheck(frame.fPreview));

    // The snippet brings the frame back as one item, here onto the versioned document.
    ASSERT_FALSE(frame.fSnippet.empty());
    InterfacePtr<ISpreadList> spreads(fDocument, IID_ISPREADLIST);
    InterfacePtr<IPMStream> stream(StreamUtil::CreateMemoryStreamRead(frame.fSnippet));
    UIDList imported;
    // The target is the second spread of the other document, so the spread index 1 read back below
    // cannot be left over from the source, which lay on spread 0.
    ASSERT_EQ(
        Utils<ISnippetImport>()->ImportFromStream(stream, UIDRef(fDocument.GetDataBase(), spreads->GetNthSpreadUID(1)),
                                                  kSnippetImportPolicy, nullptr, nullptr, &imported),
        kSuccess);
    ASSERT_EQ(imported.Length(), 1);
    VersionFrame back;
    // Captured without content, so the position 7 is read from the imported item and not from the
    // first frame's stored attributes.
    back.StoreFrame(imported.GetRef(0), kFalse);
    EXPECT_EQ(back.fSpreadIndex, 1);
    EXPECT_EQ(Text(back.fName), "Name-Name");
    EXPECT_EQ(back.fPaginationPosition, 7) << "the attributes travel with the snippet";
}

TEST_F(VersionFrameTest, WithoutContentOnlyTheDescriptionIsStored)
{
    VersionFrame frame;
    frame.StoreFrame(fFrame, kFalse);
    EXPECT_EQ(frame.fSpreadIndex, 0);
    EXPECT_EQ(frame.fSourceItem, fFrame);
    // The name is still made from the fields, although the list of field names itself stays empty.
    EXPECT_EQ(Text(frame.fName), "Name-Name");
    EXPECT_EQ(frame.fPaginationPosition, 7);
    EXPECT_TRUE(frame.fSnippet.empty());
    EXPECT_TRUE(frame.fPreview.empty());
    EXPECT_TRUE(frame.fFieldNames.empty());
    PMString position;
    EXPECT_FALSE(frame.GetAttributes()->GetAttribute(CapturedPositionKey(), position))
        << "its own attributes stay empty";

    // What is no page item of a document fills nothing, and throws nothing.
    VersionFrame none;
    none.StoreFrame(UIDRef(), kTrue);
    // A document's reference is valid but names no page item. Both calls use the same frame, so -1
    // shows that neither of them set the spread index.
    none.StoreFrame(fFieldDocument, kTrue);
    EXPECT_EQ(none.fSpreadIndex, -1);
    EXPECT_TRUE(none.fName.IsEmpty());
    EXPECT_TRUE(none.fSnippet.empty());
}

TEST_F(VersionFrameTest, NamesComeFromTheLabelTheTagTheFieldsOrTheKind)
{
    // This frame has no label and no text with fields, so the kind with the UID in brackets is
    // what remains: an item with UID 210 would be called Frame [210].
    const UIDRef empty = PageItemOnFirstPage();
    VersionFrame kind(empty);
    kind.ExtractFrameName();
    EXPECT_EQ(Text(kind.fName), "Frame [" + std::to_string(empty.GetUID().Get()) + "]");

    // Without the label this frame is called Name-Name, as the tests above show, so the label
    // takes precedence over the fields.
    Utils<ITBUtils>()->SetScriptLabel(InterfacePtr<IScript>(fFrame, IID_ISCRIPT), PMString("Headline"));
    VersionFrame labelled(fFrame);
    labelled.ExtractFrameName();
    EXPECT_EQ(Text(labelled.fName), "Headline") << "the label alone";
}

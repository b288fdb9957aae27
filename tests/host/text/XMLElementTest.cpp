// XML elements on text: tagging wraps a range in markers and places the element in the
// story's structure, markers follow edits, the walk visits in text order, and undo, save
// and open keep the structure.

#include "TextTestFixture.h"

#include "text/IIDXMLElement.h"
#include "text/IXMLReferenceData.h"
#include "text/IXMLUtils.h"

#include "objectmodel/Utils.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Tag changes the story through a command, while Markers and Xml read the result back in two
// independent ways: marker positions from the utility, and structure lines from the dump.
class XMLElementTest : public TextTest {
protected:
    static PMString Str(const char* text) { return PMString(text, PMString::kDontTranslateDuringCall); }
    // Tags [start, end); the new element, or kInvalidUID when the command failed.
    UID Tag(int32 start, int32 end, const char* tag, IXMLUtils::AttributeList attributes = {})
    {
        // The command is processed here and not through the fixture's Run, because the new element
        // is read from its item list afterwards and the pointer must still be held then.
        InterfacePtr<ICommand> command(
            Utils<IXMLUtils>()->CreateTagTextCmd(fStory->GetUIDRef(), start, end, Str(tag), attributes));
        if (!command) return kInvalidUID;
        const ErrorCode result = CmdUtils::ProcessCommand(command);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        const UIDList* items = command->GetItemList();
        // Anything but success with exactly one item counts as failure, so callers need only test
        // IsValid.
        return result == kSuccess && items && items->Length() == 1 ? items->GetRef(0).GetUID() : kInvalidUID;
    }
    // The numbers are the positions of the two marker characters themselves. An element that has
    // lost its markers gives -1 for both, which reads "-1--1".
    std::string Markers(UID element) const
    {
        InterfacePtr<IIDXMLElement> e(fDocument.GetDataBase(), element, IID_IIDXMLELEMENT);
        int32 start = 0, end = 0;
        Utils<IXMLUtils>()->GetElementMarkerPositions(e.get(), &start, &end);
        return std::to_string(start) + "-" + std::to_string(end);
    }
    std::string Xml() const
    {
        const std::string dump = DocumentDumper::DumpStory(fStory->GetUIDRef());
        std::string lines;
        // Each line is cut from "xml <" up to and including its newline, which drops the indent
        // that shows nesting. Dump lines that start "xml" without a "<" after it, such as the loop
        // notice, are not collected.
        for (size_t at = dump.find("xml <"); at != std::string::npos; at = dump.find("xml <", at + 1))
            lines += dump.substr(at, dump.find('\n', at) - at + 1);
        return lines;
    }
};

// Records tags in the order of the visits, so a test can check the order as well as the set.
class TagCollector : public IXMLUtils::IXMLCallback {
public:
    int32 Visit(IIDXMLElement* element) override
    {
        fTags.push_back(element->GetTagString().GetUTF8String());
        return 2;
    }
    std::vector<std::string> fTags;
};

TEST_F(XMLElementTest, TaggingNestsElementsInTextOrderAndTheWalkVisitsThemAll)
{
    MakeStory("Lamp 12.50");
    InterfacePtr<IXMLReferenceData> reference(fStory, IID_IXMLREFERENCEDATA);
    ASSERT_TRUE(reference);
    // An untagged story has no structure yet. The same reference object is asked again after
    // tagging, when it leads to the root.
    EXPECT_EQ(reference->GetReference(), kInvalidXMLReference);

    // The later range is tagged first. Each tagging puts in two marker characters, so tagging
    // "Lamp" first would have moved "12.50" from 5 to 7.
    const UID price = Tag(5, 10, "price", {{Str("key"), Str("K1")}, {Str("unit"), Str("EUR")}});
    const UID name = Tag(0, 4, "name");
    ASSERT_TRUE(price.IsValid() && name.IsValid());
    EXPECT_EQ(Text(), "<FEFF>Lamp<FEFF> <FEFF>12.50<FEFF><000D>");
    // An element round both takes them over; one cutting a marker pair apart is refused.
    const UID product = Tag(0, 14, "product");
    // The product's start marker pushes everything along by one: the name's markers are now at 1
    // and 6, the price's at 8 and 14, and the product's own end is at 15. The range 3 to 9 below
    // would hold the name's end marker and the price's start marker without their partners.
    ASSERT_TRUE(product.IsValid());
    EXPECT_FALSE(Tag(3, 9, "cut").IsValid());
    EXPECT_EQ(Xml(), "xml <Story>\n"
                     "xml <product> 0-15\n"
                     "xml <name> 1-6\n"
                     "xml <price key=\"K1\" unit=\"EUR\"> 8-14\n");

    InterfacePtr<IIDXMLElement> root(reference->GetReference().Instantiate());
    TagCollector collector;
    Utils<IXMLUtils>()->VisitElements(root.get(), &collector);
    // Parents come before their children, and siblings follow the text: the name precedes the
    // price although it was tagged later.
    EXPECT_EQ(collector.fTags, (std::vector<std::string>{"Story", "product", "name", "price"}));
    InterfacePtr<IIDXMLElement> priceElement(fDocument.GetDataBase(), price, IID_IIDXMLELEMENT);
    InterfacePtr<ITextModel> holder(Utils<IXMLUtils>()->QueryTextModel(priceElement.get()));
    EXPECT_EQ(holder.get(), fStory.get());
}

TEST_F(XMLElementTest, MarkersFollowEditsAndTheStructureSurvivesUndoSaveAndOpen)
{
    MakeStory("Lamp 12.50");
    const std::string untagged = DocumentDumper::Dump(fDocument);
    const UID name = Tag(0, 4, "name");
    ASSERT_TRUE(name.IsValid());
    const std::string tagged = DocumentDumper::Dump(fDocument);
    // The edits build on each other, starting from markers at 0 and 5. Inserting two characters at
    // 0 gives 2-7; inserting at 3, just inside the start marker, gives 2-9; inserting at 9, where
    // the end marker stands, pushes it to 11. Text put in at 12 is outside and moves nothing.
    // Deleting one marker leaves the element with neither position.
    const struct {
        const char* fEdit;
        int32 fAt;
        int32 fLength;  // 0: insert "ab"
        const char* fMarkers;
    } edits[] = {
        {"before", 0, 0, "2-7"}, {"after the start marker", 3, 0, "2-9"}, {"before the end marker", 9, 0, "2-11"},
        {"after", 12, 0, "2-11"}, {"text", 3, 2, "2-9"}, {"the end marker", 9, 1, "-1--1"},
    };
    for (const auto& e : edits) {
        ASSERT_EQ(e.fLength == 0 ? Insert(e.fAt, "ab") : Delete(e.fAt, e.fLength), kSuccess) << e.fEdit;
        EXPECT_EQ(Markers(name), e.fMarkers) << e.fEdit << " " << Text();
    }
    // One undo for each edit, so the next one after the loop takes back the tagging itself.
    for (size_t n = 0; n < std::size(edits); ++n) ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), tagged);
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), untagged);
    // The tagging was the last step undone, so a single Redo brings it back without any of the
    // edits.
    ASSERT_EQ(CmdUtils::Redo(fDocument.GetDataBase()), kSuccess);
    ASSERT_EQ(DocumentDumper::Dump(fDocument), tagged);

    const IDFile file(fSandbox / "tagged.tzdoc");
    UIDRef reopened;
    ASSERT_EQ(DocumentManager::Get().SaveDocumentAs(fDocument, file), kSuccess);
    ASSERT_EQ(DocumentManager::Get().CloseDocument(fDocument), kSuccess);
    ASSERT_EQ(DocumentManager::Get().OpenDocument(file, &reopened), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(reopened), tagged);
}

// A damaged file's element may list itself among its children: the dump shows the loop where
// it closes, the walk visits each element once, and the story's text can still be edited.
TEST_F(XMLElementTest, AStoredElementInsideItselfIsWalkedOnceByTheDumpTheVisitAndEdits)
{
    MakeStory("Lamp 12.50");
    const UID name = Tag(0, 4, "name");
    ASSERT_TRUE(name.IsValid());
    InterfacePtr<IXMLReferenceData> reference(fStory, IID_IXMLREFERENCEDATA);
    const UID root = reference->GetReference().GetUID();
    const UID story = fStory->GetUIDRef().GetUID();
    // Pointers into the document are let go before it is closed. Only the plain UIDs of the root,
    // the story and the name are carried over to the reopened document.
    reference.reset();
    fStory.reset();
    const IDFile file(fSandbox / "looped.tzdoc");
    ASSERT_EQ(DocumentManager::Get().SaveDocumentAs(fDocument, file), kSuccess);
    ASSERT_EQ(DocumentManager::Get().CloseDocument(fDocument), kSuccess);
    fDocument = UIDRef();

    // The root's stored children end its bytes: no parent, one child, the name. The name
    // becomes the root itself.
    std::vector<char> bytes;
    {
        std::ifstream in(file.GetPath(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Writes a UID as four bytes, highest first: 0x0102 becomes 00 00 01 02.
    const auto uidBytes = [](UID uid) {
        std::vector<char> out;
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((uid.Get() >> shift) & 0xff));
        return out;
    };
    // Two four-byte numbers, 0 for the parent and 1 for the count, to which the child's UID is
    // added.
    std::vector<char> children = {0, 0, 0, 0, 0, 0, 0, 1};
    const std::vector<char> child = uidBytes(name);
    children.insert(children.end(), child.begin(), child.end());
    const auto at = std::search(bytes.begin(), bytes.end(), children.begin(), children.end());
    ASSERT_NE(at, bytes.end());
    // The pattern must occur exactly once, or the patch might land in unrelated bytes and the test
    // would prove nothing.
    ASSERT_EQ(std::search(at + 1, bytes.end(), children.begin(), children.end()), bytes.end());
    const std::vector<char> itself = uidBytes(root);
    // Skips the eight bytes of parent and count and overwrites only the child. Four bytes replace
    // four, so the file keeps its length and nothing after them moves.
    std::copy(itself.begin(), itself.end(), at + 8);
    {
        // The block closes the stream, so the bytes are written out before the document is opened
        // again.
        std::ofstream out(file.GetPath(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    ASSERT_EQ(DocumentManager::Get().OpenDocument(file, &fDocument), kSuccess);
    fStory = InterfacePtr<ITextModel>(UIDRef(fDocument.GetDataBase(), story), IID_ITEXTMODEL);
    ASSERT_TRUE(fStory);
    // The name is no longer reachable from the root, and Xml passes over the loop line, which is
    // why that line is looked for in the full dump next.
    EXPECT_EQ(Xml(), "xml <Story>\n");
    EXPECT_NE(DocumentDumper::Dump(fDocument).find("xml loop back to uid " + std::to_string(root.Get())),
              std::string::npos);
    InterfacePtr<IIDXMLElement> top(UIDRef(fDocument.GetDataBase(), root), IID_IIDXMLELEMENT);
    TagCollector collector;
    Utils<IXMLUtils>()->VisitElements(top.get(), &collector);
    EXPECT_EQ(collector.fTags, std::vector<std::string>{"Story"});
    EXPECT_EQ(Insert(0, "ab"), kSuccess);
    // The name's markers are still characters of the text, although the structure no longer leads
    // to their element.
    EXPECT_EQ(Text(), "ab<FEFF>Lamp<FEFF> 12.50<000D>");
}

}  // namespace

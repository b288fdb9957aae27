// Documents holding the other vendor's catalogue data: its text-link and record attributes
// on text and its links on frames, written in its streams, open again with the data intact.

#include "WWCatalogFixture.h"

#include "layout/DocumentManager.h"
#include "text/IAttributeStrand.h"

namespace {

class WWCatalogDocumentTest : public TBWWCatalogTest {
protected:
    // The strand is asked about the single character at `at`, and the attribute found there is
    // viewed through I, so one helper reads links and records alike. It gives null where no
    // attribute of `cls` lies on that character, which the test uses to show that a link did not
    // spread.
    template <class I>
    InterfacePtr<I> ForeignAt(const UIDRef& story, ClassID cls, int32 at) const
    {
        InterfacePtr<ITextModel> model(story, IID_ITEXTMODEL);
        InterfacePtr<IAttributeStrand> strand(
            static_cast<IAttributeStrand*>(model->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
        return InterfacePtr<I>(static_cast<I*>(strand->QueryAttributeByClass(at, 1, cls, I::kDefaultIID)));
    }
};

TEST_F(WWCatalogDocumentTest, LinksOnTextAndFramesAndRecordAttributesSurviveSaveAndOpen)
{
    // Nine characters: "Lamp" is 0 to 3, the space 4 and "9.00" 5 to 8. The link over [5, 9)
    // covers the price alone and the record over [0, 9) the whole text, so both lie on the price.
    BuildDocument(u"Lamp 9.00");
    WWLinkData text;
    text.fKey = W(u"K1");
    text.fFieldName = W(u"Price");
    text.fText6 = W(u"never stored");
    text.fFlag2 = kTrue;
    ApplyLink(fStory, 5, 4, text);
    ApplyRecord(fStory, 0, 9, WWRecordAttrData{W(u"K1"), W(u"R")});
    WWLinkData frame;
    frame.fKeyCell = 0x00030000;
    frame.fFieldName = W(u"Name");
    {
        InterfacePtr<IWWCatalogLinkData> link(fTextFrame, IID_IWWCATALOGLINKDATA);
        ASSERT_TRUE(link);
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        link->SetDefinition(frame);
        CmdUtils::EndCommandSequence(sequence);
    }
    const std::string before = DocumentDumper::Dump(fDocument);

    const IDFile file(fSandbox / "foreign.tzdoc");
    UIDRef reopened;
    // The UIDs are kept because the UIDRefs point into the document about to be closed; they are
    // paired with the reopened document's database below.
    const UID story = fStory.GetUID();
    const UID frameUID = fTextFrame.GetUID();
    ASSERT_EQ(DocumentManager::Get().SaveDocumentAs(fDocument, file), kSuccess);
    ASSERT_EQ(DocumentManager::Get().CloseDocument(fDocument), kSuccess);
    ASSERT_EQ(DocumentManager::Get().OpenDocument(file, &reopened), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(reopened), before);

    IDataBase* db = reopened.GetDataBase();
    WWLinkData read;
    auto link = ForeignAt<IWWCatalogLinkData>(UIDRef(db, story), kWWCatalogTextLinkAttrBoss, 6);
    ASSERT_TRUE(link && link->GetDefinition(read));
    // fText6 was set before saving but is not streamed, so the expected value must drop it before
    // the whole structs are compared.
    text.fText6 = WideString();
    EXPECT_TRUE(read == text) << "all but the never-streamed text";
    EXPECT_FALSE(ForeignAt<IWWCatalogLinkData>(UIDRef(db, story), kWWCatalogTextLinkAttrBoss, 2));
    WWRecordAttrData record;
    auto marked = ForeignAt<IWWCatalogRecordAttrData>(UIDRef(db, story), kWWCatalogRecordAttrBoss, 0);
    ASSERT_TRUE(marked && marked->GetData(record));
    EXPECT_TRUE(record == (WWRecordAttrData{W(u"K1"), W(u"R")}));
    InterfacePtr<IWWCatalogLinkData> onFrame(UIDRef(db, frameUID), IID_IWWCATALOGLINKDATA);
    ASSERT_TRUE(onFrame && onFrame->GetDefinition(read));
    EXPECT_TRUE(read == frame);
    ASSERT_EQ(DocumentManager::Get().CloseDocument(reopened), kSuccess);
}

}  // namespace

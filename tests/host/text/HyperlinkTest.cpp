// Hyperlinks: sources on story ranges that follow the story's edits, destinations,
// hyperlinks, bookmarks, all undoable and in the document's dump.

#include "TextTestFixture.h"

#include "text/IHyperlinkObject.h"
#include "text/IHyperlinkUtils.h"

#include "objectmodel/Utils.h"

class HyperlinkTest : public TextTest {
protected:
    static PMString Str(const char* text) { return PMString(text, PMString::kDontTranslateDuringCall); }
    IDataBase* DB() const { return fDocument.GetDataBase(); }
    // Processes the command; the new object, or kInvalidUID when it failed.
    UID Made(ICommand* command)
    {
        InterfacePtr<ICommand> held(command);
        if (!held) return kInvalidUID;
        held->AddRef();  // for Run, which releases what it is given
        if (Run(held.get()) != kSuccess) return kInvalidUID;
        const UIDList* items = held->GetItemList();
        return items && items->Length() == 1 ? items->GetRef(0).GetUID() : kInvalidUID;
    }
    std::string Range(UID source) const
    {
        InterfacePtr<IHyperlinkObject> object(DB(), source, IID_IHYPERLINKOBJECT);
        return object ? std::to_string(object->GetStart()) + "-" + std::to_string(object->GetEnd()) : "gone";
    }
};

TEST_F(HyperlinkTest, SourcesFollowTheTextTheyAreMadeOn)
{
    MakeStory("Hello world");
    const UIDRef story = fStory->GetUIDRef();
    const UID source = Made(Utils<IHyperlinkUtils>()->CreateTextSourceCmd(story, 6, 11, Str("world")));
    const UID destination = Made(Utils<IHyperlinkUtils>()->CreateURLDestinationCmd(DB(), Str("site"), Str("https://example.org")));
    ASSERT_TRUE(source.IsValid() && destination.IsValid());
    const UID link = Made(Utils<IHyperlinkUtils>()->CreateHyperlinkCmd(UIDRef(DB(), source), destination, Str("world")));
    ASSERT_TRUE(link.IsValid());
    EXPECT_EQ(Utils<IHyperlinkUtils>()->GetHyperlinkOfSource(UIDRef(DB(), source)), link);
    EXPECT_EQ(Utils<IHyperlinkUtils>()->FindSourceAt(story, 6), source);

    const struct {
        const char* fEdit;
        int32 fAt;
        int32 fLength;  // 0: insert "ab"
        const char* fRange;
    } edits[] = {
        {"before", 0, 0, "8-13"},  {"at its start", 8, 0, "8-15"}, {"inside", 10, 0, "8-17"},
        {"at its end", 17, 0, "8-17"}, {"over its end", 15, 4, "8-15"}, {"over its start", 6, 4, "6-11"},
    };
    for (const auto& e : edits) {
        ASSERT_EQ(e.fLength == 0 ? Insert(e.fAt, "ab") : Delete(e.fAt, e.fLength), kSuccess) << e.fEdit;
        EXPECT_EQ(Range(source), e.fRange) << e.fEdit << " " << Text();
    }
    EXPECT_EQ(Utils<IHyperlinkUtils>()->GetSourcesInRange(story, 0, 6).Length(), 0);
    EXPECT_EQ(Utils<IHyperlinkUtils>()->GetSourcesInRange(story, 10, 1).Length(), 1);
    EXPECT_EQ(Utils<IHyperlinkUtils>()->GetSourcesInRange(story, 10, 0).Length(), 1) << "a caret inside";
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Range(source), "8-15") << "undo puts the source back with the text";
}

TEST_F(HyperlinkTest, DestinationsChangeAndGoWithWhatUsesThemAndEverythingUndoes)
{
    MakeStory("Hello world");
    const UIDRef story = fStory->GetUIDRef();
    const std::string before = DocumentDumper::Dump(fDocument);
    const int32 steps = CmdUtils::GetUndoStepCount(DB());
    const UID source = Made(Utils<IHyperlinkUtils>()->CreateTextSourceCmd(story, 0, 5, Str("Hello")));
    const UID first = Made(Utils<IHyperlinkUtils>()->CreateURLDestinationCmd(DB(), Str("one"), Str("https://one.example")));
    const UID anchor = Made(Utils<IHyperlinkUtils>()->CreateTextAnchorCmd(story, 6, Str("here")));
    ASSERT_TRUE(source.IsValid() && first.IsValid() && anchor.IsValid());
    EXPECT_FALSE(Made(Utils<IHyperlinkUtils>()->CreateURLDestinationCmd(DB(), Str("one"), Str("x"))).IsValid()) << "name taken";
    EXPECT_FALSE(Made(Utils<IHyperlinkUtils>()->CreateTextSourceCmd(story, 3, 3, Str("empty"))).IsValid());
    EXPECT_FALSE(Made(Utils<IHyperlinkUtils>()->CreateTextSourceCmd(story, 3, 12, Str("past the end"))).IsValid());
    EXPECT_FALSE(Made(Utils<IHyperlinkUtils>()->CreatePageDestinationCmd(DB(), Str("page"), source)).IsValid()) << "no page";
    const UID link = Made(Utils<IHyperlinkUtils>()->CreateHyperlinkCmd(UIDRef(DB(), source), first, Str("Hello")));
    ASSERT_TRUE(link.IsValid());
    EXPECT_FALSE(Made(Utils<IHyperlinkUtils>()->CreateHyperlinkCmd(UIDRef(DB(), source), anchor, Str("again"))).IsValid())
        << "a source starts one hyperlink";
    const UID bookmark = Made(Utils<IHyperlinkUtils>()->CreateBookmarkCmd(UIDRef(DB(), anchor), Str("here")));
    ASSERT_TRUE(bookmark.IsValid());
    ASSERT_EQ(Run(Utils<IHyperlinkUtils>()->SetHyperlinkDestinationCmd(UIDRef(DB(), link), anchor)), kSuccess);
    ASSERT_EQ(Insert(0, ">> "), kSuccess);

    const std::string dump = DocumentDumper::Dump(fDocument);
    // Text inserted at a source's start joins it, so that replacing a link's first
    // characters keeps them linked.
    const std::string expected = "hyperlink source uid " + std::to_string(source.Get()) + " \"Hello\" story uid " +
                                 std::to_string(story.GetUID().Get()) + " 0-8\n";
    EXPECT_NE(dump.find(expected), std::string::npos) << dump << "\nwanted " << expected;
    EXPECT_NE(dump.find("\"here\" anchor story uid " + std::to_string(story.GetUID().Get()) + " at 9\n"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("hyperlink uid " + std::to_string(link.Get()) + " \"Hello\" source uid " +
                        std::to_string(source.Get()) + " destination uid " + std::to_string(anchor.Get())),
              std::string::npos)
        << dump;

    ASSERT_EQ(Run(Utils<IHyperlinkUtils>()->DeleteCmd(UIDRef(DB(), anchor))), kSuccess);
    EXPECT_FALSE(DB()->IsValidUID(link)) << "the hyperlink to it went with it";
    EXPECT_FALSE(DB()->IsValidUID(bookmark));
    EXPECT_TRUE(DB()->IsValidUID(source));
    while (CmdUtils::GetUndoStepCount(DB()) > steps) ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

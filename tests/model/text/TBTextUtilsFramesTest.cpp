// Frames, overset, spreads and the text content of a story threaded through two frames on
// two spreads; the columns, layers and locks around a story, and what the view shows of it.

#include "ModelHostTest.h"

#include "TBID.h"
#include "TBTextUtils.h"

#include "base/RangeData.h"
#include "commands/CmdUtils.h"
#include "commands/ICommandSequence.h"
#include "layout/IDocument.h"
#include "layout/IDocumentLayer.h"
#include "layout/IFrameList.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/ITextFrameColumn.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionManager.h"
#include "selection/ISelectionUtils.h"
#include "session/IObserver.h"
#include "session/ISubject.h"
#include "session/SessionIDs.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/ILanguageList.h"
#include "text/IStoryLockData.h"
#include "text/ITextEditPrefs.h"
#include "text/ITextModel.h"
#include "text/TextIterator.h"

#include <memory>
#include <utility>

namespace {

// Each test builds its own document, then puts the `TBTextUtils` helpers to it and compares
// answers by `UIDRef`, text index or escaped text. `Build` fills the three members and has to run
// first, since `Frame` and `Content` read `fStory` without checking it. It asserts inside a
// helper, which ends only the helper, so callers wrap it in `ASSERT_NO_FATAL_FAILURE` to stop
// there as well. `fSpline` is the page item around the first text frame and is not the same object
// as `Frame(0)`.
class TBTextUtilsFramesTest : public ModelHostTest {
protected:
    TBTextUtilsFramesTest() : ModelHostTest("frames") {}

    // "abc" ends the first frame with a frame break, "def" the second; what follows is overset.
    void Build(const char16_t* text)
    {
        DocumentBuilder builder;
        builder.Pages(2)
            .TextFrame(0, PMRect(36, 36, 300, 300), WideString(std::u16string_view(text)))
            .ThreadedFrame(1, PMRect(36, 36, 300, 300));
        fDocument = builder.Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        fSpline = builder.GetFrame(0);
        fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
        ASSERT_TRUE(fStory);
    }

    // Turns a zero-based place in the story's frame list into a reference. The list gives a bare
    // UID, which identifies nothing without the document's database. The result is the text frame
    // itself; its parent in the hierarchy is the spline.
    UIDRef Frame(int32 index) const
    {
        InterfacePtr<IFrameList> frames(fStory->QueryFrameList());
        return UIDRef(fDocument.GetDataBase(), frames->GetNthFrameUID(index));
    }

    // Takes ownership of the string that `GetTextContent` returns and dereferences it at once, so
    // even an empty range has to yield a string. Control characters come out escaped, a frame
    // break as `<001D>`, while curly quotes stay as they are. `flag` is 1 to straighten quotes and
    // 0 to keep them.
    std::string Content(int32 start, int32 length, int16 flag) const
    {
        std::unique_ptr<WideString> text(TBTextUtils::GetTextContent(fStory, start, length, flag));
        return DocumentDumper::EscapeText(*text);
    }

    UIDRef fDocument;
    UIDRef fSpline;
    InterfacePtr<ITextModel> fStory;
};

}  // namespace

TEST_F(TBTextUtilsFramesTest, AStoryRunningPastItsLastFrameIsOversetAndKnowsItsFrames)
{
    // The indexes used below: a to c are 0 to 2, the first break is 3, d to f are 4 to 6, the
    // second break is 7, and g, h, i are 8 to 10. Everything from 8 on has no frame to show it.
    ASSERT_NO_FATAL_FAILURE(Build(u"abc\u001Ddef\u001Dghi"));
    EXPECT_EQ(TBTextUtils::GetFirstTextFrame(fStory), Frame(0));
    EXPECT_EQ(TBTextUtils::GetLastTextFrame(fStory), Frame(1));
    EXPECT_EQ(TBTextUtils::GetSplineItem(fStory), fSpline);
    // Asked of the story, the question is whether text runs past the last frame; asked of one
    // frame, it is whether text goes on after that frame. The first frame therefore answers true
    // whenever the thread continues.
    EXPECT_TRUE(TBTextUtils::IsTextFrameOverset(fStory));
    EXPECT_TRUE(TBTextUtils::IsTextFrameOverset(Frame(0))) << "the text goes on in the next frame";
    EXPECT_TRUE(TBTextUtils::IsTextFrameOverset(Frame(1)));
    EXPECT_EQ(TBTextUtils::GetTextLength(fStory), fStory->TotalLength());

    // `answer` is the return value and `spread` the text written to the out parameter. An overset
    // index gives -1 and "OM", so a caller can't take a filled string as a sign of success.
    struct Case {
        int32 index;
        int32 answer;
        const char* spread;
    };
    for (const Case& c : {Case{0, 1, "1"}, Case{5, 1, "2"}, Case{9, -1, "OM"}}) {
        // Declared inside the loop so that a string left by the previous case can't satisfy the
        // next one.
        PMString spread;
        EXPECT_EQ(TBTextUtils::GetSpreadString(fStory, c.index, spread), c.answer) << c.index;
        EXPECT_EQ(spread.GetUTF8String(), c.spread) << c.index;
    }
    PMString spread;
    EXPECT_EQ(TBTextUtils::GetSpreadString(fSpline, spread), 1);
    EXPECT_EQ(spread.GetUTF8String(), "1");

    // The range end is exclusive: 0 to 7 stops before the second break and is wholly shown, while
    // 5 to 9 takes in the overset g at 8. The empty range at 9 still counts as overset, because
    // its position is.
    EXPECT_FALSE(TBTextUtils::IsAnyPartOfRangeOverset(fStory, RangeData(0, 7)));
    EXPECT_TRUE(TBTextUtils::IsAnyPartOfRangeOverset(fStory, RangeData(5, 9)));
    EXPECT_TRUE(TBTextUtils::IsAnyPartOfRangeOverset(fStory, RangeData(9, 9)));
}

TEST_F(TBTextUtilsFramesTest, TheFrameOfAnIndexAndTheNextOfACharacterAreFound)
{
    ASSERT_NO_FATAL_FAILURE(Build(u"abc\u001Ddef\u001Dghi"));
    for (const auto& [index, frame] : {std::pair{1, 0}, std::pair{5, 1}}) {
        InterfacePtr<IMultiColumnTextFrame> shown(TBTextUtils::QueryTextFrameForTextIndex(fStory, index));
        ASSERT_TRUE(shown) << index;
        EXPECT_EQ(::GetUIDRef(shown), Frame(frame)) << index;
    }
    InterfacePtr<IMultiColumnTextFrame> overset(TBTextUtils::QueryTextFrameForTextIndex(fStory, 9));
    EXPECT_FALSE(overset) << "overset text is shown by no frame";

    TextIterator at(fStory, 0);
    const TextIterator end(fStory, 7);
    // `FindNext` moves the iterator it is given. It stops on the match, here e at 5, and the
    // second search carries on from there. When nothing is found before `end`, the iterator is
    // left on `end`, at 7, and not where the search began.
    EXPECT_TRUE(TBTextUtils::FindNext(at, end, 'e'));
    EXPECT_EQ(at.Position(), 5);
    EXPECT_FALSE(TBTextUtils::FindNext(at, end, 'g')) << "g lies past the end";
    EXPECT_EQ(at.Position(), 7);
}

TEST_F(TBTextUtilsFramesTest, AStoryEndingInItsLastFrameIsNotOverset)
{
    ASSERT_NO_FATAL_FAILURE(Build(u"abc\u001Ddef"));
    // With no second break, "def" is the end of the text and fits the second frame. The first
    // frame still answers true, since the text continues beyond it.
    EXPECT_FALSE(TBTextUtils::IsTextFrameOverset(fStory));
    EXPECT_FALSE(TBTextUtils::IsTextFrameOverset(Frame(1)));
    EXPECT_TRUE(TBTextUtils::IsTextFrameOverset(Frame(0)));
}

TEST_F(TBTextUtilsFramesTest, ContentStraightensQuotesOnlyWhenAskedAndWritesPageNumbers)
{
    ASSERT_NO_FATAL_FAILURE(Build(u"\u2018a\u2019 \u201Cb\u201D \u0018\u0018\u001D\u0018\u001D\u0018"));
    // Leaves out the story's closing return. The 14 characters that remain are the quoted letters
    // and spaces at 0 to 7, page number characters at 8, 9, 11 and 13, and frame breaks at 10 and
    // 12.
    const int32 length = fStory->GetPrimaryStoryThreadSpan() - 1;
    EXPECT_EQ(Content(0, length, 1), "'a' \"b\" 11<001D>2<001D><0018>") << "overset stays a page number character";
    // Nine characters reach just past the first page number character. It is written as 1 although
    // the flag is 0, so the flag governs the quotes alone.
    EXPECT_EQ(Content(0, 9, 0), "\u2018a\u2019 \u201Cb\u201D 1");
    EXPECT_EQ(Content(2, 0, 1), "");

    // Positions 8 and 9 both hold page number characters. An empty range answers false, not
    // vacuously true, and one ordinary character, the space at 7, is enough to make the answer
    // false.
    EXPECT_TRUE(TBTextUtils::RangeContainsOnlySpecialChars(fStory, 8, 2));
    EXPECT_FALSE(TBTextUtils::RangeContainsOnlySpecialChars(fStory, 8, 0));
    EXPECT_FALSE(TBTextUtils::RangeContainsOnlySpecialChars(fStory, 7, 2));
}

TEST_F(TBTextUtilsFramesTest, ContentStraightensTheQuotesOfTheApplicationsDefaultLanguage)
{
    ASSERT_NO_FATAL_FAILURE(Build(u"\u201Ea\u201C \u201Ab\u2018"));
    // The closing marks of this German text are also English opening quotes, so they are
    // straightened even under English, and only the low marks stay.
    EXPECT_EQ(Content(0, 7, 1), "\u201Ea\" \u201Ab'") << "English knows no low opening quotes";
    ASSERT_TRUE(LanguageUtils::SetDefaultLanguage(PMString("German")));
    EXPECT_EQ(Content(0, 7, 1), "\"a\" 'b'");
    // With the flag at 0 the language makes no difference. An unknown language name, tried next,
    // is refused with false.
    EXPECT_EQ(Content(0, 7, 0), "\u201Ea\u201C \u201Ab\u2018");
    EXPECT_FALSE(LanguageUtils::SetDefaultLanguage(PMString("Klingon")));
}

TEST_F(TBTextUtilsFramesTest, TheParcelOfAnIndexIsTheColumnShowingItAsTheTextNowStands)
{
    ASSERT_NO_FATAL_FAILURE(Build(u"abc\u001Ddef\u001Dghi"));
    // Climbs from the column to its multi-column frame and on to the spline above it, which can be
    // compared with `fSpline`. For an overset index there is no parcel, and the null is handed
    // down each step until the lambda answers `gNull`.
    const auto frameOf = [this](int32 index) {
        InterfacePtr<ITextFrameColumn> parcel(TBTextUtils::QueryParcelContaining(fStory, index));
        InterfacePtr<IMultiColumnTextFrame> columns(parcel ? parcel->QueryMultiColumnTextFrame() : nullptr);
        InterfacePtr<IHierarchy> frame(columns, IID_IHIERARCHY);
        InterfacePtr<IHierarchy> spline(frame ? frame->QueryParent() : nullptr);
        return spline ? ::GetUIDRef(spline) : UIDRef::gNull;
    };
    EXPECT_EQ(frameOf(1), fSpline);
    const UIDRef second = frameOf(5);
    EXPECT_NE(second, UIDRef::gNull);
    EXPECT_NE(second, fSpline);
    EXPECT_EQ(frameOf(9), UIDRef::gNull) << "overset";

    // The "h" that was overset is shown by the second frame once "abc" and its break go.
    ASSERT_TRUE(TBTextUtils::DeleteText(fStory, 0, 4));
    // The text is now "def", a break and "ghi", so index 5 is h and index 1 is e. Nothing here
    // asks for recomposition between the deletion and the query, so the query itself has to answer
    // for the new text.
    EXPECT_EQ(frameOf(5), second);
    EXPECT_EQ(frameOf(1), fSpline);
}

TEST_F(TBTextUtilsFramesTest, StoriesOfABoxLayersAndLocks)
{
    // Builds its own document because it needs two stories side by side; `fStory` and `fSpline`
    // stay unset, so `Frame` and `Content` can't be used here.
    DocumentBuilder builder;
    builder.TextFrame(0, PMRect(36, 36, 300, 100), "one").ThreadedFrame(0, PMRect(36, 200, 300, 300));
    builder.TextFrame(0, PMRect(36, 400, 300, 500), "two");
    fDocument = builder.Build();
    ASSERT_NE(fDocument, UIDRef::gNull);
    InterfacePtr<IHierarchy> frame(builder.GetFrame(0), IID_IHIERARCHY);
    InterfacePtr<IHierarchy> layer(frame->QueryParent());
    UIDList stories(fDocument.GetDataBase());
    ASSERT_TRUE(TBTextUtils::GetStoriesForBox(::GetUIDRef(layer), stories));
    EXPECT_EQ(stories.Length(), 2) << "two frames of one story and a frame of another";
    EXPECT_EQ(stories.Location(builder.GetStory(0).GetUID()), 0);

    // Starts without a database, unlike `stories`, so the walk has to supply one for `GetRef(0)`
    // to equal the builder's frame. The walk lists every frame, three in all, where the story list
    // names each story once.
    UIDList splines;
    TBTextUtils::WalkHierarchy(layer, IID_IGRAPHICFRAMEDATA, splines);
    EXPECT_EQ(splines.Length(), 3);
    EXPECT_EQ(splines.GetRef(0), builder.GetFrame(0));

    InterfacePtr<IDocumentLayer> documentLayer(TBTextUtils::QueryDocumentLayer(frame));
    ASSERT_TRUE(documentLayer);
    EXPECT_FALSE(TBTextUtils::IsOnLockedLayer(frame));
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    InterfacePtr<IStoryLockData> locks(story, IID_ISTORYLOCKDATA);
    ASSERT_TRUE(locks);
    EXPECT_FALSE(TBTextUtils::IsTextModelLocked(story));
    EXPECT_TRUE(TBTextUtils::ShouldUpdateTextModel(story));
    EXPECT_TRUE(TBTextUtils::UsingSmartQuotes(story));

    // The sequence joins the layer lock, the attribute lock and the quote preference into one undo
    // step, which is why the single `Undo` below brings back both the unlocked story and smart
    // quotes.
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    documentLayer->SetLocked(kTrue);
    locks->SetAttributeLock(kTrue);
    InterfacePtr<IDocument> document(fDocument, IID_IDOCUMENT);
    InterfacePtr<ITextEditPrefs>(document->GetDocWorkSpace(), IID_ITEXTEDITPREFS)->SetSmartQuotes(kFalse);
    CmdUtils::EndCommandSequence(sequence);
    EXPECT_TRUE(TBTextUtils::IsOnLockedLayer(frame));
    EXPECT_TRUE(TBTextUtils::IsTextModelLocked(story));
    EXPECT_FALSE(TBTextUtils::ShouldUpdateTextModel(story));
    EXPECT_FALSE(TBTextUtils::UsingSmartQuotes(story));

    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_FALSE(TBTextUtils::IsTextModelLocked(story)) << "the locks are undone with their step";
    EXPECT_TRUE(TBTextUtils::UsingSmartQuotes(story));
    sequence = CmdUtils::BeginCommandSequence();
    // Set alone after the undo, to show that an insert lock by itself makes the story count as
    // locked, just as the attribute lock did.
    locks->SetInsertLock(kTrue);
    CmdUtils::EndCommandSequence(sequence);
    EXPECT_TRUE(TBTextUtils::IsTextModelLocked(story));
}

namespace {

// Counts redraw messages. `CObserver` needs an owning object, so `Counter` stands in for one; its
// reference counting does nothing because the whole struct lives on the test's stack. `fBoss` must
// be declared before `fObserver`, which takes its address on construction.
struct MarkerDisplayObserver {
    struct Counter : IPMUnknown {
        IPMUnknown* QueryInterface(PMIID) const override { return nullptr; }
        void AddRef() const override {}
        void Release() const override {}
    } fBoss;
    struct Observer : CObserver {
        using CObserver::CObserver;
        void Update(MessageID message, ISubject*, PMIID protocol, void*) override
        {
            if (protocol == IID_IPAGEITEMCHANGE_PROTOCOL && message == kTBTagsViewingChangedMessage) ++fRedraws;
        }
        int fRedraws = 0;
    } fObserver{&fBoss};
};

}  // namespace

TEST_F(TBTextUtilsFramesTest, TheViewSelectsRedrawsAndTakesTheTextTool)
{
    ASSERT_NO_FATAL_FAILURE(Build(u"abc def"));
    // The arguments are a start and a length: 1 and 3 select the half-open range 1 to 4.
    EXPECT_TRUE(TBTextUtils::SelectText(fStory->GetUIDRef(), 1, 3));
    Utils<ISelectionUtils> selections;
    InterfacePtr<ISelectionManager> selection(selections->QueryActiveSelection());
    EXPECT_EQ(DescribeSelection(selection), "text story " + std::to_string(fStory->GetUIDRef().GetUID().Get()) + " [1, 4)");

    MarkerDisplayObserver display;
    InterfacePtr<ISubject> subject(fDocument, IID_ISUBJECT);
    ASSERT_TRUE(subject);
    subject->AttachObserver(&display.fObserver, IID_IPAGEITEMCHANGE_PROTOCOL);
    TBTextUtils::RedrawTextFrames();
    EXPECT_EQ(display.fObserver.fRedraws, 1) << "the front document's observers hear of it";
    // The observer is a local, so it must be detached before the test returns or the subject would
    // keep a dangling pointer. Only `EXPECT` checks stand between attaching and detaching, as a
    // failing `ASSERT` there would skip this line.
    subject->DetachObserver(&display.fObserver, IID_IPAGEITEMCHANGE_PROTOCOL);

    EXPECT_TRUE(TBTextUtils::SetTextToolMode());
    EXPECT_FALSE(TBTextUtils::CenterTextSelectionInView());
    const std::vector<std::string> view = selections->GetViewRecord();
    // The whole record is compared, so the centering call that answered false must not have left
    // an entry.
    EXPECT_EQ(view, (std::vector<std::string>{"text tool"}));
}

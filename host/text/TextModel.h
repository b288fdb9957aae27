#pragma once
// The story's text. Changed only by the text commands, which call the operations below
// inside their Do; each journals the text (as an edit: a story is large, its changes are
// small) and keeps the strands in step.

#include "ParagraphMarks.h"
#include "StoryThreads.h"
#include "TextBuffer.h"

#include "text/ITextModel.h"

#include "objectmodel/CPMUnknown.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class AttributeStrand;

class TextModel : public CPMUnknown<ITextModel> {
public:
    explicit TextModel(IPMUnknown* boss);

    int32 TotalLength() const override;
    int32 GetPrimaryStoryThreadSpan() const override;
    int32 GetStoryThreadSpan(int32 at, int32* threadStart) const override;
    IFrameList* QueryFrameList() const override;
    UIDRef GetUIDRef() const override;
    IPMUnknown* QueryStrand(ClassID strand, PMIID iid) const override;
    WideString GetText(int32 start, int32 length) const override;
    textchar GetChar(int32 at) const override;
    ErrorCode CopyRange(int32 start, int32 length, boost::shared_ptr<TextScrap>& scrap) const override;
    int32 GetOwnedThreadSpan(UID owner, int32 key, int32* threadStart) const override;
    UID GetThreadOwner(int32 at, int32* key, int32* threadStart) const override;
    bool16 AddOwnedThread(UID owner, int32 key) override;
    bool16 RemoveOwnedThread(UID owner, int32 key) override;
    bool16 RemoveOwnedThreads(UID owner, const K2Vector<int32>& keys) override;

    // For the text commands. Both refuse (false, nothing changed) a position outside
    // [0, TotalLength - 1] or a range reaching the terminator of its thread (the final
    // paragraph mark for the primary thread) or crossing into another thread.
    bool Insert(int32 at, const std::u16string& text);
    bool Delete(int32 at, int32 length);
    // Whether Delete(at, length) would be accepted (length 0 included).
    bool IsDeletableRange(int32 at, int32 length) const;
    // A new story: only the final paragraph mark, and its strands.
    void Initialize(UID charStrand, UID paraStrand = kInvalidUID);
    AttributeStrand* GetCharStrand() const;
    AttributeStrand* GetParaStrand() const;
    UID GetCharStrandUID() const { return fCharStrand; }
    UID GetParaStrandUID() const { return fParaStrand; }
    // The paragraph [start, end) that holds `at` (its end just past its mark), and every
    // paragraph's start.
    void GetParagraph(int32 at, int32* start, int32* end) const;
    std::vector<int32> GetParagraphStarts() const;
    // [start, start + length) widened to the paragraphs it touches (length 0: the
    // paragraph holding `start`); false outside the story.
    bool WidenToParagraphs(int32* start, int32* length) const;
    // Each paragraph touching [from, to) takes the paragraph overrides of its first
    // character again (after an edit, or after runs were set by hand).
    void AlignParagraphs(int32 from, int32 to);

    void ReadWrite(IPMStream* stream, ImplementationID impl);

private:
    using Thread = StoryThreads::Thread;
    class Edit;
    // An owned thread in the story: its start, its span and its index among the threads.
    struct ThreadPlace {
        int32 fAt = 0;
        int32 fSpan = 0;
        size_t fIndex = 0;
    };
    // The threads `places` (ascending) go with their text, in one pass; the strands are
    // left to the caller.
    void TakeOutThreads(const std::vector<ThreadPlace>& places);
    // Threads that went come back at their places (ascending) with their text.
    void PutBackThreads(const std::vector<ThreadPlace>& places, const std::vector<std::u16string>& texts,
                        const std::vector<Thread>& threads);
    // Every change is journaled as an edit: one left out could not be taken back.
    void PreDirty() const = delete;
    void PreDirty(std::unique_ptr<JournalEdit> edit) const { CPMUnknown::PreDirty(std::move(edit)); }
    // Index of the thread holding `at` with its start, or -1.
    int32 FindThread(int32 at, int32* threadStart) const;
    int32 FindOwnedThread(UID owner, int32 key, int32* threadStart) const;

    AttributeStrand* GetStrand(UID strand) const;
    // Keeps fMarks in step with the text's [at, at + removed) giving way to `inserted`.
    void MarksReplaced(int32 at, int32 removed, std::u16string_view inserted);
    void RebuildMarks();

    TextBuffer fText;
    // Where the paragraph marks stand, in ascending order: paragraph bounds are found by
    // binary search, so an edit in a long paragraph does not scan it.
    ParagraphMarks fMarks;
    UID fCharStrand;
    UID fParaStrand;
    StoryThreads fThreads;
};

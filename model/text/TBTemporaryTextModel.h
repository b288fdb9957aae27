#pragma once
// A scratch story that no frame shows, used as a clipboard that keeps formatting: copy a
// stretch of formatted text into it once, paste it into other stories as often as needed.
// Lives on the caller's stack; its destruction deletes the story through a command, so the
// deletion joins the caller's command sequence and undo step. Copy failures throw TBError.

#include "base/BaseTypes.h"
#include "base/UID.h"

class IDataBase;
class ITextModel;

class TBTemporaryTextModel {
public:
    explicit TBTemporaryTextModel(IDataBase* db);
    ~TBTemporaryTextModel();
    TBTemporaryTextModel(const TBTemporaryTextModel&) = delete;
    TBTemporaryTextModel& operator=(const TBTemporaryTextModel&) = delete;

    // The scratch story (one reference for the caller), or nil when it could not be made.
    // `length` receives its length without the final end-of-text character.
    ITextModel* QueryTextModelAndLength(int32* length) const;
    // Copies the source range with its formatting to the beginning of the scratch story;
    // what an earlier copy left stays behind it. The copied fields count as placed only
    // once CopyOut (or CopyText from the scratch) puts them in a document story.
    void CopyInto(ITextModel* source, int32 start, int32 length);
    // Copies the whole scratch story with its formatting into `destination` at `position`.
    void CopyOut(ITextModel* destination, int32 position);

    static void CopyText(ITextModel* source, int32 start, int32 length, ITextModel* destination, int32 position);

    UIDRef GetUIDRef() const { return fStory; }

private:
    UIDRef fStory;
};

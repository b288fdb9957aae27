// Story text changes: each is one undoable command of the story's own command factory.

#include "TBAbortableCmdSequenceContext.h"
#include "TBTextUtils.h"

#include "ITBTableAttributeUtils.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"

namespace {

ITextModelCmds* QueryCommands(ITextModel* story)
{
    return story ? static_cast<ITextModelCmds*>(story->QueryInterface(IID_ITEXTMODELCMDS)) : nullptr;
}

// A stale error left by someone else would make the host refuse the command; a failure of
// our own is set back so that the caller's sequence goes on and the caller reports it.
bool ProcessEditCommand(ICommand* command)
{
    if (!command) return false;
    if (ErrorUtils::PMGetGlobalErrorCode() != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    if (CmdUtils::ProcessCommand(command) == kSuccess) return true;
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return false;
}

}  // namespace

bool16 TBTextUtils::DeleteText(ITextModel* story, int32 start, int32 length)
{
    if (length < 1) return kTrue;
    InterfacePtr<ITextModelCmds> commands(QueryCommands(story));
    if (!commands) return kFalse;
    InterfacePtr<ICommand> command(commands->DeleteCmd(start, length));
    return ProcessEditCommand(command) ? kTrue : kFalse;
}

bool16 TBTextUtils::InsertText(ITextModel* story, const textchar* buffer, int32 count, int32 position)
{
    if (!buffer || count < 0) return kFalse;
    return InsertText(story, boost::shared_ptr<WideString>(new WideString(std::u16string_view(buffer, count))),
                      position);
}

bool16 TBTextUtils::InsertText(ITextModel* story, const PMString& text, int32 position)
{
    return InsertText(story, text.Units().data(), text.CharCount(), position);
}

bool16 TBTextUtils::InsertText(ITextModel* story, const boost::shared_ptr<WideString>& text, int32 position)
{
    InterfacePtr<ITextModelCmds> commands(QueryCommands(story));
    if (!commands || !text) return kFalse;
    InterfacePtr<ICommand> command(commands->InsertCmd(position, text));
    return ProcessEditCommand(command) ? kTrue : kFalse;
}

bool16 TBTextUtils::ReplaceText(ITextModel* story, const textchar* buffer, int32 count, int32 start, int32 length)
{
    if (!story || !buffer || count < 0) return kFalse;
    if (start + length == story->TotalLength()) --length;
    return ReplaceText(story, boost::shared_ptr<WideString>(new WideString(std::u16string_view(buffer, count))),
                       start, length);
}

bool16 TBTextUtils::ReplaceText(ITextModel* story, const boost::shared_ptr<WideString>& text, int32 start,
                                int32 length)
{
    InterfacePtr<ITextModelCmds> commands(QueryCommands(story));
    if (!commands || !text) return kFalse;
    InterfacePtr<ICommand> command(commands->ReplaceCmd(start, length, text));
    return ProcessEditCommand(command) ? kTrue : kFalse;
}

bool16 TBTextUtils::BetterReplaceText(ITextModel* story, const boost::shared_ptr<WideString>& text, int32& start,
                                      int32& length)
{
    if (!story || !text) return kFalse;
    K2Vector<RangeData> pieces;
    if (Utils<ITBTableAttributeUtils> tableAttributes; tableAttributes)
        tableAttributes->GetTextRanges2(story, RangeData(start, start + length), pieces);
    else
        pieces.push_back(RangeData(start, start + length));
    // An empty range holds no piece: the text goes in at its start.
    if (pieces.empty()) pieces.push_back(RangeData(start, start));

    // The pieces after the first change move, so the walk goes from the last piece down; an
    // abortable sequence puts back what was done when a later piece fails, or on a throw.
    TBAbortableCmdSequenceContext sequence(1);
    const RangeData last = pieces.back();
    bool ok = ReplaceText(story, text, last.Start(), last.Length());
    int32 newStart = last.Start();
    for (auto it = pieces.rbegin() + 1; ok && it != pieces.rend(); ++it) {
        if (it->IsEmpty()) continue;
        ok = DeleteText(story, it->Start(), it->Length());
        newStart -= it->Length();
    }
    if (!ok) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return kFalse;
    }
    sequence.SetState(0);
    start = newStart;
    length = text->Length();
    return kTrue;
}

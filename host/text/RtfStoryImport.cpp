/*
 * Makes a new story from RTF bytes by reading them to plain text and inserting it with a command.
 * The text is read before the story is created, so unreadable input leaves no story behind.
 */
#include "text/RtfReader.h"

#include "text/ITextModelCmds.h"
#include "text/StoryUtils.h"

#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"

#include <boost/make_shared.hpp>

namespace {

// A null command counts as a failure, like one that does not succeed.
bool ProcessImportCommand(ICommand* command)
{
    InterfacePtr<ICommand> held(command);
    return held && CmdUtils::ProcessCommand(held) == kSuccess;
}

}  // namespace

namespace RtfReader {

UIDRef ImportStory(IDataBase* db, const std::vector<uint8>& bytes)
{
    std::u16string text;
    if (!db || !ReadText(bytes, &text, nullptr)) return UIDRef::gNull;
    // The story's own final mark ends the last paragraph.
    if (!text.empty() && text.back() == u'\r') text.pop_back();
    const UIDRef story = StoryUtils::CreateStory(db);
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    if (!commands) return UIDRef::gNull;
    // Empty text needs no insertion: the new story is returned as it was created.
    if (!text.empty() && !ProcessImportCommand(commands->InsertCmd(0, boost::make_shared<WideString>(std::u16string_view(text)))))
        return UIDRef::gNull;
    return story;
}

}  // namespace RtfReader

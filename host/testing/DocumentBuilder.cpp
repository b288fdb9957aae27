/*
 * Builds a test document from a recorded list of steps. The chained calls store settings and steps
 * without touching a document; Build makes the document and runs the steps in the order they were
 * added. That order matters, since a threaded frame or an attribute run applies to the story made
 * last before it. The frames and stories made are kept in two lists, which GetFrame and GetStory
 * read after Build.
 */
#include "testing/DocumentBuilder.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "text/AttributeBossList.h"
#include "text/ITextModelCmds.h"
#include "text/StoryUtils.h"
#include "text/TextIDs.h"

#include <boost/make_shared.hpp>

namespace {

// The n-th page of the document, counting across spreads.
UIDRef NthPage(IDataBase* db, int32 n)
{
    InterfacePtr<ISpreadList> spreads(db, db->GetRootUID(), IID_ISPREADLIST);
    for (int32 i = 0; spreads && i < spreads->GetSpreadCount(); ++i) {
        InterfacePtr<ISpread> spread(db, spreads->GetNthSpreadUID(i), IID_ISPREAD);
        if (!spread) continue;
        // On each pass n is relative to the current spread. With spreads of 1, 2 and 2 pages, page
        // 3 becomes 2, then 0, and is the first page of the third spread.
        if (n < spread->GetNumPages()) return UIDRef(db, spread->GetNthPageUID(n));
        n -= spread->GetNumPages();
    }
    return UIDRef::gNull;
}

ErrorCode Process(ICommand* command)
{
    // Takes over the caller's reference, so the command is released on success and failure alike.
    // A null command counts as a failure.
    InterfacePtr<ICommand> held(command);
    return held ? CmdUtils::ProcessCommand(held) : kFailure;
}

}  // namespace

DocumentBuilder::DocumentBuilder() = default;

DocumentBuilder& DocumentBuilder::Pages(int32 count, int32 perSpread)
{
    fSettings.fPageCount = count;
    fSettings.fPagesPerSpread = perSpread;
    return *this;
}

DocumentBuilder& DocumentBuilder::Name(const PMString& name)
{
    fSettings.fName = name;
    return *this;
}

DocumentBuilder& DocumentBuilder::Settings(const NewDocumentSettings& settings)
{
    // Replaces the settings as a whole, including what Pages and Name set earlier; call those
    // after this one.
    fSettings = settings;
    return *this;
}

DocumentBuilder& DocumentBuilder::TextFrame(int32 page, const PMRect& bounds, const WideString& text)
{
    Step step(Step::kTextFrame);
    step.fPage = page;
    step.fBounds = bounds;
    step.fText = text;
    fSteps.push_back(std::move(step));
    return *this;
}

DocumentBuilder& DocumentBuilder::TextFrame(int32 page, const PMRect& bounds, const char* utf8)
{
    return TextFrame(page, bounds, WideString(utf8));
}

DocumentBuilder& DocumentBuilder::ThreadedFrame(int32 page, const PMRect& bounds)
{
    Step step(Step::kThreadedFrame);
    step.fPage = page;
    step.fBounds = bounds;
    fSteps.push_back(std::move(step));
    return *this;
}

DocumentBuilder& DocumentBuilder::Run(int32 start, int32 length,
                                      std::initializer_list<InterfacePtr<IPMUnknown>> attributes)
{
    Step step(Step::kRun);
    step.fStart = start;
    step.fLength = length;
    // The attributes are gathered into one list, so a run is applied with a single command.
    for (const InterfacePtr<IPMUnknown>& attribute : attributes) step.fAttributes.ApplyAttribute(attribute);
    fSteps.push_back(std::move(step));
    return *this;
}

UIDRef DocumentBuilder::Build()
{
    // The steps stay, but the results of an earlier Build go, so indexes refer to the latest
    // document.
    fFrames.clear();
    fStories.clear();
    UIDRef document;
    if (DocumentManager::Get().NewDocument(fSettings, &document) != kSuccess) return UIDRef::gNull;
    IDataBase* db = document.GetDataBase();
    // One step for the whole build: each object's pre-image is then journaled once, not once
    // per run, which keeps building a long story with many runs linear.
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    bool built = true;
    for (const Step& step : fSteps) {
        // Later steps may depend on this one's frame or story, so the first failure ends the run.
        if (!(built = RunStep(step, db))) break;
    }
    // Comes before the test of built, so the sequence is ended after a failed step too.
    if (sequence) CmdUtils::EndCommandSequence(sequence);
    if (!built) return UIDRef::gNull;
    // The finished document starts with no history, so a test finds its own commands and not those
    // of the build.
    CmdUtils::DiscardHistory(db);
    return document;
}

bool DocumentBuilder::RunStep(const Step& step, IDataBase* db)
{
    if (step.fKind == Step::kRun) {
        // A run applies to the newest story; with none made yet there are no commands and the step
        // fails.
        InterfacePtr<ITextModelCmds> commands(fStories.empty() ? UIDRef::gNull : fStories.back(), IID_ITEXTMODELCMDS);
        if (!commands) return false;
        auto list = boost::make_shared<AttributeBossList>(step.fAttributes);
        return Process(commands->ApplyCmd(step.fStart, step.fLength, list, kCharAttrStrandBoss)) == kSuccess;
    }

    const UIDRef page = NthPage(db, step.fPage);
    // A threaded frame continues the newest story, while a text frame gets a new one below.
    // Without an earlier story the null reference makes the step fail.
    UIDRef story = step.fKind == Step::kThreadedFrame && !fStories.empty() ? fStories.back() : UIDRef::gNull;
    if (step.fKind == Step::kTextFrame) story = StoryUtils::CreateStory(db);
    if (!page.GetDataBase() || !story.GetDataBase()) return false;
    const UIDRef frame = StoryUtils::CreateTextFrame(page, step.fBounds, story.GetUID());
    if (!frame.GetDataBase()) return false;
    fFrames.push_back(frame);
    // A threaded frame adds a frame but no story, so the two lists can drift apart: after text,
    // threaded and text frames, the last frame has index 2 and its story index 1.
    if (step.fKind == Step::kThreadedFrame) return true;

    fStories.push_back(story);
    if (step.fText.empty()) return true;
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    if (!commands) return false;
    // The story is new, so the text goes in at position 0.
    return Process(commands->InsertCmd(0, boost::make_shared<WideString>(step.fText))) == kSuccess;
}

UIDRef DocumentBuilder::GetFrame(int32 index) const
{
    // An index outside the list gives a null reference, which is also what every index gives
    // before Build.
    return index >= 0 && index < static_cast<int32>(fFrames.size()) ? fFrames[index] : UIDRef::gNull;
}

UIDRef DocumentBuilder::GetStory(int32 index) const
{
    return index >= 0 && index < static_cast<int32>(fStories.size()) ? fStories[index] : UIDRef::gNull;
}

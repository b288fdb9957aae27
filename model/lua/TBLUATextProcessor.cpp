#include "TBLUATextProcessor.h"

#include "TBLUACommandProcessor.h"

#include "ITBPreferenceManager.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "TBError.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"

#include <boost/make_shared.hpp>

#include <string>

namespace {

PMString LuaTextMarker(const char* key, const char* fallback)
{
    InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
    PMString value;
    if (store && store->GetKeyValue(PMString(key), value, PMString("Tabrova")) && !value.IsEmpty()) return value;
    return PMString(fallback, PMString::kDontTranslateDuringCall);
}

}  // namespace

TBLUATextProcessor::TBLUATextProcessor(ITBProductGroupWrapper* wrapper, ITextModel* model, int32 start, int32 length,
                                       int32 flags)
    : fWrapper(wrapper), fModel(model), fStart(start), fLength(length), fFlags(flags)
{
    if (fWrapper) fWrapper->AddRef();
    if (fModel) fModel->AddRef();
}

TBLUATextProcessor::~TBLUATextProcessor()
{
    if (fWrapper) fWrapper->Release();
    if (fModel) fModel->Release();
}

int32 TBLUATextProcessor::ProcessText(int32& delta, PMString& error)
{
    delta = 0;
    fProcessed = 0;
    if (!fModel || fLength <= 0) return 0;
    // One block failing takes the ones before it back too: the range is run whole or not at all.
    IAbortableCmdSeq* sequence = CmdUtils::BeginAbortableCmdSeq();
    const int32 result = RunBlocks(delta, error);
    if (result != 0) {
        CmdUtils::AbortCommandSequence(sequence);
        delta = 0;
    } else {
        CmdUtils::EndCommandSequence(sequence);
    }
    return result;
}

int32 TBLUATextProcessor::RunBlocks(int32& delta, PMString& error)
{
    const std::u16string startMarker = LuaTextMarker("StartMarker", "[[").Units();
    const std::u16string endMarker = LuaTextMarker("EndMarker", "]]").Units();
    InterfacePtr<ITextModelCmds> commands(fModel, IID_ITEXTMODELCMDS);
    if (!commands) return 0;
    ITBProductGroupWrapper* record = fWrapper ? fWrapper->GetFirstRecordWrapper() : nullptr;
    std::u16string text = fModel->GetText(fStart, fLength).Units();
    size_t from = 0;
    for (;;) {
        const size_t open = text.find(startMarker, from);
        if (open == std::u16string::npos) return 0;
        const size_t close = text.find(endMarker, open + startMarker.size());
        if (close == std::u16string::npos) return 0;
        fProcessed = 1;
        const PMString code(
            std::u16string_view(text).substr(open + startMarker.size(), close - open - startMarker.size()));
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        processor.SetLibraryProfile(TBLUACommandProcessor::kTextContentLibraries);
        processor.SetConfined(kTrue);
        processor.SetTextProcessor(this);
        if (fWrapper) processor.SetProject(fWrapper->GetRootProject());
        if (record) processor.SetRecord(record->GetRecordForFieldByIndex(0));
        K2Vector<TBLUACommandProcessor::Variable> variables;
        PMString output;
        if (!processor.RunCommand(code, variables, &output)) {
            error = output;
            return 1;
        }
        const size_t blockLength = close + endMarker.size() - open;
        InterfacePtr<ICommand> replace(commands->ReplaceCmd(fStart + static_cast<int32>(open),
                                                            static_cast<int32>(blockLength),
                                                            boost::make_shared<WideString>(WideString(output))));
        if (!replace || CmdUtils::ProcessCommand(replace) != kSuccess) {
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            error = PMString("The Lua result could not be put into the text", PMString::kDontTranslateDuringCall);
            return 1;
        }
        const std::u16string& result = output.Units();
        text.replace(open, blockLength, result);
        delta += static_cast<int32>(result.size()) - static_cast<int32>(blockLength);
        // What the code returned is text, not code: the search goes on after it.
        from = open + result.size();
    }
}

int32 TBLUATextProcessor::ProcessLUA(const PMString& script, PMString& error,
                                     K2Vector<TBLUACommandProcessor::Variable>& variables)
{
    TBLUACommandProcessor lua(TBLUACommandProcessor::kAllCommands);
    lua.SetTextProcessor(this);
    PMString result;
    if (!lua.RunCommand(script, variables, &result)) {
        error = result;
        throw TBError(1, result);
    }
    return 0;
}

namespace {

[[noreturn]] void NotAvailableYet(const char* operation)
{
    PMString text;
    text.SetUTF8String(std::string("TBLUATextProcessor::") + operation + " is not available yet");
    text.SetTranslatable(kFalse);
    throw TBError(1, text, kTrue);
}

}  // namespace

int32 TBLUATextProcessor::InsertTable(ITBHTMLTable*)
{
    NotAvailableYet("InsertTable");
}

int32 TBLUATextProcessor::InsertContentCopy(ITextModel*, int32, int32)
{
    NotAvailableYet("InsertContentCopy");
}

void TBLUATextProcessor::SetCurrentWrapper(ITBProductGroupWrapper*)
{
    NotAvailableYet("SetCurrentWrapper");
}

void TBLUATextProcessor::SetCellIdentifier(const PMString&)
{
    NotAvailableYet("SetCellIdentifier");
}

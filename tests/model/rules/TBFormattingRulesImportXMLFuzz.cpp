// Any bytes as a formatting rules document, given to the import-XML command as a file or as
// text, either import or are refused without crashing or running away. A refused import
// changes nothing of the document's rules and rule sets; an import that went through is one
// step, and undoing it gives back exactly what the document held. One host and one document
// of two rules and a rule set run for the whole session; the scripted user agrees to every
// question, so that imports that replace sets go through.

#include "FuzzHost.h"

#include "ITBClassFactory.h"
#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLParser.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"

#include "base/IDFile.h"
#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/IFileData.h"
#include "objectmodel/IWideStringData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "user/HeadlessUser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::filesystem::path gFile;
UIDRef gDocument;

// The document's rules and sets as the rules document the import reads: the whole state
// an import may change.
std::string Written()
{
    InterfacePtr<ITBXMLParser> parser(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
    InterfacePtr<ITBFormattingRulesMgr> rules(gDocument, IID_ITBFORMATTINGRULESMGR);
    InterfacePtr<ITBFormattingRuleSetMgr> sets(gDocument, IID_ITBFORMATTINGRULESETMGR);
    if (!parser || !rules || !sets) std::abort();
    {
        TBRefCountedPtr<ITBXMLClassMapper> mapper(
            Utils<ITBClassFactory>()->NewXMLClassMapper(parser.get(), PMString("FormattingRules"),
                                                        ITBXMLClassMapper::eWrite),
            kTrue);
        if (sets->P_ReadWriteXML(mapper.get()) != kSuccess || rules->ReadWriteXML(mapper.get()) != kSuccess)
            __builtin_trap();
    }
    PMString text;
    if (!parser->WriteToPMString(text)) __builtin_trap();
    return text.GetUTF8String();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    gFile = StartFuzzHost("ruleimport") / "rules.xml";
    gDocument = DocumentBuilder().Pages(1).Build();
    InterfacePtr<ITBFormattingRulesMgr> rules(gDocument, IID_ITBFORMATTINGRULESMGR);
    InterfacePtr<ITBFormattingRuleSetMgr> sets(gDocument, IID_ITBFORMATTINGRULESETMGR);
    if (!rules || !sets || !rules->EmbedInDocument()) std::abort();
    K2Vector<WideString> members;
    for (const char* name : {"A", "B"}) {
        if (rules->P_ProcessNewRuleCmd(WideString(name), nullptr) != kSuccess) std::abort();
        members.push_back(WideString(name));
    }
    if (sets->P_UpdateRuleSet(-1, WideString("Old"), members) != kSuccess) std::abort();
    // Every input's step is undone: only the inputs' own steps are in the history.
    CmdUtils::DiscardHistory(gDocument.GetDataBase());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const std::string before = Written();
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBFormattingRulesImportXMLCmdBoss, UIDList(gDocument)));
    if (!command) std::abort();
    // The first byte picks the form: odd, a file of the bytes; even, the bytes as UTF-8 text.
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) {
        {
            std::ofstream out(gFile, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        InterfacePtr<IFileData>(command, IID_IFILEDATA)->Set(IDFile(gFile));
    } else {
        InterfacePtr<IWideStringData>(command, IID_IWIDESTRINGDATA)
            ->Set(WideString(PMString(bytes, PMString::kDontTranslateDuringCall)));
    }
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    HeadlessUser::Get().ClearRecord();
    const std::string after = Written();
    if (result != kSuccess) {
        if (after != before) __builtin_trap();
        return 0;
    }
    IDataBase* db = gDocument.GetDataBase();
    if (CmdUtils::GetUndoStepCount(db) > 1) __builtin_trap();
    if (CmdUtils::CanUndo(db) && (CmdUtils::Undo(db) != kSuccess || Written() != before)) __builtin_trap();
    if (CmdUtils::CanUndo(db) || Written() != before) __builtin_trap();
    return 0;
}

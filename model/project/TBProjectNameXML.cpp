// The project's own XML element (its name), read back from a file without loading the
// project, the test for an element of a parsed document, and applying a named view preset
// to a view as one host command.

#include "TBProject.h"

#include "ITBClassFactory.h"
#include "ITBCommands.h"
#include "ITBFieldDefinitionList.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLParser.h"
#include "TBError.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"
#include "TBUntranslatable.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

void TBProject::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    PMString name = fName;
    mapper->ReadWriteAttribute(mapper->Normalize("_Name"), name, kTrue, kFalse);
    // Straight into the member: reading a name is no change of the stored project.
    fName = name;
}

ErrorCode TBProject::LoadProjectNameFromXML(const IDFile& file, PMString& errorText)
{
    try {
        // Never decrypted: a file naming its data source is written in the clear.
        InterfacePtr<ITBXMLParser> parser(_QueryParsedXMLFile(file, kFalse, nullptr));
        const PMString path = Untranslatable(FileUtils::SysFileToPMString(file).GetUTF8String().c_str());
        _ReadInterfaceFromXML<ITBProject>(parser, this, "datasource", path);
        return kSuccess;
    } catch (const TBError& failure) {
        errorText = failure.GetErrorText();
        return failure.GetErrorCode();
    }
}

bool16 TBProject::CanReadTopLevelNode(ITBXMLParser* parser, const PMString& nodeName)
{
    Utils<ITBClassFactory> factory;
    if (!parser || !factory) return kFalse;
    try {
        TBRefCountedPtr<ITBXMLClassMapper> mapper(
            factory->NewXMLClassMapper(parser, nodeName, ITBXMLClassMapper::eRead), kTrue);
        return mapper ? kTrue : kFalse;
    } catch (...) {
        return kFalse;
    }
}

void TBProject::_ReadFieldDefinitions(ITBXMLParser* parser, const PMString& fileName)
{
    InterfacePtr<ITBFieldDefinitionList> definitions(this, IID_ITBFIELDDEFINITIONLIST);
    if (!definitions) throw TBError(__FILE__, __LINE__);
    _ReadInterfaceFromXML<ITBFieldDefinitionList>(parser, this, "fielddefinitions", fileName);
}

ErrorCode TBProject::ProcessLoadConfigurationCommand(const UIDRef& viewRef, const PMString& configurationName,
                                                     PMString& errorText)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBDSVLoadConfigurationCmdBoss, UIDList(viewRef)));
    InterfacePtr<IStringData> name(command, IID_ISTRINGDATA);
    Utils<ITBCommands> commands;
    if (!command || !name || !commands) return kFailure;
    name->Set(configurationName);
    return commands->ProcessCommand(command.get(), kTrue, &errorText);
}

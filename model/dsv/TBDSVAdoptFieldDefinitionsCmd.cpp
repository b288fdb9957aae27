#include "TBDSVAdoptFieldDefinitionsCmd.h"

#include "ITBDSVUtils.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "TBDSVCommandUtils.h"
#include "TBID.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBDSVAdoptFieldDefinitionsCmd, kTBDSVAdoptFieldDefinitionsCmdImpl)

TBDSVAdoptFieldDefinitionsCmd::TBDSVAdoptFieldDefinitionsCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

void TBDSVAdoptFieldDefinitionsCmd::Do()
{
    InterfacePtr<ITBDSVUtils> utils(TBDSVCommandUtils::QueryViewPart<ITBDSVUtils>(this));
    InterfacePtr<ITBProject> project(utils ? utils->QueryProject() : nullptr);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (!definitions) {
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
        return;
    }
    utils->AdoptFieldDefinitions(definitions.get());
    utils->StartupPanel(kTrue, kTrue, kTrue);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

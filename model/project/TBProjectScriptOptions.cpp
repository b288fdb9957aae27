// The options the project's Lua scripts keep in "Options.xml" of its "Data" folder, read for
// callers outside Lua; and the path of an older generation's "Info.pif".

#include "TBProject.h"

#include "ITBLUAScriptOptions.h"
#include "ITBProjectManager.h"
#include "TBError.h"
#include "TBUntranslatable.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

bool16 TBProject::LUAGetOption(PMString& name, PMString& value)
{
    const PMString folder = GetDataFolderLocation();
    if (folder.IsEmpty()) {
        value.clear();
        return kFalse;
    }
    InterfacePtr<ITBLUAScriptOptions> options(this, IID_ITBLUASCRIPTOPTIONS);
    if (!options) throw TBError(__FILE__, __LINE__);
    options->Init(Untranslatable(folder), kTrue);
    if (fNeedToRefreshOptions) {
        options->SetReloadCache();
        fNeedToRefreshOptions = kFalse;
    }
    return options->GetOption(name, value);
}

TBLUADataOptions* TBProject::GetLUADataOptions()
{
    InterfacePtr<ITBLUAScriptOptions> options(this, IID_ITBLUASCRIPTOPTIONS);
    return options ? options->GetDataOptions() : nullptr;
}

PMString TBProject::GetPIFPath() const
{
    const IDFile file = GetPIFFile();
    return file.IsEmpty() ? PMString() : Untranslatable(FileUtils::SysFileToPMString(file));
}

/*
 * Passes the request on to TBLUAScriptFile and registers the class with the host.
 */
#include "TBLUAScriptLoader.h"

#include "TBLUAScriptFile.h"

#include "objectmodel/InterfaceFactory.h"

int16 TBLUAScriptLoader::LoadLuaFile(const IDFile& script, PMString& text) const
{
    return TBLUAScriptFile::Load(script, text);
}

REGISTER_IMPLEMENTATION(TBLUAScriptLoader, kTBLUAScriptLoaderImpl)

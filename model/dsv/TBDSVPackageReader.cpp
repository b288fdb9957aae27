/*
 * Forwards the request to TBDSVBlackBox and returns its error code unchanged, keeping no state.
 */
#include "TBDSVPackageReader.h"

#include "TBDSVBlackBox.h"

#include "objectmodel/InterfaceFactory.h"

ErrorCode TBDSVPackageReader::GetDataSourceName(const UIDRef& item, WideString& name) const
{
    return TBDSVBlackBox::GetDataSourceName(item, name);
}

REGISTER_IMPLEMENTATION(TBDSVPackageReader, kTBDSVPackageReaderImpl)

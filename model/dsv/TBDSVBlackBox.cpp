#include "TBDSVBlackBox.h"

#include "base/MemoryStream.h"
#include "base/PMString.h"
#include "base/StreamUtil.h"
#include "layout/IBlackBoxCommands.h"
#include "layout/IBlackBoxData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <vector>

ErrorCode TBDSVBlackBox::GetDataSourceName(const UIDRef& item, WideString& name)
{
    InterfacePtr<IBlackBoxData> data(item, IID_IBLACKBOXDATA);
    if (!data) return kFailure;
    const int32 length = data->GetDataLength(kPackageKey);
    if (length <= 0) {
        name = WideString();
        return kNoPackage;
    }
    Utils<IBlackBoxCommands> commands;
    if (!commands) return kFailure;
    std::vector<uint8> bytes(static_cast<size_t>(length));
    if (commands->ReadData(item, kPackageKey, bytes.data(), length) != length) return kFailure;

    InterfacePtr<MemoryStream> stream(StreamUtil::CreatePointerStreamRead(bytes.data(), bytes.size()));
    if (!stream) return kFailure;
    // The name's stored length, read ahead: a package cut short inside the name must fail,
    // not answer the part of the name that is there.
    int32 declared = 0;
    stream->XferInt32(declared);
    stream->Seek(0, IPMStream::kSeekFromStart);
    PMString text;
    text.ReadWrite(stream.get());
    if (stream->GetStreamState() == IPMStream::kStreamStateFailure || text.CharCount() != declared) return kFailure;
    const WideString read(text);
    name = read;
    return kSuccess;
}

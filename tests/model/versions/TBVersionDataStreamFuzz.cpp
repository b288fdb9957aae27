// Any bytes as a document's stored version data either read or are refused as the database
// refuses an object it cannot read (an exception, which leaves the stored object as it was),
// never a crash or a runaway allocation. What reads, in any of the stored forms, is written
// in the current form; those bytes read into a fresh object and written again must come out
// the same, so that a document opened and saved keeps its versions set-up. One host runs for
// the whole session; each input reads into objects of its own.

#include "FuzzHost.h"

#include "ITBVersionData.h"
#include "TBID.h"
#include "TBVersionData.h"

#include "base/IPMStream.h"
#include "base/MemoryStream.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "user/HeadlessUser.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<uint8>;

// The version data a modify command carries: the same implementation as a document's, of
// no document.
InterfacePtr<ITBVersionData> NewData()
{
    return InterfacePtr<ITBVersionData>(
        static_cast<ITBVersionData*>(::CreateObject(kTBModifyVersionDataCmdBoss, IID_ITBVERSIONDATA)));
}

// False when the bytes were refused.
bool ReadAndWrite(const Bytes& bytes, Bytes& written)
{
    InterfacePtr<ITBVersionData> data = NewData();
    auto* versions = dynamic_cast<TBVersionData*>(data.get());
    if (!versions) __builtin_trap();
    MemoryStream in(bytes);
    try {
        versions->ReadWrite(&in, kTBVersionDataImpl);
    } catch (...) {
        return false;
    }
    if (in.GetStreamState() != IPMStream::kStreamStateGood) return false;
    MemoryStream out;
    versions->ReadWrite(&out, kTBVersionDataImpl);
    written = out.GetBytes();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzHost("versiondata");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Bytes first;
    if (!ReadAndWrite(Bytes(data, data + size), first)) return 0;
    Bytes second;
    if (!ReadAndWrite(first, second) || second != first) __builtin_trap();
    HeadlessUser::Get().ClearRecord();
    return 0;
}

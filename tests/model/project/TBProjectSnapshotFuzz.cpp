// Any bytes as a project's snapshot file (the first byte gives the number of fields the
// project's definitions have) either read or end in an error, never a crash or a runaway
// allocation. A refused file leaves the project's records and counters as they were. What
// reads is written again; those bytes must read back and write out unchanged, so that a
// snapshot read and saved keeps what it held. One host and one project run for the whole
// session.

#include "FuzzHost.h"

#include "ITBRecordList.h"
#include "TBError.h"
#include "TBTestProjects.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBRefCountedPtr.h"

#include "base/MemoryStream.h"
#include "base/PMString.h"
#include "objectmodel/InterfacePtr.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using Bytes = std::vector<uint8>;

constexpr uint32 kRevision = 7;

TBProject* gProject = nullptr;

ITBRecordList* Records()
{
    static InterfacePtr<ITBRecordList> records(gProject, IID_ITBRECORDLIST);
    return records.get();
}

// Reads `bytes` into the project; false when the reader refused them.
bool Read(const Bytes& bytes, int32 fieldCount)
{
    MemoryStream stream(bytes);
    gProject->FreeTabularLocalUpdate();
    int32 version = 0;
    try {
        gProject->_ReadSnapshot_Internal(&stream, fieldCount, PMString("Snapshot.dat"), version);
    } catch (const TBError&) {
        return false;
    }
    return true;
}

Bytes Write()
{
    MemoryStream out;
    if (gProject->_WriteSnapshot_Internal(&out) != 1) __builtin_trap();
    return out.GetBytes();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzHost("snapshot");
    const UIDRef project = OpenTestProject(PMString("Fuzz"));
    static InterfacePtr<ITBProject> held(project, IID_ITBPROJECT);
    gProject = dynamic_cast<TBProject*>(held.get());
    if (!gProject) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const int32 fieldCount = data[0] % 16;
    // A record the file must not take away when it is refused.
    ITBRecordList* records = Records();
    records->EmptyList();
    TBRefCountedPtr<ITBRecord> kept(new TBRecord, kTrue);
    records->Append(kept.get());
    gProject->SetRevisionNumber(kRevision);

    if (!Read(Bytes(data + 1, data + size), fieldCount)) {
        if (records->Length() != 1 || records->GetAt(0) != kept.get()) __builtin_trap();
        if (gProject->GetRevisionNumber() != kRevision) __builtin_trap();
        return 0;
    }
    const Bytes first = Write();
    if (!Read(first, fieldCount)) __builtin_trap();  // what was written cannot be read back
    if (Write() != first) __builtin_trap();
    return 0;
}

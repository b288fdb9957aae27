// Any bytes as a data source's formatted-content cache (SnapshotFormatting.dat, read at each
// reopen) are taken whole or leave the records as they were, never a crash or a runaway
// allocation; what was taken writes a cache that is taken again. The records are the cells of
// one store, as a reopen reads them from the snapshot. One host and one project run for the
// whole session.

#include "FormattingCacheFixture.h"
#include "FuzzHost.h"
#include "TBError.h"
#include "TBTestProjects.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<uint8>;

TBProject* gProject = nullptr;

bool Read(const Bytes& bytes)
{
    MemoryStream stream(bytes);
    try {
        return gProject->_ReadFormattedContent_Stream(gProject, &stream) == kTrue;
    } catch (const TBError&) {
        return false;
    }
}

Bytes Write()
{
    MemoryStream out;
    gProject->_WriteFormattedContent_ToStream(&out, nullptr);
    return out.GetBytes();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzHost("formatting-cache");
    static InterfacePtr<ITBProject> held(OpenTestProject(PMString("Fuzz")), IID_ITBPROJECT);
    gProject = dynamic_cast<TBProject*>(held.get());
    if (!gProject) std::abort();
    FillFormattingCacheProject(gProject, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Bytes before = Write();
    if (!Read(Bytes(data, data + size))) {
        if (Write() != before) __builtin_trap();  // a refused cache changed the records
        return 0;
    }
    if (!Read(Write())) __builtin_trap();  // what was written cannot be read back
    return 0;
}

// Any bytes, read as one of the record stream forms (the first byte names it), either read
// or end in the damaged-snapshot error, never a crash or a runaway allocation. What reads
// with the stream intact is written again in the same form; those bytes must read back
// intact and write out unchanged, so that a snapshot read and saved keeps what it held.
// One host runs for the whole session.

#include "FuzzHost.h"
#include "RecordStreamForms.h"

#include "TBError.h"

#include "base/MemoryStream.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

using namespace RecordStreamForms;
using Bytes = std::vector<uint8>;

// Reads the form from `bytes` and writes what was read to `written`; false when the
// reader refused the bytes or the stream ran dry.
bool ReadAndWrite(Form form, const Bytes& bytes, Bytes& written, bool& mayFailAgain)
{
    MemoryStream in(bytes);
    MemoryStream out;
    const auto good = [&in] { return in.GetStreamState() == IPMStream::kStreamStateGood; };
    try {
        switch (form) {
            case kVersion2: {
                TBRefCountedPtr<TBRecord> record(new TBRecord, kTrue);
                record->ReadWrite(&in);
                if (!good()) return false;
                record->ReadWrite(&out);
                break;
            }
            case kVersion3:
            case kVersion3X: {
                TBRefCountedPtr<TBRecord> record(new TBRecord, kTrue);
                form == kVersion3 ? record->Read_V3(&in) : record->Read_V3X(&in);
                if (!good()) return false;
                ITBRecord::DataFieldPositions positions;
                record->Write_V3(&out, 0, positions);
                break;
            }
            case kFormattedContent: {
                TBRefCountedPtr<TBRecord> record(NewFormattedContentTarget(), kTrue);
                record->Read_V5(&in);
                if (!good()) return false;
                record->Write_V5(&out);
                break;
            }
            case kVersion10: {
                TBRefCountedPtr<TBRecord> record(new TBRecord, kTrue);
                record->Read_V10(&in);
                if (!good()) return false;
                record->Write_V10(&out);
                break;
            }
            case kCombined: {
                Combined combined;
                if (!ReadCombined(&in, combined)) return false;
                WriteCombined(&out, combined);
                // A proxy names a borrowed field by its own position: a stored field index
                // elsewhere borrows another field once written again.
                mayFailAgain = true;
                break;
            }
            case kComplexField: {
                TBRefCountedPtr<TBComplexField> field(new TBComplexField, kTrue);
                field->ReadWrite(&in);
                field->ReadWrite_ComplexFieldData(&in);
                if (!good()) return false;
                field->ReadWrite(&out);
                field->ReadWrite_ComplexFieldData(&out);
                break;
            }
            default: return false;
        }
    } catch (const TBError&) {
        return false;
    }
    written = out.GetBytes();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzHost("recordstream");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const Form form = static_cast<Form>(data[0] % kFormCount);
    const Bytes stored(data + 1, data + size);
    Bytes first;
    bool mayFailAgain = false;
    if (!ReadAndWrite(form, stored, first, mayFailAgain)) return 0;
    Bytes second;
    if (!ReadAndWrite(form, first, second, mayFailAgain)) {
        if (mayFailAgain) return 0;
        __builtin_trap();  // what was written cannot be read back
    }
    if (second != first) __builtin_trap();
    return 0;
}

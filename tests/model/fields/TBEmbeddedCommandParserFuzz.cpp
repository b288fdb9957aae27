// Any program text in the field command language parses and runs against a record without
// crashing or running away: unbalanced brackets and quotes, unknown commands, nested calls
// and parameters that are no numbers included. The parser is run both ways a custom field
// uses it: for one record and over the whole data source.

#include "FuzzHost.h"

#include "TBEmbeddedCommandParser.h"
#include "TBField.h"
#include "TBRecord.h"
#include "TBRefCountedPtr.h"

#include "base/PMString.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzHost("commandparser");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string program(reinterpret_cast<const char*>(data), size);
    auto* record = new TBRecord("A1");
    TBRefCountedPtr<ITBRecord> hold(record, kTrue);
    record->AddField(new TBField("Name", "Oak Desk Lamp"));
    record->AddField(new TBField("Price", "49.90"));
    record->AddField(new TBField("Result", ""));

    PMString result;
    PMString error;
    TBEmbeddedCommandParser parser(PMString("Result"));
    (void)parser.ParseAndExecuteRecordOnlyCommands(nullptr, record, PMString(program.c_str()), result, &error);
    TBEmbeddedCommandParser projectWide(nullptr, PMString(), 1);
    (void)projectWide.ParseAndExecuteProjectWideCommands(PMString(program.c_str()));
    return 0;
}

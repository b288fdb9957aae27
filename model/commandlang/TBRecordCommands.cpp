#include "TBRecordCommands.h"

#include "TBCommandTable.h"
#include "TBEmbeddedCommandParser.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBUserDataProviderData.h"
#include "TBError.h"
#include "TBID.h"
#include "objectmodel/InterfacePtr.h"

namespace {

// The field of the record being evaluated; the field-not-found error when it has none.
// While dependencies are collected the name is all that counts: a data source without
// records yet has no field to read, and the command answers the empty text (nil here).
ITBField* RequireField(const TBCommandCall& call, const PMString& name)
{
    ITBField* field = call.fParser.GetFieldByName(call.fParser.GetProject(), call.fRecord, name);
    if (field) return field;
    if (call.fParser.IsCollectingDependencies()) {
        call.SetResult(PMString());
        return nullptr;
    }
    throw TBError(kTBFieldNotFoundErr, name);
}

void HandleFIELDSTR(const TBCommandCall& call)
{
    const PMString& name = call.Param(0);
    if (name.IsEmpty()) {
        call.SetResult(PMString());
        return;
    }
    if (name == PMString("{{KEY}}")) {
        call.SetResult(call.fRecord ? call.fRecord->GetUniqueIdentifier() : PMString());
        return;
    }
    if (ITBField* field = RequireField(call, name)) call.SetResult(field->GetFormattedContent());
}

void HandleFIELDVAL(const TBCommandCall& call)
{
    ITBField* field = RequireField(call, call.Param(0));
    if (!field) return;
    const ITBFieldDefinition* definition = field->GetFieldDefinition();
    if (!definition) {
        call.SetResult(PMString());
        return;
    }
    if (definition->GetType() != ITBFieldDefinition::kNumeric) {
        call.SetResult(field->GetFormattedContent());
        return;
    }
    PMString value;
    value.AppendNumber(field->GetContentAsReal(), -1, kFalse, kTrue);
    value.SetTranslatable(kFalse);
    call.SetResult(value);
}

void HandleDOESFIELDEXIST(const TBCommandCall& call)
{
    const PMString& name = call.Param(0);
    if (name.IsEmpty()) {
        call.SetResult(kTBFalse);
        return;
    }
    // A place-holder looked up here must not mark the field being computed as one.
    TBEmbeddedCommandParser& parser = call.fParser;
    const int16 mark = parser.GetPlaceHolderMark();
    ITBField* field = parser.GetFieldByName(parser.GetProject(), call.fRecord, name);
    call.SetResult(field && !field->IsPlaceHolder() ? kTBTrue : kTBFalse);
    parser.SetPlaceHolderMark(mark);
}

void HandleDSSTATUS(const TBCommandCall& call)
{
    ITBField* field = RequireField(call, call.Param(0));
    if (!field) return;
    switch (call.fRecord->GetSynchroniseStatus()) {
        case ITBRecord::kInserted:
            call.SetResult(PMString("inserted"));
            return;
        case ITBRecord::kDeleted:
            call.SetResult(PMString("deleted"));
            return;
        case ITBRecord::kUpdated:
            call.SetResult(PMString(field->UpdatedBySync() ? "updated" : "unchanged"));
            return;
        default:
            call.SetResult(PMString("unchanged"));
    }
}

void HandleGETFIELDPLACESTATE(const TBCommandCall& call)
{
    ITBField* field = RequireField(call, call.Param(0));
    if (!field) return;
    if (!field->IsPlaced()) {
        call.SetResult(PMString("unplaced"));
        return;
    }
    call.SetResult(PMString(field->GetDocState() == ITBField::kDocStatePlaced ? "ok" : "error"));
}

void HandleGETFIELDPLACECOUNT(const TBCommandCall& call)
{
    ITBField* field = RequireField(call, call.Param(0));
    if (!field) return;
    PMString count;
    count.AppendNumber(field->GetPlacedCount());
    call.SetResult(count);
}

void HandleFIELDNAME(const TBCommandCall& call)
{
    call.SetResult(call.fParser.GetFieldName());
}

void HandleGETPARAMETERVALUE(const TBCommandCall& call)
{
    PMString value;
    ITBProject* project = call.fParser.GetProject();
    InterfacePtr<ITBUserDataProviderData> parameters(project, IID_ITBUSERDATAPROVIDERDATA);
    if (!parameters || !parameters->GetParameterValueByName(call.Param(0), value)) value.clear();
    call.SetResult(value);
}

}  // namespace

void TBRecordCommands::Register(TBCommandHandler* table)
{
    table[4] = &HandleFIELDSTR;
    table[5] = &HandleFIELDVAL;
    table[90] = &HandleDSSTATUS;
    table[101] = &HandleFIELDNAME;
    table[139] = &HandleDOESFIELDEXIST;
    table[150] = &HandleGETFIELDPLACESTATE;
    table[151] = &HandleGETFIELDPLACECOUNT;
    table[161] = &HandleGETPARAMETERVALUE;
}

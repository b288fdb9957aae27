#include "TBTextAttrScriptProvider.h"

#include "TBScriptProvider.h"

#include "ITBAllowSingleInstanceData.h"
#include "ITBCommands.h"
#include "ITBMergeCellsCellAttrib.h"
#include "ITBPreferences.h"
#include "ITBRecordMarkerAttrData.h"
#include "ITBRecordMarkerFacade.h"
#include "ITBRecordSetsPersistData.h"
#include "ITBRulePersistData.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextCommandHooks.h"
#include "ITBTextMarkers.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBID.h"
#include "TBProjectRecordHelper.h"

#include "base/IPMStream.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IRealNumberData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "scripting/IScript.h"
#include "scripting/IScriptErrorUtils.h"
#include "scripting/IScriptRequestData.h"
#include "session/ISession.h"
#include "text/ITextAttrString.h"

#include <cstdlib>

REGISTER_IMPLEMENTATION(TBTextAttrScriptProvider, kTBTextAttrScriptProviderImpl)

namespace {

constexpr ScriptID kTBTagProperty = 0x54427467;           // 'TBtg'
constexpr ScriptID kTBRecordMarkerProperty = 0x5442526D;  // 'TBRm'

enum class OptionKind { kInt, kBool, kString, kReal, kMerge };

struct OptionProperty {
    ScriptID fID;
    ClassID fClass;
    OptionKind fKind;
};

constexpr OptionProperty kOptions[] = {
    {0x5442776F, kTBColumnWidthAttrBoss, OptionKind::kInt},             // 'TBwo'
    {0x5442646F, kTBColumnDeleteAttrBoss, OptionKind::kInt},            // 'TBdo'
    {0x54426261, kTBColumnAlignAttrBoss, OptionKind::kInt},             // 'TBba'
    {0x54425766, kTBColumnWidthFieldNameAttrBoss, OptionKind::kString}, // 'TBWf'
    {0x54426D77, kTBColumnMinWidthAttrBoss, OptionKind::kReal},         // 'TBmw'
    {0x54424D77, kTBColumnMaxWidthAttrBoss, OptionKind::kReal},         // 'TBMw'
    {0x5442676E, kTBRowGroupNameAttrBoss, OptionKind::kString},         // 'TBgn'
    {0x54427274, kTBRowTypeAttrBoss, OptionKind::kInt},                 // 'TBrt'
    {0x54427077, kTBRowPopulateWithAttrBoss, OptionKind::kInt},         // 'TBpw'
    {0x54427369, kTBRowAllowSingleInstanceAttrBoss, OptionKind::kBool}, // 'TBsi'
    {0x54426472, kTBRowDeleteAttrBoss, OptionKind::kInt},               // 'TBdr'
    {0x54426861, kTBCellHorizMergeAttrBoss, OptionKind::kMerge},        // 'TBha'
    {0x54427661, kTBCellVertMergeAttrBoss, OptionKind::kMerge},         // 'TBva'
    {0x54426366, kTBCellStyleFieldNameAttrBoss, OptionKind::kString},   // 'TBcf'
};

PMIID ValueInterfaceOf(OptionKind kind)
{
    switch (kind) {
        case OptionKind::kInt:
            return IID_IINTDATA;
        case OptionKind::kBool:
            return IID_ITBALLOWSINGLEINSTANCEDATA;
        case OptionKind::kString:
            return IID_ISTRINGDATA;
        case OptionKind::kReal:
            return IID_IREALNUMBERDATA;
        case OptionKind::kMerge:
            return IID_ITBMERGECELLSCELLATTRIB;
    }
    return IID_IINTDATA;
}

// The put's value, read as the kind asks; a value of another type is reported.
ErrorCode ReadValue(IScriptRequestData* request, ScriptID property, ScriptData& value)
{
    ErrorCode result = request->HasRequestData(property) ? request->ExtractRequestData(property, value) : kFailure;
    if (result != kSuccess) {
        Utils<IScriptErrorUtils> errors;
        if (errors) result = errors->ReportGeneralPropertyError(request, property);
    }
    return result;
}

ErrorCode ReportWrongType(IScriptRequestData* request, ScriptID property)
{
    Utils<IScriptErrorUtils> errors;
    return errors ? errors->ReportGeneralPropertyError(request, property) : kScriptWrongTypeErr;
}

bool IsText(const IScript* object)
{
    return object && object->GetObjectType() == kTextObjectScriptElement;
}

}  // namespace

TBTextAttrScriptProvider::TBTextAttrScriptProvider(IPMUnknown* boss) : CPMUnknown<IScriptProvider>(boss) {}

TBTextAttrScriptProvider::~TBTextAttrScriptProvider() = default;

ErrorCode TBTextAttrScriptProvider::PreAccessProperty(ScriptID, IScriptRequestData* request, IScript* object)
{
    fPending = std::make_unique<TextAttrScriptUtility>(
        object, request ? request->GetRequestContext() : ScriptInfo::RequestContext());
    fPendingCount.reset();
    return kSuccess;
}

ErrorCode TBTextAttrScriptProvider::PostAccessProperty(ScriptID, IScriptRequestData* request, IScript*)
{
    std::unique_ptr<TextAttrScriptUtility> pending = std::move(fPending);
    std::unique_ptr<PendingCount> count = std::move(fPendingCount);
    if (!pending || !request || !request->IsPropertyPut() || pending->CountPending() == 0) return kSuccess;
    // The attribute and the count it brings are one step: both or neither.
    TBAbortableCmdSequenceContext sequence(kFailure);
    ErrorCode result = pending->ApplyScriptCmd();
    if (result == kSuccess && count) {
        TBProjectRecordHelper names;
        Utils<ITBCommands> commands;
        if (names.Initialise(count->fProject, count->fKey, count->fField, 0) && commands) {
            InterfacePtr<ICommand> increment(commands->QueryTBIncrementPlacedCountCmd(
                count->fDocument, names.GetProject(), names.GetRecord(), names.GetField(), nullptr));
            result = increment ? commands->ProcessCommand(increment.get()) : kFailure;
        }
    }
    if (result != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return result;
    }
    sequence.SetState(kSuccess);
    return kSuccess;
}

ErrorCode TBTextAttrScriptProvider::AccessProperty(ScriptID property, IScriptRequestData* request, IScript* object)
{
    if (!request || !IsText(object) || !fPending) return kScriptPropertyNotFoundErr;
    if (property == kTBTagProperty) return AccessTagProperty(property, request, object);
    if (property == kTBRecordMarkerProperty) return AccessRecordMarkerAttributeData(property, request, object);
    for (const OptionProperty& option : kOptions)
        if (option.fID == property)
            return AccessOptionAttribute(property, request, option.fClass, ValueInterfaceOf(option.fKind), object);
    return kScriptPropertyNotFoundErr;
}

ErrorCode TBTextAttrScriptProvider::AccessOptionAttribute(ScriptID property, IScriptRequestData* request, ClassID cls,
                                                          PMIID valueIID, IScript* object)
{
    if (request->IsPropertyPut()) {
        ScriptData value;
        ErrorCode read = ReadValue(request, property, value);
        if (read != kSuccess) return read;
        InterfacePtr<IPMUnknown> attribute(CreateObject(cls, valueIID));
        if (!attribute) return kFailure;
        if (valueIID == IID_IINTDATA || valueIID == IID_ITBMERGECELLSCELLATTRIB) {
            int32 number = 0;
            if (value.GetInt32(number) != kSuccess) return ReportWrongType(request, property);
            if (valueIID == IID_IINTDATA)
                InterfacePtr<IIntData>(attribute, IID_IINTDATA)->Set(number);
            else
                InterfacePtr<ITBMergeCellsCellAttrib>(attribute, IID_ITBMERGECELLSCELLATTRIB)
                    ->SetMergeOption(static_cast<TBTableCellOptions::eMergeOption>(number));
        } else if (valueIID == IID_ITBALLOWSINGLEINSTANCEDATA) {
            bool16 flag = kFalse;
            if (value.GetBoolean(flag) != kSuccess) return ReportWrongType(request, property);
            InterfacePtr<ITBAllowSingleInstanceData>(attribute, IID_ITBALLOWSINGLEINSTANCEDATA)->Set(flag);
        } else if (valueIID == IID_ISTRINGDATA) {
            PMString text;
            if (value.GetPMString(text) != kSuccess) return ReportWrongType(request, property);
            InterfacePtr<IStringData>(attribute, IID_ISTRINGDATA)->Set(text);
        } else {
            PMReal real;
            if (value.GetPMReal(real) != kSuccess) return ReportWrongType(request, property);
            InterfacePtr<IRealNumberData>(attribute, IID_IREALNUMBERDATA)->Set(real);
        }
        fPending->AddAttribute(attribute);
        return kSuccess;
    }
    if (!request->IsPropertyGet()) return kSuccess;
    InterfacePtr<IPMUnknown> report;
    const ErrorCode reported = fPending->GetAttributeReport(cls, valueIID, report);
    if (reported != kSuccess) return reported;
    ScriptData value;
    if (valueIID == IID_IINTDATA)
        value = ScriptData::Int32(InterfacePtr<IIntData>(report, IID_IINTDATA)->Get());
    else if (valueIID == IID_ITBMERGECELLSCELLATTRIB)
        value = ScriptData::Int32(
            static_cast<int32>(InterfacePtr<ITBMergeCellsCellAttrib>(report, IID_ITBMERGECELLSCELLATTRIB)->Get()));
    else if (valueIID == IID_ITBALLOWSINGLEINSTANCEDATA)
        value = ScriptData::Boolean(
            InterfacePtr<ITBAllowSingleInstanceData>(report, IID_ITBALLOWSINGLEINSTANCEDATA)->GetBool() != kFalse);
    else if (valueIID == IID_ISTRINGDATA)
        value = ScriptData::String(InterfacePtr<IStringData>(report, IID_ISTRINGDATA)->Get());
    else
        value = ScriptData::Real(InterfacePtr<IRealNumberData>(report, IID_IREALNUMBERDATA)->Get());
    request->AppendReturnData(object, property, value);
    return kSuccess;
}

ErrorCode TBTextAttrScriptProvider::AccessTagProperty(ScriptID property, IScriptRequestData* request, IScript* object)
{
    if (request->IsPropertyPut()) {
        K2Vector<PMString> strings;
        const ErrorCode read = TBScriptProvider::GetPMStrings(strings, property, request, kTrue);
        if (read != kSuccess) return read;
        if (strings.size() < 2) return kSuccess;
        const auto type = static_cast<ITBTagBoundsAttrData::eBoundsType>(
            std::atoi(strings[0].GetUTF8String().c_str()));
        const bool named = strings.size() >= 4;
        const PMString project = named ? strings[1] : PMString();
        const PMString key = named ? strings[2] : PMString();
        const PMString field = named ? strings[3] : strings[1];
        const bool hasData = named ? strings.size() == 5 : strings.size() == 3;
        Utils<ITBTextMarkers> markers;
        InterfacePtr<ITBTagBoundsAttrData> attribute(markers ? markers->QueryAttribute(type, project, key, field, 0)
                                                             : nullptr);
        if (!attribute) return kFailure;
        if (hasData)
            if (InterfacePtr<ITextAttrString> data(attribute, IID_ITEXTATTRSTRING); data)
                data->Set(named ? strings[4] : strings[2]);
        if (named && (type == ITBTagBoundsAttrData::eFieldStart || type == ITBTagBoundsAttrData::eLockedFieldStart)) {
            Utils<ILayoutUIUtils> layout;
            InterfacePtr<IDocument> front(layout ? layout->QueryFrontDocument() : nullptr);
            IDataBase* db = fPending->GetTargetDataBase();
            if (front && db && ::GetDataBase(front) == db) {
                InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
                Utils<ITBTextCommandHooks> hooks;
                // Without the preferences nothing can say whether placements are counted.
                if (!preferences || !hooks) return kFailure;
                if (preferences->IsContentTracking() && !hooks->IsPostProcessSuspended())
                    fPendingCount.reset(new PendingCount{UIDRef(db, db->GetRootUID()), project, key, field});
            }
        }
        fPending->AddAttribute(attribute);
        return kSuccess;
    }
    if (!request->IsPropertyGet()) return kFailure;
    InterfacePtr<IPMUnknown> report;
    fPending->GetAttributeReport(kTBTagBoundsAttrBoss, IID_ITBTAGBOUNDSATTRDATA, report);
    InterfacePtr<ITBTagBoundsAttrData> marker(report, IID_ITBTAGBOUNDSATTRDATA);
    InterfacePtr<ITextAttrString> data(report, IID_ITEXTATTRSTRING);
    if (!marker || !data) return kFailure;
    ScriptListData list;
    PMString type;
    type.AppendNumber(marker->GetType());
    list.push_back(ScriptData::String(type));
    switch (marker->GetType()) {
        case ITBTagBoundsAttrData::eSpecifierStart:
        case ITBTagBoundsAttrData::eSpecifierEnd:
            list.push_back(ScriptData::String(marker->GetFieldName()));
            break;
        case ITBTagBoundsAttrData::eFieldStart:
        case ITBTagBoundsAttrData::eFieldEnd:
        case ITBTagBoundsAttrData::eLockedFieldStart:
        case ITBTagBoundsAttrData::eLockedFieldEnd:
            list.push_back(ScriptData::String(marker->GetProjectName()));
            list.push_back(ScriptData::String(marker->GetUniqueIdentifier()));
            list.push_back(ScriptData::String(marker->GetFieldName()));
            break;
        default:
            break;
    }
    if (!data->Get().IsEmpty()) list.push_back(ScriptData::String(data->Get()));
    request->AppendReturnData(object, property, ScriptData::List(list));
    return kSuccess;
}

ErrorCode TBTextAttrScriptProvider::AccessRecordMarkerAttributeData(ScriptID property, IScriptRequestData* request,
                                                                    IScript* object)
{
    if (request->IsPropertyPut()) {
        ScriptData value;
        const ErrorCode read = ReadValue(request, property, value);
        if (read != kSuccess) return read;
        InterfacePtr<IPMStream> in(value.QueryStream());
        Utils<ITBRecordMarkerFacade> facade;
        InterfacePtr<IPMUnknown> attribute(facade ? facade->CreateNewAttribute() : nullptr);
        InterfacePtr<ITBRecordMarkerAttrData> marker(attribute, IID_ITBRECORDMARKERATTRDATA);
        InterfacePtr<ITBRecordSetsPersistData> sets(attribute, IID_ITBRECORDSETSPERSISTDATA);
        InterfacePtr<ITBRulePersistData> rule(attribute, IID_ITBRULEPERSISTDATA);
        if (!in) return ReportWrongType(request, property);
        if (!marker || !sets || !rule) return kFailure;
        try {
            marker->ReadWrite(in.get(), kInvalidImpl);
            sets->ReadWrite(in.get(), kInvalidImpl);
            rule->ReadWrite(in.get(), kInvalidImpl);
        } catch (const StreamUtil::DamagedStream&) {
            return ReportWrongType(request, property);
        }
        // A stream that ends inside a section is no record marker.
        if (in->GetStreamState() != IPMStream::kStreamStateGood) return ReportWrongType(request, property);
        fPending->AddAttribute(attribute);
        return kSuccess;
    }
    InterfacePtr<IPMUnknown> report;
    fPending->GetAttributeReport(kTBRecordMarkerAttrBoss, IID_ITBRECORDMARKERATTRDATA, report);
    InterfacePtr<ITBRecordMarkerAttrData> marker(report, IID_ITBRECORDMARKERATTRDATA);
    InterfacePtr<ITBRecordSetsPersistData> sets(report, IID_ITBRECORDSETSPERSISTDATA);
    InterfacePtr<ITBRulePersistData> rule(report, IID_ITBRULEPERSISTDATA);
    if (!marker || !sets || !rule) return kFailure;
    InterfacePtr<MemoryStream> out(StreamUtil::CreateMemoryStreamWrite());
    marker->ReadWrite(out.get(), kInvalidImpl);
    sets->ReadWrite(out.get(), kInvalidImpl);
    rule->ReadWrite(out.get(), kInvalidImpl);
    if (out->GetBytes().empty()) return kFailure;
    InterfacePtr<IPMStream> in(StreamUtil::CreateMemoryStreamRead(out->GetBytes()));
    request->AppendReturnData(object, property, ScriptData::Stream(in.get()));
    return kSuccess;
}

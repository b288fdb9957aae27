// Measurements in text: the units of measure are the host's; this only chooses which unit
// reads or writes a text, and in which order.

#include "TBStringUtils.h"

#include "ITBDebugUtils.h"

#include "base/PMReal.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "services/IMeasurementSystem.h"
#include "services/IUnitOfMeasure.h"
#include "services/IUnitOfMeasureSettings.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"

namespace {

IMeasurementSystem* QueryMeasurementSystem()
{
    ISession* session = GetExecutionContextSession();
    return session ? static_cast<IMeasurementSystem*>(session->QueryInterface(IID_IMEASUREMENTSYSTEM)) : nullptr;
}

// The unit settings of the database's document workspace, or of the session's workspace
// when there is no database; nil when that workspace is missing.
IUnitOfMeasureSettings* QueryUnitSettings(IDataBase* database)
{
    if (database) {
        InterfacePtr<IDocument> document(database, database->GetRootUID(), IID_IDOCUMENT);
        if (!document) return nullptr;
        return InterfacePtr<IUnitOfMeasureSettings>(document->GetDocWorkSpace(), IID_IUNITOFMEASURESETTINGS).forget();
    }
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    return workspace ? InterfacePtr<IUnitOfMeasureSettings>(workspace.get(), IID_IUNITOFMEASURESETTINGS).forget()
                     : nullptr;
}

const char* LogText(const PMString& text, std::string& holder)
{
    holder = text.GetUTF8String();
    return holder.c_str();
}

}  // namespace

ErrorCode TBStringUtils::ConvertStringToPoints(const PMString& text, PMReal& points, bool16 horizontal,
                                               IDataBase* database)
{
    InterfacePtr<IUnitOfMeasureSettings> settings(QueryUnitSettings(database));
    InterfacePtr<IMeasurementSystem> system(QueryMeasurementSystem());
    if (!settings || !system) return kFailure;
    const int32 preferred = horizontal ? settings->GetXUnit() : settings->GetYUnit();
    if (const IUnitOfMeasure* unit = system->GetUnitOfMeasure(preferred))
        if (unit->StringToPoints(text, points)) return kSuccess;
    for (int32 index = 0; index < system->GetNumberOfUnits(); ++index) {
        if (index == preferred) continue;
        if (system->GetUnitOfMeasure(index)->StringToPoints(text, points)) return kSuccess;
    }
    return kFailure;
}

bool16 TBStringUtils::ConvertStringToPoints(const PMString& text, PMReal& points)
{
    InterfacePtr<IUnitOfMeasureSettings> settings(QueryUnitSettings(nullptr));
    InterfacePtr<IMeasurementSystem> system(QueryMeasurementSystem());
    if (!settings || !system) return kFalse;
    PMReal read = points;
    if (const IUnitOfMeasure* unit = system->GetUnitOfMeasure(settings->GetXUnit()))
        if (unit->StringToPoints(text, read)) {
            points = read;
            return kTrue;
        }
    for (int32 index = 0; index < system->GetNumberOfUnits(); ++index) {
        if (system->GetUnitOfMeasure(index)->StringToPoints(text, read)) {
            points = read;
            return kTrue;
        }
    }
    return kFalse;
}

ErrorCode TBStringUtils::ConvertPointsToString(const PMString& sample, PMReal& points, PMString& out,
                                               bool16 horizontal, IDataBase* database, PMString* decimalSeparator)
{
    InterfacePtr<IUnitOfMeasureSettings> settings(QueryUnitSettings(database));
    InterfacePtr<IMeasurementSystem> system(QueryMeasurementSystem());
    if (!settings || !system) return kFailure;
    Utils<ITBDebugUtils> log;
    const bool logging = log && log->IsLogging();
    std::string sampleText;
    std::string unitText;

    const IUnitOfMeasure* chosen = nullptr;
    for (int32 index = 0; index < system->GetNumberOfUnits() && !chosen; ++index) {
        PMReal scratch;
        const IUnitOfMeasure* unit = system->GetUnitOfMeasure(index);
        if (unit->StringToPoints(sample, scratch)) chosen = unit;
    }
    if (chosen) {
        if (logging)
            log->SuperLog(ITBDebugUtils::kLogNormal, "UOM FOUND - Input String is '%s', Unit Of Measure = '%s'",
                          LogText(sample, sampleText), LogText(chosen->GetName(), unitText));
    } else {
        chosen = system->GetUnitOfMeasure(horizontal ? settings->GetXUnit() : settings->GetYUnit());
        if (logging)
            log->SuperLog(ITBDebugUtils::kLogNormal, "UOM NOT FOUND - Input String is '%s', Unit Of Measure = '%s'",
                          LogText(sample, sampleText), chosen ? LogText(chosen->GetName(), unitText) : "");
        if (!chosen) return kFailure;
    }
    chosen->UnitsToString(chosen->PointsToUnits(points), out);
    if (decimalSeparator) ReplaceDecimalPointWithUserDecimal(out, *decimalSeparator);
    return kSuccess;
}

bool16 TBStringUtils::ConvertPointsToUnits(PMReal points, PMReal& value, PMString& unitName)
{
    value = points;
    InterfacePtr<IMeasurementSystem> system(QueryMeasurementSystem());
    if (!system) return kFalse;
    for (int32 index = 0; index < system->GetNumberOfUnits(); ++index) {
        const IUnitOfMeasure* unit = system->GetUnitOfMeasure(index);
        if (unit->GetName().Compare(kFalse, unitName) != 0) continue;
        value = unit->PointsToUnits(points);
        return kTrue;
    }
    return kFalse;
}

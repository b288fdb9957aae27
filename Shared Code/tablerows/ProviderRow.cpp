#include "ProviderRow.h"

#include "ITBField.h"
#include "ITBRecord.h"

#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <limits>

namespace {

RealAGMColor PaletteColour(int32 entry, RealAGMColor fallback)
{
    InterfacePtr<ITBUIInterfaceColors> palette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    return palette ? palette->GetColor(entry) : fallback;
}

}  // namespace

ProviderRow::ProviderRow(ITBRecord* record) : fRecord(record)
{
    if (!fRecord) return;
    fRecord->AddRef();
    fRecord->CreateRegularFieldsFormattedContent();
}

ProviderRow::~ProviderRow()
{
    if (fRecord) fRecord->Release();
}

ITBField* ProviderRow::GetField(int32 index) const
{
    if (!fRecord || index < 0 || index > std::numeric_limits<int16>::max()) return nullptr;
    return fRecord->GetFieldByIndex(static_cast<int16>(index));
}

RealAGMColor ProviderRow::GetNormalBackGroundColour()
{
    return PaletteColour(ITBUIInterfaceColors::kNormalBackground, RealAGMColor{1.0, 1.0, 1.0});
}

RealAGMColor ProviderRow::GetPlacedBackGroundColour()
{
    return PaletteColour(ITBUIInterfaceColors::kPlacedBackground, RealAGMColor{0.85, 0.95, 0.85});
}

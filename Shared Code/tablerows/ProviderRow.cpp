#include "ProviderRow.h"

#include "ITBField.h"
#include "ITBRecord.h"

#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <limits>

namespace {

TBUIColour PaletteColour(int32 entry, TBUIColour fallback)
{
    InterfacePtr<ITBUIInterfaceColors> palette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    return palette ? palette->GetColour(entry) : fallback;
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

TBUIColour ProviderRow::GetNormalBackGroundColour()
{
    return PaletteColour(ITBUIInterfaceColors::kNormalBackground, TBUIColour{});
}

TBUIColour ProviderRow::GetPlacedBackGroundColour()
{
    return PaletteColour(ITBUIInterfaceColors::kPlacedBackground, TBUIColour{0.85, 0.95, 0.85});
}

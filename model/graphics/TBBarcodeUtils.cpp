#include "TBBarcodeUtils.h"

#include "ITBField.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"
#include "TBGeneratedImages.h"
#include "TBGraphicUtils.h"

#include "base/PMString.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "layout/IHierarchy.h"
#include "layout/ISwatch.h"
#include "layout/ISwatchList.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <array>
#include <memory>
#include <sstream>

REGISTER_IMPLEMENTATION(TBBarcodeUtils, kTBBarcodeUtilsImpl)

namespace {

constexpr const char* kContentDescriptionKey = "0x53500kTBContentDescriptionScriptLabelKey";
constexpr const char* kDataKey = "0x53500kTBBarcodeDataScriptLabelKey";
constexpr const char* kTypeKey = "0x53500kkTBBarcodeTypeScriptLabelKey";
constexpr const char* kSwatchKey = "0x53500kTBContentSwatchDescriptionScriptLabelKey";
constexpr const char* kBarcode = "barcode";
constexpr int kBarHeight = 20;

// The type labels, by type value.
constexpr std::array<const char*, 11> kTypeNames = {"",     "EAN13",      "EAN8",   "EAN5",  "Code128", "I2of5",
                                                    "UPCA", "DataMatrix", "Code39", "EAN14", "GS1128"};

PMString Untranslated(const char* text)
{
    PMString out(text, PMString::kDontTranslateDuringCall);
    out.SetTranslatable(kFalse);
    return out;
}

PMString TypeName(eBarcodeType type)
{
    const auto at = static_cast<size_t>(type);
    return Untranslated(at < kTypeNames.size() ? kTypeNames[at] : "");
}

// The type a label names; throws for a label that names none.
eBarcodeType TypeFromLabelWithThrow(const PMString& label)
{
    const std::string text = label.GetUTF8String();
    if (text.empty()) return kBarcodeNone;
    for (size_t i = 1; i < kTypeNames.size(); ++i)
        if (text == kTypeNames[i]) return static_cast<eBarcodeType>(i);
    throw TBError(kTBBarcodeInvalidTypeError, Untranslated("Invalid barcode type"), __FILE__, __LINE__);
}

void ThrowFor(TBBarcodeSymbols::Problem problem)
{
    if (problem == TBBarcodeSymbols::Problem::kInvalidLength) throw TBError(kTBBarcodeInvalidLengthError);
    if (problem == TBBarcodeSymbols::Problem::kInvalidCharacter) throw TBError(kTBBarcodeInvalidCharacterError);
}

int ColourSpaceCode(ISwatch::ColorModel model)
{
    // The host's codes for RGB and CMYK.
    return model == ISwatch::kCMYK ? 6 : 5;
}

}  // namespace

ErrorCode TBBarcodeUtils::ImportBarcode(const UIDRef& frame, ITBField* field) const
{
    return ImportOrUpdateBarcode(frame, field, kImport);
}

ErrorCode TBBarcodeUtils::UpdateBarcode(const UIDRef& frame, ITBField* field) const
{
    return ImportOrUpdateBarcode(frame, field, kUpdate);
}

bool16 TBBarcodeUtils::NeedsUpdating(const UIDRef& frame, ITBField* field) const
{
    if (!field || !field->GetFieldDefinition()) return kFalse;
    return IsInError(frame, field);
}

bool16 TBBarcodeUtils::IsInError(const UIDRef& frame, ITBField* field) const
{
    ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    if (!definition) return kTrue;
    try {
        const PMString& swatchName = definition->GetBarcodeSwatchName();
        const UIDRef swatch =
            swatchName.IsEmpty() ? UIDRef::gNull : GetSwatchUIDRefWithThrow(frame.GetDataBase(), swatchName);
        return IsInError(frame, definition->GetBarcodeType(), field->GetFormattedContent(), swatch);
    } catch (const TBError&) {
        return kTrue;
    }
}

bool16 TBBarcodeUtils::IsInError(const UIDRef& frame, eBarcodeType type, const PMString& data,
                                 const UIDRef& swatch) const
{
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    if (!hierarchy || hierarchy->GetChildCount() != 1) return kTrue;
    const UIDRef graphic(frame.GetDataBase(), hierarchy->GetChildUID(0));
    // Something other than a drawn barcode is left alone.
    if (TBGeneratedImages::GetScriptLabel(graphic, kContentDescriptionKey).GetUTF8String() != kBarcode) return kFalse;
    try {
        if (TypeFromLabelWithThrow(TBGeneratedImages::GetScriptLabel(graphic, kTypeKey)) != type) return kTrue;
    } catch (const TBError&) {
        return kTrue;
    }
    if (TBGeneratedImages::GetScriptLabel(graphic, kSwatchKey) != GetSwatchDescriptor(swatch)) return kTrue;
    return TBGeneratedImages::GetScriptLabel(graphic, kDataKey) != data ? kTrue : kFalse;
}

ErrorCode TBBarcodeUtils::ImportOrUpdateBarcode(const UIDRef& frame, ITBField* field, eUpdateOrImport mode) const
{
    ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    if (!definition) return kFailure;
    return ImportOrUpdateBarcode(frame, mode, field->GetFormattedContent(), definition->GetBarcodeType(),
                                 definition->GetBarcodeSwatchName());
}

ErrorCode TBBarcodeUtils::ImportOrUpdateBarcode(const UIDRef& frame, eUpdateOrImport mode, const PMString& data,
                                                eBarcodeType type, const PMString& swatchName) const
{
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    if (!hierarchy) return kFailure;
    if (mode == kUpdate && hierarchy->GetChildCount() == 0) return kTBBarcodeNothingToUpdateError;

    std::unique_ptr<TBGeneratedImages::TemporaryFile> file;
    // The old graphic goes inside the sequence, so that data the symbology cannot encode
    // leaves the frame as it was.
    TBAbortableCmdSequenceContext sequence(kFailure);
    try {
        PMString name(data);
        name.Append(".eps");
        file = std::make_unique<TBGeneratedImages::TemporaryFile>(
            TBGeneratedImages::FileInRoamingFolderWithThrow(name, "barcode.eps"));
        const UIDRef swatch =
            swatchName.IsEmpty() ? UIDRef::gNull : GetSwatchUIDRefWithThrow(frame.GetDataBase(), swatchName);
        const std::string eps =
            EPSText(PatternWithThrow(type, data), swatch.GetDataBase() ? SwatchColourWithThrow(swatch) : std::string());
        TBGeneratedImages::WriteFileWithThrow(file->Get(), eps.data(), eps.size());

        const UIDRef graphic =
            TBGeneratedImages::PlaceWithThrow(frame, mode == kUpdate, file->Get(), kTBBarcodePlaceFailedError);
        TBGeneratedImages::SetScriptLabelWithThrow(graphic, kContentDescriptionKey, Untranslated(kBarcode));
        TBGeneratedImages::SetScriptLabelWithThrow(graphic, kDataKey, data);
        TBGeneratedImages::SetScriptLabelWithThrow(graphic, kTypeKey, TypeName(type));
        TBGeneratedImages::SetScriptLabelWithThrow(graphic, kSwatchKey, GetSwatchDescriptor(swatch));
        TBGeneratedImages::EmbedWithThrow(graphic, kTBBarcodeCannotEmbedError);
        sequence.SetState(kSuccess);
        return kSuccess;
    } catch (const TBError& error) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return error.GetErrorCode() != kSuccess ? error.GetErrorCode() : kFailure;
    }
}

TBBarcodeSymbols::Pattern TBBarcodeUtils::PatternWithThrow(eBarcodeType type, const PMString& data)
{
    const std::u16string& text = data.Units();
    TBBarcodeSymbols::Problem problem = TBBarcodeSymbols::Problem::kNone;
    TBBarcodeSymbols::Pattern pattern;
    switch (type) {
        case kBarcodeEAN13:
            pattern = TBBarcodeSymbols::EAN13(text, problem);
            break;
        case kBarcodeEAN8:
            pattern = TBBarcodeSymbols::EAN8(text, problem);
            break;
        case kBarcodeUPCA:
            pattern = TBBarcodeSymbols::UPCA(text, problem);
            break;
        case kBarcodeCode128:
            return TBBarcodeSymbols::Code128(text, false);
        case kBarcodeGS1128:
            return TBBarcodeSymbols::Code128(text, true);
        case kBarcodeEAN14:
            return TBBarcodeSymbols::EAN14(text);
        default:
            throw TBError(kTBBarcodeInvalidTypeError, Untranslated("Invalid barcode type"), __FILE__, __LINE__);
    }
    ThrowFor(problem);
    return pattern;
}

std::string TBBarcodeUtils::EPSText(const TBBarcodeSymbols::Pattern& pattern, const std::string& colour)
{
    std::ostringstream out;
    const char* eol = "\r\n";
    out << "%!PS-Adobe-3.0 EPSF-3.0" << eol << "%%Creator: Tabrova" << eol;
    out << "%%BoundingBox: 0 0 " << pattern.size() << ' ' << kBarHeight << eol;
    out << "<< /PageSize [" << pattern.size() << ' ' << kBarHeight << "] >> setpagedevice" << eol;
    if (!colour.empty()) out << colour << eol;
    out << "/r { newpath moveto lineto lineto lineto closepath fill } def" << eol;
    // One rectangle per run of bar modules.
    for (size_t at = 0; at < pattern.size();) {
        if (!pattern[at]) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < pattern.size() && pattern[end]) ++end;
        out << at << " 0 " << at << ' ' << kBarHeight << ' ' << end << ' ' << kBarHeight << ' ' << end << " 0 r" << eol;
        at = end;
    }
    return out.str();
}

UIDRef TBBarcodeUtils::GetSwatchUIDRefWithThrow(IDataBase* db, const PMString& swatchName)
{
    InterfacePtr<ISwatchList> swatches(SwatchUtils::QuerySwatchList(db));
    if (!swatches) throw TBError(__FILE__, __LINE__);
    const UID found = swatches->FindSwatch(swatchName);
    if (!found.IsValid()) throw TBError(kTBBarcodeSwatchError, swatchName);
    return UIDRef(db, found);
}

PMString TBBarcodeUtils::GetSwatchDescriptor(const UIDRef& swatch)
{
    InterfacePtr<ISwatch> colour(swatch, IID_ISWATCH);
    if (!colour) return PMString();
    const ISwatch::Color value = colour->GetColor();
    PMString descriptor = colour->GetName();
    descriptor.Append("/");
    descriptor.AppendNumber(ColourSpaceCode(value.fModel));
    for (int i = 0; i < (value.fModel == ISwatch::kCMYK ? 4 : 3); ++i) {
        descriptor.Append("/");
        descriptor.AppendNumber(value.fValues[i]);
    }
    // The stand-in's swatches have no tint: always full.
    descriptor.Append("/");
    descriptor.AppendNumber(100.0);
    descriptor.SetTranslatable(kFalse);
    return descriptor;
}

std::string TBBarcodeUtils::SwatchColourWithThrow(const UIDRef& swatch)
{
    InterfacePtr<ISwatch> colour(swatch, IID_ISWATCH);
    if (!colour) throw TBError(__FILE__, __LINE__);
    const ISwatch::Color value = colour->GetColor();
    const int count = value.fModel == ISwatch::kCMYK ? 4 : value.fModel == ISwatch::kRGB ? 3 : 0;
    if (!count) throw TBError(kTBBarcodeSwatchError, colour->GetName());
    std::ostringstream out;
    for (int i = 0; i < count; ++i) out << (i ? " " : "") << static_cast<float>(value.fValues[i]);
    out << (count == 4 ? " setcmykcolor" : " setrgbcolor");
    return out.str();
}

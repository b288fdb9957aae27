/*
 * Draws barcodes as EPS text, places them in frames and later tells whether a placed one is still
 * current. Imports and updates, from a field or from plain data, end in the second
 * ImportOrUpdateBarcode, which runs swatch lookup, encoding, writing, placing, labelling and
 * embedding inside one abortable command sequence. What was drawn is remembered in script labels
 * on the placed graphic; IsInError compares those with what would be drawn now and does not look
 * at the drawing. The methods named WithThrow report failure by TBError, which the public ones
 * turn into a return value.
 */
#include "TBBarcodeUtils.h"

#include "ITBField.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"
#include "TBGeneratedImages.h"
#include "TBGraphicUtils.h"
#include "TBUntranslatable.h"

#include <dmtx.h>

#include "base/PMString.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "layout/IGraphicFrameData.h"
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

// These strings are stored with the graphics, so a changed spelling would no longer find the
// labels of barcodes placed earlier.
constexpr const char* kContentDescriptionKey = "0x53500kTBContentDescriptionScriptLabelKey";
constexpr const char* kDataKey = "0x53500kTBBarcodeDataScriptLabelKey";
constexpr const char* kTypeKey = "0x53500kkTBBarcodeTypeScriptLabelKey";
constexpr const char* kSwatchKey = "0x53500kTBContentSwatchDescriptionScriptLabelKey";
constexpr const char* kBarcode = "barcode";
constexpr int kBarHeight = 20;

// The type labels, by type value.
constexpr std::array<const char*, 11> kTypeNames = {"",     "EAN13",      "EAN8",   "EAN5",  "Code128", "I2of5",
                                                    "UPCA", "DataMatrix", "Code39", "EAN14", "GS1128"};

PMString TypeName(eBarcodeType type)
{
    const auto at = static_cast<size_t>(type);
    return Untranslatable(at < kTypeNames.size() ? kTypeNames[at] : "");
}

// The type a label names; throws for a label that names none.
eBarcodeType TypeFromLabelWithThrow(const PMString& label)
{
    const std::string text = label.GetUTF8String();
    // Index 0 holds the empty name, so the empty label is handled here and the loop starts at 1.
    if (text.empty()) return kBarcodeNone;
    for (size_t i = 1; i < kTypeNames.size(); ++i)
        if (text == kTypeNames[i]) return static_cast<eBarcodeType>(i);
    throw TBError(kTBBarcodeInvalidTypeError, Untranslatable("Invalid barcode type"), __FILE__, __LINE__);
}

// Returns normally for kNone. It has to run before a pattern is used, because an encoder that
// reports a problem returns an empty one.
void ThrowFor(TBBarcodeSymbols::Problem problem)
{
    if (problem == TBBarcodeSymbols::Problem::kInvalidLength) throw TBError(kTBBarcodeInvalidLengthError);
    if (problem == TBBarcodeSymbols::Problem::kInvalidCharacter) throw TBError(kTBBarcodeInvalidCharacterError);
}

// The encoder owns its image; destroying one destroys both.
class DataMatrixEncoder {
public:
    DataMatrixEncoder() : fEncoder(dmtxEncodeCreate()) {}
    ~DataMatrixEncoder()
    {
        if (fEncoder) dmtxEncodeDestroy(&fEncoder);
    }
    // A copy would destroy the same encoder twice.
    DataMatrixEncoder(const DataMatrixEncoder&) = delete;
    DataMatrixEncoder& operator=(const DataMatrixEncoder&) = delete;
    DmtxEncode* get() const { return fEncoder; }

private:
    DmtxEncode* fEncoder = nullptr;
};

constexpr const char* kEOL = "\r\n";

}  // namespace

ErrorCode TBBarcodeUtils::ImportBarcode(const UIDRef& frame, const PMString& data, eBarcodeType type) const
{
    // No swatch name is passed, so the EPS sets no colour and the bars come out in PostScript's
    // initial black.
    return ImportOrUpdateBarcode(frame, kImport, data, type, PMString());
}

ErrorCode TBBarcodeUtils::ImportBarcode(const UIDRef& frame, ITBField* field) const
{
    return ImportOrUpdateBarcode(frame, field, kImport);
}

ErrorCode TBBarcodeUtils::UpdateBarcode(const UIDRef& frame, ITBField* field) const
{
    return ImportOrUpdateBarcode(frame, field, kUpdate);
}

// Differs from IsInError in one case: without a field or its definition there is nothing to
// update, so the answer is kFalse here and kTrue there.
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
        // An empty swatch name is a valid choice and means no swatch, while a name that is not
        // found throws and counts as an error.
        const PMString& swatchName = definition->GetBarcodeSwatchName();
        const UIDRef swatch =
            swatchName.IsEmpty() ? UIDRef::gNull : GetSwatchUIDRefWithThrow(frame.GetDataBase(), swatchName);
        return IsInError(frame, definition->GetBarcodeType(), field->GetFormattedContent(), swatch);
    } catch (const TBError&) {
        return kTrue;
    }
}

// The checks go from structure to detail: exactly one child, the barcode label, then type, swatch
// and data. kFalse therefore means either a current barcode or a graphic that is not labelled as
// one.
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
    // The descriptor carries the colour values and the tint, so editing a swatch under the same
    // name is noticed too.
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
    // Answered before the sequence opens. An import makes no such demand on the frame.
    if (mode == kUpdate && hierarchy->GetChildCount() == 0) return kTBBarcodeNothingToUpdateError;

    // Declared before the sequence and therefore destroyed after it, so the file object is still
    // there while the sequence closes.
    std::unique_ptr<TBGeneratedImages::TemporaryFile> file;
    // The old graphic goes inside the sequence, so that data the symbology cannot encode
    // leaves the frame as it was.
    TBAbortableCmdSequenceContext sequence(kFailure);
    try {
        file = std::make_unique<TBGeneratedImages::TemporaryFile>(data.GetUTF8String(), ".eps");
        const UIDRef swatch =
            swatchName.IsEmpty() ? UIDRef::gNull : GetSwatchUIDRefWithThrow(frame.GetDataBase(), swatchName);
        // The whole EPS is built before PlaceWithThrow is called, so a bad swatch, type or text
        // throws before anything is placed.
        const std::string eps = GenerateBarcodeEPSWithThrow(type, data, swatch);
        TBGeneratedImages::WriteFileWithThrow(file->Get(), eps.data(), eps.size());

        const UIDRef graphic =
            TBGeneratedImages::PlaceWithThrow(frame, mode == kUpdate, file->Get(), kTBBarcodePlaceFailedError);
        TBGeneratedImages::SetScriptLabelWithThrow(graphic, kContentDescriptionKey, Untranslatable(kBarcode));
        // The text as given, not the digits drawn: a 12-digit EAN-13 is stored without its check
        // digit, since IsInError compares this label with the field's text.
        TBGeneratedImages::SetScriptLabelWithThrow(graphic, kDataKey, data);
        TBGeneratedImages::SetScriptLabelWithThrow(graphic, kTypeKey, TypeName(type));
        TBGeneratedImages::SetScriptLabelWithThrow(graphic, kSwatchKey, GetSwatchDescriptor(swatch));
        // The placed file is a temporary one, so the graphic must be embedded before this method
        // ends. The sequence is marked successful only after that.
        TBGeneratedImages::EmbedWithThrow(graphic, kTBBarcodeCannotEmbedError);
        sequence.SetState(kSuccess);
        return kSuccess;
    } catch (const TBError& error) {
        // The failure is reported through the return value, so the global error code is cleared.
        // Only TBError is caught; another exception would pass to the caller with the sequence
        // still set to kFailure.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        // A TBError that carries kSuccess still comes back as a failure.
        return error.GetErrorCode() != kSuccess ? error.GetErrorCode() : kFailure;
    }
}

UIDRef TBBarcodeUtils::GetSwatchUIDRefOrDefault(IDataBase* db, const PMString& swatchName) const
{
    // Here an empty name means the default swatch, unlike in IsInError and ImportOrUpdateBarcode,
    // where it means no swatch at all.
    if (swatchName.IsEmpty()) return UIDRef(db, SwatchUtils::GetDefaultSwatchUID(db));
    try {
        return GetSwatchUIDRefWithThrow(db, swatchName);
    } catch (const TBError&) {
        return UIDRef::gNull;
    }
}

bool16 TBBarcodeUtils::IsBarcodeFrame(const UIDRef& item) const
{
    InterfacePtr<IGraphicFrameData> frame(item, IID_IGRAPHICFRAMEDATA);
    if (!frame || frame->IsTextFrame()) return kFalse;
    return TBGeneratedImages::GetScriptLabel(item, kContentDescriptionKey).GetUTF8String() == kBarcode ? kTrue : kFalse;
}

int TBBarcodeUtils::CheckDigit(const std::vector<int>& digits, int evenWeight, int oddWeight) const
{
    return TBBarcodeSymbols::CheckDigit(digits, evenWeight, oddWeight);
}

const char* TBBarcodeUtils::EAN13Parity(int leading) const
{
    return TBBarcodeSymbols::EAN13Parity(leading);
}

std::vector<int> TBBarcodeUtils::Code128Values(const std::u16string& data, bool16 withFNC1) const
{
    TBBarcodeSymbols::Problem problem = TBBarcodeSymbols::Problem::kNone;
    // The problem is dropped: refused data shows only as an empty list, which accepted data never
    // gives, as it has at least a start code.
    return TBBarcodeSymbols::Code128Values(data, withFNC1 != kFalse, problem);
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
        case kBarcodeEAN5:
            pattern = TBBarcodeSymbols::EAN5(text, problem);
            break;
        case kBarcodeUPCA:
            pattern = TBBarcodeSymbols::UPCA(text, problem);
            break;
        case kBarcodeCode128:
            pattern = TBBarcodeSymbols::Code128(text, false, problem);
            break;
        case kBarcodeGS1128:
            pattern = TBBarcodeSymbols::Code128(text, true, problem);
            break;
        case kBarcodeEAN14:
            pattern = TBBarcodeSymbols::EAN14(text, problem);
            break;
        case kBarcodeI2of5:
            pattern = TBBarcodeSymbols::ITF(text, problem);
            break;
        case kBarcodeCode39:
            pattern = TBBarcodeSymbols::Code39(text, problem);
            break;
        default:
            // Data Matrix would land here too, but GenerateBarcodeEPSWithThrow takes it out
            // beforehand: it is two-dimensional and has no Pattern.
            throw TBError(kTBBarcodeInvalidTypeError, Untranslatable("Invalid barcode type"), __FILE__, __LINE__);
    }
    ThrowFor(problem);
    return pattern;
}

std::string TBBarcodeUtils::GenerateBarcodeEPSWithThrow(eBarcodeType type, const PMString& data, const UIDRef& swatch)
{
    const std::string colour =
        swatch.GetDataBase() && swatch.GetUID().IsValid() ? StreamSwatchColourWithThrow(swatch) : std::string();
    if (type == kBarcodeDataMatrix) return GenerateDataMatrixEPSWithThrow(data, colour);
    return EPSText(PatternWithThrow(type, data), colour);
}

std::string TBBarcodeUtils::StreamEPSHeader(uint64 width, uint64 height, const std::string& colour)
{
    std::ostringstream out;
    out << "%!PS-Adobe-3.0 EPSF-3.0" << kEOL << "%%Creator: Tabrova" << kEOL;
    out << "%%BoundingBox: 0 0 " << width << ' ' << height << kEOL;
    out << "<< /PageSize [" << width << ' ' << height << "] >> setpagedevice" << kEOL;
    if (!colour.empty()) out << colour << kEOL;
    // Takes four points from the stack, the last one first: `0 0 0 20 2 20 2 0 r` moves to (2, 0),
    // draws to (2, 20), (0, 20) and (0, 0), closes and fills. Fills use the current colour, so the
    // colour line must come before the rectangles.
    out << "/r { newpath moveto lineto lineto lineto closepath fill } def" << kEOL;
    return out.str();
}

std::string TBBarcodeUtils::EPSText(const TBBarcodeSymbols::Pattern& pattern, const std::string& colour)
{
    std::ostringstream out;
    // A module is one point wide, so the pattern's length is the page width: 95 for EAN-13.
    out << StreamEPSHeader(pattern.size(), kBarHeight, colour);
    // One rectangle per run of bar modules.
    for (size_t at = 0; at < pattern.size();) {
        if (!pattern[at]) {
            ++at;
            continue;
        }
        // Neighbouring bar modules are joined, so no seam can show between them: 1101 gives one
        // rectangle from 0 to 2 and one from 3 to 4.
        size_t end = at;
        while (end < pattern.size() && pattern[end]) ++end;
        out << at << " 0 " << at << ' ' << kBarHeight << ' ' << end << ' ' << kBarHeight << ' ' << end << " 0 r"
            << kEOL;
        at = end;
    }
    return out.str();
}

std::string TBBarcodeUtils::GenerateDataMatrixEPSWithThrow(const PMString& data, const std::string& colour)
{
    std::u16string text = data.Units();
    // A leading tilde stands for FNC1: the symbol is then a GS1 Data Matrix.
    if (!text.empty() && text.front() == u'~') text.front() = u'\u0003';
    std::string bytes = PMString(text).GetUTF8String();
    DataMatrixEncoder encoder;
    if (!encoder.get()) throw TBError(__FILE__, __LINE__);
    // The 3 must stay equal to the U+0003 put in place of the tilde above, which UTF-8 keeps as
    // the single byte 3.
    dmtxEncodeSetProp(encoder.get(), DmtxPropFnc1, 3);
    // Data beyond the largest symbol leaves libdmtx without an image; nothing at all would
    // be placed as an empty symbol.
    if (bytes.empty() ||
        dmtxEncodeDataMatrix(encoder.get(), static_cast<int>(bytes.size()),
                             reinterpret_cast<unsigned char*>(bytes.data())) != DmtxPass ||
        !encoder.get()->image)
        throw TBError(kTBBarcodeInvalidLengthError);
    // Owned by `encoder`, so the pointer is good only while that object lives.
    DmtxImage* image = encoder.get()->image;
    // Sizes are in pixels, not modules: no size property is set, so libdmtx's defaults for module
    // size and margin apply.
    const int width = dmtxImageGetProp(image, DmtxPropWidth);
    const int height = dmtxImageGetProp(image, DmtxPropHeight);
    if (width <= 0 || height <= 0) throw TBError(kTBBarcodeInvalidLengthError);
    std::ostringstream out;
    out << StreamEPSHeader(static_cast<uint64>(width), static_cast<uint64>(height), colour);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            // Starts as light, and a pixel that cannot be read is skipped as light too. A dark
            // one, value 0, at (2, 5) gives the unit square `2 5 2 6 3 6 3 5 r`.
            int value = 1;
            if (dmtxImageGetPixelValue(image, x, y, 0, &value) != DmtxPass || value != 0) continue;
            out << x << ' ' << y << ' ' << x << ' ' << y + 1 << ' ' << x + 1 << ' ' << y + 1 << ' ' << x + 1 << ' ' << y
                << " r" << kEOL;
        }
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
    // The empty descriptor matches the label stored for a barcode that was drawn without a swatch.
    if (!colour) return PMString();
    // The form is name, colour space, components and tint, joined by slashes. It is stored as a
    // label and compared as text, so a change of form would make barcodes placed earlier with a
    // swatch look out of date.
    PMString descriptor = colour->GetName();
    descriptor.Append("/");
    descriptor.AppendNumber(colour->GetColorSpace());
    for (const double component : colour->GetComponents()) {
        descriptor.Append("/");
        descriptor.AppendNumber(component);
    }
    descriptor.Append("/");
    descriptor.AppendNumber(colour->GetTint());
    descriptor.SetTranslatable(kFalse);
    return descriptor;
}

std::string TBBarcodeUtils::StreamSwatchColourWithThrow(const UIDRef& swatch)
{
    InterfacePtr<ISwatch> colour(swatch, IID_ISWATCH);
    if (!colour) throw TBError(__FILE__, __LINE__);
    const int32 space = colour->GetColorSpace();
    const std::vector<double> components = colour->GetComponents();
    // 0 stands for a colour space that is not written here, and the next line refuses it. That
    // line also rejects a short component list, which keeps the loop below in range.
    const size_t count = space == ISwatch::kCMYKSpace ? 4 : space == ISwatch::kRGBSpace ? 3 : 0;
    if (!count || components.size() < count) throw TBError(kTBBarcodeSwatchError, colour->GetName());
    const double tint = colour->GetTint() / 100.0;
    std::ostringstream out;
    for (size_t i = 0; i < count; ++i) out << (i ? " " : "") << static_cast<float>(components[i] * tint);
    out << (count == 4 ? " setcmykcolor" : " setrgbcolor");
    return out.str();
}

// Path comparison, named swatches, QR codes and the measure of a drawn image of the
// graphics services.

#include "TBGraphicUtils.h"

#include "ITBCommands.h"
#include "TBAbortableCmdSequenceContext.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/K2Vector.h"
#include "base/PMPoint.h"
#include "base/PMString.h"
#include "base/UnicodeNormalization.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandSequence.h"
#include "database/IDataBase.h"
#include "drawing/AGMImageRecord.h"
#include "layout/IDocument.h"
#include "layout/IQRCodeData.h"
#include "layout/ISwatch.h"
#include "layout/ISwatchList.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// Processes the command; false, with the host's error state cleared, when it fails.
bool ProcessSwatchCommand(ICommand* command)
{
    // The caller's reference is taken over here and released on return. A caller that still holds
    // the command in an InterfacePtr of its own must call AddRef first, or it would be released
    // twice.
    InterfacePtr<ICommand> owned(command);
    if (!owned) return false;
    Utils<ITBCommands> commands;
    // The plug-in's own command service is preferred; the host's is used only when that one is not
    // available.
    const ErrorCode result = commands ? commands->ProcessCommand(owned) : CmdUtils::ProcessCommand(owned);
    if (result == kSuccess) return true;
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return false;
}

// Makes a colour and lists it as a swatch, or answers the swatch that already has that colour.
// Components run from 0 to 1. On failure the result has the database but an invalid UID, so
// callers must test the UID.
UIDRef NewSwatch(const UIDRef& document, const PMString& name, int32 space, const std::vector<double>& components)
{
    IDataBase* db = document.GetDataBase();
    UIDRef result(db, kInvalidUID);
    InterfacePtr<ISwatchList> swatches(SwatchUtils::QuerySwatchList(db));
    if (!swatches) return result;
    InterfacePtr<ICommand> colour(SwatchUtils::CreateNewColorCmd(db, name, space, components));
    if (!colour) return result;
    // A colour the document has already is not made twice, whatever it is called.
    ISwatch::Color wanted;
    // The swatch list is searched in other units than the command takes: CMYK in percent and RGB
    // up to 255. A component of 0.5 is thus looked up as 50 in CMYK and as 127.5 in RGB.
    wanted.fModel = space == ISwatch::kCMYKSpace ? ISwatch::kCMYK : ISwatch::kRGB;
    for (size_t i = 0; i < components.size() && i < 4; ++i)
        wanted.fValues[i] = components[i] * (space == ISwatch::kCMYKSpace ? 100.0 : 255.0);
    if (const UID existing = swatches->FindSwatchByColor(wanted); existing.IsValid()) return UIDRef(db, existing);
    // The colour and its place in the list are one step for the user.
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    // ProcessSwatchCommand releases one reference, but `colour` is still read afterwards for the
    // new item, so it needs one more.
    colour->AddRef();
    if (ProcessSwatchCommand(colour)) {
        // The new colour's UID is known only after the command has run, and the second command
        // needs it to add the colour to the list.
        result = colour->GetItemListReference().GetRef(0);
        ProcessSwatchCommand(SwatchUtils::CreateAddSwatchCmd(UIDList(result)));
    }
    CmdUtils::EndCommandSequence(sequence);
    return result;
}

// Places an already created code in the frame and fits it. An invalid `code` is how a failed
// creation arrives here, and it is answered with kFalse.
bool16 PlaceQRCode(const UIDRef& frame, UID code)
{
    Utils<ITBCommands> commands;
    if (!code.IsValid() || !commands) return kFalse;
    K2Vector<PMPoint> points;
    points.push_back(PMPoint(0, 0));
    points.push_back(PMPoint(0, 0));
    InterfacePtr<ICommand> place(commands->QueryPlaceItemInFrameCmd(frame, &points, kFalse));
    if (!place) return kFalse;
    place->SetItemList(UIDList(UIDRef(frame.GetDataBase(), code)));
    place->AddRef();
    return ProcessSwatchCommand(place) && TBGraphicUtils::FitContentProportionally(frame, 0) ? kTrue : kFalse;
}

// The old content goes inside the sequence: a code that cannot be made or placed leaves the
// frame as it was.
template <class Make>
bool16 ReplaceWithQRCode(const UIDRef& frame, Make make)
{
    // `make` is called only after the old content is gone, and what it creates belongs to the same
    // sequence. The sequence starts out as failed, so every early return undoes it; only the
    // SetState at the end keeps the changes.
    IDataBase* db = frame.GetDataBase();
    InterfacePtr<IDocument> document(db, db ? db->GetRootUID() : kInvalidUID, IID_IDOCUMENT);
    if (!document) return kFalse;
    TBAbortableCmdSequenceContext sequence(kFailure);
    UIDRef content;
    if (TBGraphicUtils::GetContentUIDRef(frame, content) && !TBGraphicUtils::DeleteGraphic(frame)) return kFalse;
    if (!PlaceQRCode(frame, make(db))) return kFalse;
    sequence.SetState(kSuccess);
    return kTrue;
}

// Is the pixel at byte offset `at` still the marker the caller filled the image with?
bool IsMarker(const uint8* pixels, size_t at)
{
    // Reads three bytes from `at`, so `at` must be the start of a whole pixel inside the buffer.
    return pixels[at] == 0x00 && pixels[at + 1] == 0x01 && pixels[at + 2] == 0x02;
}

}  // namespace

// Compares the text only, ignoring letter case and the way accents are stored: "É" as one
// character equals "e" followed by a combining acute. The disk is not touched, so the paths need
// not exist.
bool16 TBGraphicUtils::ArePathsEqual(const PMString& a, const PMString& b)
{
    const PMString left(UnicodeNormalization::ToNFC(a.Units()));
    const PMString right(UnicodeNormalization::ToNFC(b.Units()));
    return left.Compare(kFalse, right) == 0 ? kTrue : kFalse;
}

bool16 TBGraphicUtils::ArePathsEqual(const IDFile& a, const IDFile& b)
{
    std::error_code error;
    // This finds one file behind two different paths. When it cannot compare them, for instance
    // because a file does not exist, it gives false through the error code and the text comparison
    // decides.
    if (std::filesystem::equivalent(a.GetPath(), b.GetPath(), error)) return kTrue;
    return ArePathsEqual(FileUtils::SysFileToPMString(a), FileUtils::SysFileToPMString(b));
}

// Only looks the name up and never creates a swatch, unlike AquireNamedSwatch.
UID TBGraphicUtils::GetSwatchUID(IDataBase* db, const PMString& name)
{
    InterfacePtr<ISwatchList> swatches(SwatchUtils::QuerySwatchList(db));
    return swatches ? swatches->FindSwatch(name) : kInvalidUID;
}

// Finds a swatch by name or, failing that, makes one from a name that spells out a colour. An
// empty name is turned away at the start, which is also what allows the first character to be read
// further down. A name that is neither known nor a colour gives kInvalidUID.
UID TBGraphicUtils::AquireNamedSwatch(IDataBase* db, const PMString& name)
{
    InterfacePtr<ISwatchList> swatches(SwatchUtils::QuerySwatchList(db));
    if (!swatches || name.IsEmpty()) return kInvalidUID;
    // By name, letter case aside: the swatches' names first, then the names they are shown
    // by; the last of several wins.
    UID found;
    // The second pass runs only if no swatch matched by its own name, so a display name cannot win
    // over a real one.
    for (int pass = 0; pass < 2 && !found.IsValid(); ++pass) {
        for (int32 n = 0; n < swatches->GetSwatchCount(); ++n) {
            InterfacePtr<ISwatch> swatch(db, swatches->GetNthSwatchUID(n), IID_ISWATCH);
            if (!swatch) continue;
            const PMString shown = pass == 0 ? swatch->GetName() : swatch->GetDisplayName();
            if (shown.Compare(kFalse, name) == 0) found = swatches->GetNthSwatchUID(n);
        }
    }
    if (!found.IsValid()) found = swatches->FindSwatch(name);
    if (found.IsValid()) return found;

    const std::string text = name.GetUTF8String();
    const UIDRef document(db, db->GetRootUID());
    if (text.front() == '#') {
        unsigned r = 0, g = 0, b = 0;
        // Three pairs of hex digits are read and scaled to 0 to 1: "#FF8000" gives 255, 128 and 0,
        // thus 1.0, about 0.502 and 0. Fewer than three values end the attempt.
        if (std::sscanf(text.c_str(), "#%02x%02x%02x", &r, &g, &b) != 3) return kInvalidUID;
        // Named as asked: the document's swatches show the colour as the data wrote it.
        return CreateNewSwatch(document, name, r / 255.0, g / 255.0, b / 255.0).GetUID();
    }
    if (text.front() == 'c') {
        PMString lower(name);
        lower.ToLower();
        int c = 0, m = 0, y = 0, k = 0;
        // All four inks must be there: "c100m0y50k10" gives 1.0, 0, 0.5 and 0.1. The range check
        // is needed because %d also takes signs and large numbers; "c120m0y0k0" is refused.
        if (std::sscanf(lower.GetUTF8String().c_str(), "c%dm%dy%dk%d", &c, &m, &y, &k) != 4) return kInvalidUID;
        for (const int value : {c, m, y, k})
            if (value < 0 || value > 100) return kInvalidUID;
        // Black needs a variable of its own because CreateNewCMYKSwatch takes it by non-const
        // reference.
        PMReal black(k / 100.0);
        return CreateNewCMYKSwatch(document, name, c / 100.0, m / 100.0, y / 100.0, black).GetUID();
    }
    return kInvalidUID;
}

UIDRef TBGraphicUtils::CreateNewSwatch(const UIDRef& document, const PMString& name, const PMReal& red,
                                       const PMReal& green, const PMReal& blue)
{
    return NewSwatch(document, name, ISwatch::kRGBSpace, {red.GetValue(), green.GetValue(), blue.GetValue()});
}

UIDRef TBGraphicUtils::CreateNewCMYKSwatch(const UIDRef& document, const PMString& name, const PMReal& cyan,
                                           const PMReal& magenta, const PMReal& yellow, PMReal& black)
{
    return NewSwatch(document, name, ISwatch::kCMYKSpace,
                     {cyan.GetValue(), magenta.GetValue(), yellow.GetValue(), black.GetValue()});
}

bool16 TBGraphicUtils::GenerateQRCodeContent(const UIDRef& frame, const PMString& text, const PMString& swatchName,
                                             eContentType type)
{
    // The error-correction level the host's codes are made with.
    constexpr int32 kLevel = 2;
    // The swatch is looked up by name but not created, and an unknown name passes an invalid UID
    // on to the host. A type other than the two handled makes no code, so the replacement is
    // undone and the old content stays.
    return ReplaceWithQRCode(frame, [&](IDataBase* db) {
        const UID swatch = GetSwatchUID(db, swatchName);
        const UIDRef where(db, db->GetRootUID());
        if (type == kQRHyperlink) return QRCodeUtils::CreateHyperlinkQRCode(where, text, kLevel, swatch);
        if (type == kQRPlainText) return QRCodeUtils::CreatePlainTextQRCode(where, text, kLevel, swatch);
        return kInvalidUID;
    });
}

bool16 TBGraphicUtils::GenerateQRCodeContent(const UIDRef& frame, const void* businessCard, const PMString& swatchName)
{
    constexpr int32 kLevel = 2;
    // The untyped pointer must point to a QRCodeUtils::BusinessCard, since nothing here can check
    // it. Null is refused before the frame is touched.
    const auto* card = static_cast<const QRCodeUtils::BusinessCard*>(businessCard);
    if (!card) return kFalse;
    return ReplaceWithQRCode(frame, [&](IDataBase* db) {
        // Here the swatch may be created from its name. An empty name asks for no swatch, while a
        // name that cannot be resolved fails the whole call. As this runs inside the sequence, a
        // swatch made for a code that then fails is undone with it.
        const UID swatch = swatchName.IsEmpty() ? kInvalidUID : AquireNamedSwatch(db, swatchName);
        if (!swatchName.IsEmpty() && !swatch.IsValid()) return kInvalidUID;
        return QRCodeUtils::CreateBusinessCardQRCode(UIDRef(db, db->GetRootUID()), *card, kLevel, swatch);
    });
}

// Measures the painted part of an image that was filled with the marker beforehand, and stores its
// width and height in bounds[2] and bounds[3]. The pixels are only read, and the other bounds are
// left alone. The result is the painted height, 0 for nothing painted or unusable input.
int16 NormalizeImage(AGMImageRecord* image, uint8* pixels)
{
    if (!image || !pixels) return 0;
    // The stride counts bytes at three per pixel, so column positions below are byte offsets in
    // steps of 3, while rows are counted singly.
    const int32 stride = image->byteWidth;
    const int32 height = image->bounds[3];
    // Rows of whole pixels only: anything else has no columns to walk.
    if (stride <= 0 || stride % 3 != 0 || height <= 0) {
        image->bounds[2] = 0;
        image->bounds[3] = 0;
        return 0;
    }
    const auto columnPainted = [&](int32 offset) {
        for (int32 row = 0; row < height; ++row)
            if (!IsMarker(pixels, static_cast<size_t>(row) * static_cast<size_t>(stride) + static_cast<size_t>(offset)))
                return true;
        return false;
    };
    const auto rowPainted = [&](int32 row) {
        for (int32 offset = 0; offset < stride; offset += 3)
            if (!IsMarker(pixels, static_cast<size_t>(row) * static_cast<size_t>(stride) + static_cast<size_t>(offset)))
                return true;
        return false;
    };
    int32 left = 0;
    while (left < stride && !columnPainted(left)) left += 3;
    int32 right = 0;
    // Stopping at `left` keeps the two margins from overlapping. With a stride of 12 and only the
    // column at offset 3 painted, left is 3 and right grows to 6, which leaves (12 - 3 - 6) / 3 =
    // 1 pixel. With nothing painted, left reaches 12, this loop does not run and the width is 0.
    for (int32 offset = stride - 3; offset > left && !columnPainted(offset); offset -= 3) right += 3;
    image->bounds[2] = static_cast<int16>((stride - left - right) / 3);
    int32 top = 0;
    while (top < height && !rowPainted(top)) ++top;
    int32 bottom = height - 1;
    while (bottom > top && !rowPainted(bottom)) --bottom;
    // With nothing painted `top` has run up to `height`, and the height must be set to 0
    // explicitly. Otherwise both ends count: rows 2 to 5 give 5 - 2 + 1 = 4.
    const int32 painted = top < height ? bottom - top + 1 : 0;
    image->bounds[3] = static_cast<int16>(painted);
    return static_cast<int16>(painted);
}

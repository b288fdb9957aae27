/*
 * Turns base64 text from a field into an image embedded in a graphic frame, and later tells
 * whether that image still matches the field. Import and update share one path: the text is
 * checked and decoded into a temporary file, which is placed or relinked, labelled and embedded
 * inside one abortable command sequence. The labels carry the state between calls: one marks the
 * image's origin, the other holds the hash of the text it was made from. The checking methods read
 * them back, so keys and hash input must stay the same on both sides.
 */
#include "TBBase64ImageImport.h"

#include "ITBBase64Utils.h"
#include "ITBField.h"
#include "ITBUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"
#include "TBGeneratedImages.h"
#include "TBGraphicUtils.h"
#include "TBUntranslatable.h"

#include "base/IDFile.h"
#include "commands/ErrorUtils.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <cstdlib>
#include <memory>

REGISTER_IMPLEMENTATION(TBBase64ImageImport, kTBBase64ImageImportImpl)

namespace {

constexpr const char* kBase64ContentDescriptionKey = "0x53500kTBContentDescriptionScriptLabelKey";
constexpr const char* kSHA256Key = "0x53500kTBSHA256ScriptLabelKey";
constexpr const char* kBase64Image = "base64image";

// The alphabet, "=" padding at the end and line breaks or spaces between.
bool IsBase64Text(const std::string& text)
{
    size_t padding = 0;
    for (const char c : text) {
        const bool letter =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        // Blanks are skipped even after padding, but a letter there fails: "QQ==" passes with two
        // paddings, "QQ=A" does not. Empty text passes too.
        if (c == '=')
            ++padding;
        else if (c == ' ' || c == '\r' || c == '\n' || c == '\t')
            continue;
        else if (!letter || padding > 0)
            return false;
    }
    return padding <= 2;
}

}  // namespace

int32 TBBase64ImageImport::ImportImage(const UIDRef& frame, ITBField* field) const
{
    return ImportOrUpdateImage(frame, kImport, field);
}

int32 TBBase64ImageImport::UpdateImage(const UIDRef& frame, ITBField* field) const
{
    return ImportOrUpdateImage(frame, kUpdate, field);
}

int32 TBBase64ImageImport::ImportOrUpdateImage(const UIDRef& frame, eUpdateOrImport mode, ITBField* field) const
{
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    if (!hierarchy || !field) return 1;
    // An update relinks the existing child, so an empty frame is turned away before a sequence is
    // opened.
    if (mode == kUpdate && hierarchy->GetChildCount() == 0) return kTBBase64NothingToUpdateError;

    // Declared before the sequence, hence destroyed after it: the file is still on disk while the
    // sequence closes.
    std::unique_ptr<TBGeneratedImages::TemporaryFile> file;
    // The old content goes inside the sequence, so that content that cannot be decoded or
    // placed leaves the frame as it was.
    TBAbortableCmdSequenceContext sequence(kFailure);
    try {
        const PMString content = field->GetFormattedContent();
        const std::string text = content.GetUTF8String();
        file = std::make_unique<TBGeneratedImages::TemporaryFile>(text, "");
        DecodeBase64ToFileWithThrow(text, file->Get());
        const UIDRef image =
            TBGeneratedImages::PlaceWithThrow(frame, mode == kUpdate, file->Get(), kTBBase64PlaceFailedError);
        TBGeneratedImages::SetScriptLabelWithThrow(image, kBase64ContentDescriptionKey, Untranslatable(kBase64Image));
        TBGeneratedImages::SetScriptLabelWithThrow(image, kSHA256Key, Untranslatable(CalculateSHA256(content)));
        // Embedded, the image no longer needs the temporary file.
        TBGeneratedImages::EmbedWithThrow(image, kTBBarcodeCannotEmbedError);
        // The sequence starts out as failed and is marked good only here, so a throw from an
        // earlier step leaves it to be aborted.
        sequence.SetState(kSuccess);
        return kSuccess;
    } catch (const TBError& error) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        // An error that carries kSuccess as its code must not reach the caller as success.
        return error.GetErrorCode() != kSuccess ? error.GetErrorCode() : kFailure;
    } catch (...) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return kFailure;
    }
}

int16 TBBase64ImageImport::NeedsUpdating(const UIDRef& frame, ITBField* field) const
{
    // Without a field or definition there is nothing to compare with, so no update is asked for,
    // whereas IsInError reports a missing field as an error.
    if (!field || !field->GetFieldDefinition()) return 0;
    return IsInError(frame, field);
}

int16 TBBase64ImageImport::IsInError(const UIDRef& frame, ITBField* field) const
{
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    if (!hierarchy || hierarchy->GetChildCount() != 1 || !field) return 1;
    const UIDRef image(frame.GetDataBase(), hierarchy->GetChildUID(0));
    // An image of another origin is not this service's to judge.
    if (TBGeneratedImages::GetScriptLabel(image, kBase64ContentDescriptionKey).GetUTF8String() != kBase64Image)
        return 0;
    try {
        // The hash covers the base64 text, not the decoded bytes, so a changed line break alone
        // counts as a difference.
        return TBGeneratedImages::GetScriptLabel(image, kSHA256Key).GetUTF8String() ==
                       CalculateSHA256(field->GetFormattedContent())
                   ? 0
                   : 1;
    } catch (...) {
        // A hash that cannot be calculated counts as a mismatch.
        return 1;
    }
}

int16 TBBase64ImageImport::IsImageFrame(const UIDRef& item) const
{
    InterfacePtr<IGraphicFrameData> frame(item, IID_IGRAPHICFRAMEDATA);
    if (!frame || frame->GetTextContentUID() != kInvalidUID) return 0;
    return TBGeneratedImages::GetScriptLabel(item, kBase64ContentDescriptionKey).GetUTF8String() == kBase64Image ? 1
                                                                                                                 : 0;
}

void TBBase64ImageImport::DecodeBase64ToFileWithThrow(const std::string& text, const IDFile& file)
{
    // The decoder passes over characters outside its alphabet; content that is no base64 at
    // all would then become a file of whatever bytes the rest makes.
    if (!IsBase64Text(text)) throw TBError(kTBBase64DecodeError);
    Utils<ITBBase64Utils> base64;
    char* buffer = nullptr;
    const int64 size = base64 ? base64->Decode(text.data(), static_cast<unsigned long>(text.size()), &buffer) : 0;
    // Takes ownership before the check below, so the buffer is freed on a throw as well. A missing
    // decoder gives size 0 and ends in the same decode error.
    std::unique_ptr<char, decltype(&std::free)> bytes(buffer, &std::free);
    if (!bytes || size <= 0) throw TBError(kTBBase64DecodeError);
    TBGeneratedImages::WriteFileWithThrow(file, bytes.get(), static_cast<size_t>(size));
}

std::string TBBase64ImageImport::CalculateSHA256(const PMString& text)
{
    Utils<ITBUtils> utils;
    if (!utils) throw TBError(__FILE__, __LINE__);
    return utils->SHA256Encode(text.GetUTF8String());
}

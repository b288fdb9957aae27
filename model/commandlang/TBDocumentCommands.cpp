/*
 * Answers commands about images, PDF files and scratch documents for the field command parser. The
 * parser works out a call's parameters first, so a handler reads finished texts and either sets a
 * result or throws a TBError. The image commands share one function that looks the field up in the
 * record; the others reach files and scratch documents through the parser's outside data state.
 * While dependencies are being collected, the scratch document commands answer with a stand-by
 * text and touch no document.
 */
#include "TBDocumentCommands.h"

#include "TBDataPathRule.h"
#include "TBCommandTable.h"
#include "TBEmbeddedCommandParser.h"
#include "TBOutsideDataState.h"
#include "TBPDFPages.h"

#include "ITBField.h"
#include "ITBFileUtils.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBTextUtils.h"
#include "ITBUtils.h"
#include "TBError.h"
#include "TBID.h"
#include "TBUntranslatable.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/PMReal.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"


#include <sys/stat.h>

namespace {

// ---- Images of a named field

enum class ImageQuestion { kExists, kPath, kAspect };

void AnswerImageQuestion(const TBCommandCall& call, ImageQuestion question)
{
    if (call.Param(0).IsEmpty()) {
        call.SetResult(kTBFalse);
        return;
    }
    TBEmbeddedCommandParser& parser = call.fParser;
    // GetFieldByName also records the name as a dependency, and does so before the look-up, so the
    // name counts even when the field is missing and the error below is thrown.
    ITBField* field = parser.GetFieldByName(parser.GetProject(), call.fRecord, call.Param(0));
    if (!field) throw TBError(kTBFieldNotFoundErr, call.Param(0));
    IDFile file;
    int16 substitute = 0;
    const bool found = field->GetImagePath(parser.GetProject(), call.fRecord, file, &substitute, nullptr, nullptr) != 0;
    // A substitute image counts as missing for the existence and path questions, but its own
    // proportions still answer the aspect question.
    const bool real = found && substitute == 0;
    switch (question) {
        case ImageQuestion::kExists:
            call.SetResult(real ? kTBTrue : kTBFalse);
            return;
        case ImageQuestion::kPath:
            call.SetResult(real ? Untranslatable(FileUtils::SysFileToPMString(file)) : PMString());
            return;
        case ImageQuestion::kAspect: {
            PMReal aspect(1.0);
            Utils<ITBUtils> utils;
            // An image that cannot be measured gives 1.0, whatever the failed call left in the
            // variable; no image at all keeps the 1.0 set above.
            if (found && (!utils || !utils->GetAspectRatio(file, aspect))) aspect = PMReal(1.0);
            PMString text;
            text.AppendNumber(aspect, 2, kTrue, kTrue);
            call.SetResult(Untranslatable(text));
            return;
        }
    }
}

void HandleDOESIMAGEEXIST(const TBCommandCall& call)
{
    AnswerImageQuestion(call, ImageQuestion::kExists);
}

void HandleIMAGEPATH(const TBCommandCall& call)
{
    AnswerImageQuestion(call, ImageQuestion::kPath);
}

void HandleIMAGEASPECT(const TBCommandCall& call)
{
    AnswerImageQuestion(call, ImageQuestion::kAspect);
}

// ---- PDF files

void HandlePDFPAGECOUNT(const TBCommandCall& call)
{
    const PMString& path = call.Param(0);
    const PMString none = Untranslatable("0");
    if (path.IsEmpty()) {
        call.SetResult(none);
        return;
    }
    IDFile file;
    Utils<ITBUtils> utils;
    if (utils) utils->PMStringToIDFile(path, file);
    struct stat info {};
    // An empty file is ruled out before stat is called, and a directory fails the S_ISREG test, so
    // both give "0".
    if (file.IsEmpty() || ::stat(file.GetPathString().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        call.SetResult(none);
        return;
    }
    // The permission is asked before CountPages is given the file. A refusal gives the same "0" as
    // a missing file, and only the log tells them apart.
    if (!call.fParser.GetOutsideData().MayReadDataFile(file)) {
        TBDataPathRule::LogRefusal("PDFPAGECOUNT", path);
        call.SetResult(none);
        return;
    }
    const long long count = TBPDFPages::CountPages(file.GetPathString());
    if (count < 0) {
        call.SetResult(none);
        return;
    }
    PMString text;
    text.AppendNumber(static_cast<int64>(count));
    call.SetResult(Untranslatable(text));
}

// ---- Scratch documents

void HandleGETSCRATCHDOCUMENTID(const TBCommandCall& call)
{
    TBEmbeddedCommandParser& parser = call.fParser;
    // Fields read by the name parameter are recorded by now, since pending calls inside parameters
    // run first; looking for the file or making a document would add nothing.
    if (parser.IsCollectingDependencies()) {
        call.SetResult(Untranslatable("0"));
        return;
    }
    TBOutsideDataState& state = parser.GetOutsideData();
    PMString name = call.Param(0);
    IDFile file;
    if (name.IsEmpty()) {
        name = TBOutsideDataState::kNewScratchDocumentName;
    } else if (name != TBOutsideDataState::kNewScratchDocumentName) {
        // Only a real name is looked up. An empty name becomes the new-document name, and for that
        // one the file stays empty.
        const bool found = state.FindFileOrAsset(name, "GETSCRATCHDOCUMENTID", file);
        if (!found) throw TBError(kTBFileNotFoundErr, name);
    }
    PMString id;
    id.AppendNumber(static_cast<int64>(state.GetScratchDocumentID(name, file)));
    call.SetResult(Untranslatable(id));
}

void HandleRTF2TXT(const TBCommandCall& call)
{
    TBEmbeddedCommandParser& parser = call.fParser;
    if (parser.IsCollectingDependencies()) {
        call.SetResult(PMString());
        return;
    }
    const UIDRef document = parser.GetOutsideData().FindScratchDocument(call.Param(0));
    // An unknown document is an error, whereas a failed conversion below hands the RTF text back
    // unchanged.
    if (!document.GetDataBase()) throw TBError(kTBScratchDocumentNotFoundErr, call.Param(0));
    PMString text;
    Utils<ITBTextUtils> textUtils;
    if (!textUtils || !textUtils->ConvertRTFToPlainText(document, call.Param(1), text)) {
        call.SetResult(call.Param(1));
        return;
    }
    call.SetResult(Untranslatable(text));
}

}  // namespace

// The indexes are command numbers, so they must agree with the command table. The highest one
// written is 155, so the array needs at least 156 entries.
void TBDocumentCommands::Register(TBCommandHandler* table)
{
    table[63] = &HandleDOESIMAGEEXIST;
    table[141] = &HandleIMAGEPATH;
    table[144] = &HandleIMAGEASPECT;
    table[103] = &HandleGETSCRATCHDOCUMENTID;
    table[153] = &HandlePDFPAGECOUNT;
    table[155] = &HandleRTF2TXT;
}

#pragma once
// Images put into graphic frames or the image cache for callers that do not deal with the
// image machinery themselves: field pictures (fetched first when named by URL), URL images
// fetched alone, and Data Matrix symbols generated from text and kept in the document.

#include "base/BaseTypes.h"

#include <string>

class ITBField;
class ITBProject;
class ITBRecord;
class PMString;
class UIDRef;

class TBPictureImport {
public:
    // Fetches the field's URL image into the image cache, reporting nothing; true when
    // project, record and field are given, the field names its image by URL and the fetch ran.
    static bool16 DownloadURLBasedImage(ITBProject* project, ITBRecord* record, ITBField* field, PMString* content);
    // Fetches the field's URL image first when it has one (under a progress bar when
    // `showProgress`; failed downloads are offered to the user), then places the field's
    // picture into `frame`. The placing result.
    static bool16 ImportPicture(const UIDRef& frame, ITBProject* project, ITBRecord* record, ITBField* field,
                                int16 showProgress);
    // Encodes `data` (up to its first zero byte) as a Data Matrix symbol, writes it as
    // "DataMatrix.BMP" in the roaming data folder and places it, embedded, into `frame`,
    // replacing its content. Never throws: false with the reason in `error`.
    static bool16 ImportDataMatrix(std::string& data, const UIDRef& frame, std::string& error);
};

#pragma once
// The HTTP and HTTPS client over libcurl, on the utility boss (and aggregated into other
// host objects). Beside it on the same object, a cookie list (ITBCookieList) keeps cookies
// between requests, and the interface IID_ITBNOFOLLOWREDIRECTS switches off redirects.
//
// Callers may write option flags into a URL, usually after a space at its end: "--basic",
// "--digest", "--ntlm", "--negotiate" force an authentication method, "--verbose" records a
// trace of the transfer (GetVerboseLogResult) with credentials and cookies masked. The
// flags are cut out of the URL libcurl receives; the caller's text keeps them.
//
// Transfer results: kSuccess, kFailed (the transfer failed: `error` gets libcurl's message
// or, without `error`, an alert shows it), kCancelled (through the progress bar),
// kNoMemory, kFileNotWritable. The HTTP status of the last transfer is read separately.
// Memory blocks handed out belong to the caller, who releases them with free().

#include "TBID.h"
#include "TBURLConnectionSettings.h"
#include "base/BaseTypes.h"
#include "base/IDFile.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/URI.h"
#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"

#include <string>

struct TBURLRequest;

class ITBURLAccess : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBURLACCESS;
    enum eResult : int32 { kSuccess = 0, kFailed = 1, kCancelled = 2, kNoMemory = 259, kFileNotWritable = 0x53559 };

    // GET into memory. The body of an error status is delivered like any other (the status
    // is GetLastHTTPErrorCode); `responseHeaders` receives the first header block's lines,
    // the status line first, and the block then holds the body alone.
    virtual int32 HTTPGetToMemory(const PMString& url, char** data, int32* length, PMString* error,
                                  const TBURLConnectionSettings* settings) = 0;
    virtual int32 HTTPGetToMemory(const PMString& url, const K2Vector<PMString>* headers, char** data, int32* length,
                                  PMString* error, const TBURLConnectionSettings* settings,
                                  K2Vector<PMString>* responseHeaders) = 0;
    // GET into a file. The file is replaced only by a complete download of a success status,
    // with the server's modification time when it sends one; otherwise it stays as it was.
    virtual int32 HTTPGetToFile(const PMString& url, const PMString& path, PMString* error,
                                const K2Vector<PMString>* headers, const TBURLConnectionSettings* settings) = 0;
    virtual int32 HTTPGetToFile(const PMString& url, const IDFile& file, PMString* error,
                                const K2Vector<PMString>* headers, const TBURLConnectionSettings* settings) = 0;
    // Downloads only when the file is missing or the server's copy is newer (a HEAD first).
    virtual int32 HTTPGetToFileIfNewer(const PMString& url, const IDFile& file, PMString* error,
                                       const K2Vector<PMString>* headers,
                                       const TBURLConnectionSettings* settings) = 0;
    // POST; with `response` the body of an error status is delivered, without it such a
    // status fails the transfer.
    virtual int32 HTTPPost(const PMString& url, const char* body, int32 length, PMString* error,
                           const TBURLConnectionSettings* settings, char** response, int32* responseLength,
                           K2Vector<PMString>* responseHeaders) = 0;
    virtual int32 HTTPPost(const std::string& url, const char* body, int32 length, PMString* error,
                           const TBURLConnectionSettings* settings, char** response, int32* responseLength,
                           K2Vector<PMString>* responseHeaders) = 0;
    // Downloads a list of image URL requests several at a time; each request gets its status.
    // 0 all finished transfers succeeded, 1 one failed at least, 2 cancelled.
    virtual int32 HTTPGetToFileMulti(K2Vector<TBURLRequest>& requests) = 0;
    virtual int32 HTTPPost(const std::string& url, const K2Vector<PMString>* headers, const char* body,
                           int32 length, PMString* error, const TBURLConnectionSettings* settings, char** response,
                           int32* responseLength, bool16 put, K2Vector<PMString>* responseHeaders,
                           bool16 showProgress) = 0;
    virtual int32 HTTPGetToMemory(const std::string& url, const K2Vector<PMString>* headers, char** data,
                                  int32* length, PMString* error, const TBURLConnectionSettings* settings,
                                  K2Vector<PMString>* responseHeaders) = 0;
    // The HTTP status of the last transfer (0 when no answer came).
    virtual int32 GetLastHTTPErrorCode() const = 0;
    // Percent-encodes a URL's path (an "http://" or "https://" URL) or a whole text.
    virtual std::string URLEncode(const std::string& text) const = 0;
    virtual int32 HTTPPut(const std::string& url, const K2Vector<PMString>* headers, const char* body, int32 length,
                          PMString* error, const TBURLConnectionSettings* settings, char** response,
                          int32* responseLength) = 0;
    // The trace of the handle made last, when its URL carried "--verbose".
    virtual PMString GetVerboseLogResult() const = 0;
    // Takes the first occurrence of each option flag out of `url`.
    virtual bool16 RemoveFlagsFromURL(std::string& url) const = 0;
    // Opens `authorizationURL` in the browser and waits up to `waitSeconds` for the browser's
    // redirect to 127.0.0.1:`port`; `received` gets that request's text. 0 when the wait
    // ended (by a request or by the time), 1 when the user cancelled, -1 when the port
    // cannot be opened.
    virtual int32 oathgetauthrorizationcode(const std::string& authorizationURL, int32 port,
                                            const K2Vector<PMString>& headers, int32 waitSeconds,
                                            std::string& received, const std::string& redirectURL) = 0;
    // "http"/"https" to the system's link schemes "tbhttp"/"tbhttps" and back.
    virtual URI ConvertExternalURIToTBSchemeURI(const WideString& url) = 0;
    virtual void ConvertTBSchemeURIToExternalURI(URI& uri) = 0;
};

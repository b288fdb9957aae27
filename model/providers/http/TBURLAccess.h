#pragma once
// The HTTP and HTTPS client (see ITBURLAccess). One libcurl easy handle per transfer, made
// from fixed options, the URL's flags, the cookie list beside it, the application
// preferences and then the request's settings; nothing keeps a connection between calls.

#include "ITBURLAccess.h"
#include "objectmodel/CPMUnknown.h"

#include <curl/curl.h>

#include <ctime>
#include <map>
#include <string>

class IDTime;
class RangeProgressBar;

// The UTC calendar fields of `seconds` since 1970, taken as unsigned.
void tb_gmtime(struct tm* out, time_t seconds);

class TBURLAccess : public CPMUnknown<ITBURLAccess> {
public:
    explicit TBURLAccess(IPMUnknown* boss);
    ~TBURLAccess() override;

    int32 HTTPGetToMemory(const PMString& url, char** data, int32* length, PMString* error,
                          const TBURLConnectionSettings* settings) override;
    int32 HTTPGetToMemory(const PMString& url, const K2Vector<PMString>* headers, char** data, int32* length,
                          PMString* error, const TBURLConnectionSettings* settings,
                          K2Vector<PMString>* responseHeaders) override;
    int32 HTTPGetToFile(const PMString& url, const PMString& path, PMString* error, const K2Vector<PMString>* headers,
                        const TBURLConnectionSettings* settings) override;
    int32 HTTPGetToFile(const PMString& url, const IDFile& file, PMString* error, const K2Vector<PMString>* headers,
                        const TBURLConnectionSettings* settings) override;
    int32 HTTPGetToFileIfNewer(const PMString& url, const IDFile& file, PMString* error,
                               const K2Vector<PMString>* headers, const TBURLConnectionSettings* settings) override;
    int32 HTTPPost(const PMString& url, const char* body, int32 length, PMString* error,
                   const TBURLConnectionSettings* settings, char** response, int32* responseLength,
                   K2Vector<PMString>* responseHeaders) override;
    int32 HTTPPost(const std::string& url, const char* body, int32 length, PMString* error,
                   const TBURLConnectionSettings* settings, char** response, int32* responseLength,
                   K2Vector<PMString>* responseHeaders) override;
    int32 HTTPGetToFileMulti(K2Vector<TBURLRequest>& requests) override;
    int32 HTTPPost(const std::string& url, const K2Vector<PMString>* headers, const char* body, int32 length,
                   PMString* error, const TBURLConnectionSettings* settings, char** response, int32* responseLength,
                   bool16 put, K2Vector<PMString>* responseHeaders, bool16 showProgress) override;
    int32 HTTPGetToMemory(const std::string& url, const K2Vector<PMString>* headers, char** data, int32* length,
                          PMString* error, const TBURLConnectionSettings* settings,
                          K2Vector<PMString>* responseHeaders) override;
    int32 GetLastHTTPErrorCode() const override { return fLastHTTPErrorCode; }
    std::string URLEncode(const std::string& text) const override;
    int32 HTTPPut(const std::string& url, const K2Vector<PMString>* headers, const char* body, int32 length,
                  PMString* error, const TBURLConnectionSettings* settings, char** response,
                  int32* responseLength) override;
    PMString GetVerboseLogResult() const override;
    bool16 RemoveFlagsFromURL(std::string& url) const override;
    int32 oathgetauthrorizationcode(const std::string& authorizationURL, int32 port, const K2Vector<PMString>& headers,
                                    int32 waitSeconds, std::string& received,
                                    const std::string& redirectURL) override;
    URI ConvertExternalURIToTBSchemeURI(const WideString& url) override;
    void ConvertTBSchemeURIToExternalURI(URI& uri) override;

    // The server's modification time of `url` (a HEAD request); invalid when it gives none.
    IDTime HTTPGetFileModificationTime(const PMString& url, const K2Vector<PMString>* headers,
                                       const TBURLConnectionSettings* settings);
    bool16 CheckForFlag(const std::string& url, const char* flag) const;
    bool16 CheckForFlagAndRemove(std::string& url, const char* flag) const;
    // The text after the last "/" (or "\"), the whole URL without either.
    static PMString GetURLFileName(const PMString& url);
    static IDTime cURLTimeToIDTime(time_t seconds);
    // How many image transfers may run at once ("Maximum Number of Connections", 10).
    int32 GetMaxNumberSimultaneousConnections() const;
    bool16 ListContainsVerboseFlag(const K2Vector<TBURLRequest>& requests) const;

    // The masked forms that logs show of a user-name-and-password text and a cookie line.
    static std::string MaskUserPassword(const std::string& userPassword);
    static std::string MaskCookieLine(const std::string& line);
    // A traced header block with the values of credential and cookie headers masked.
    static std::string MaskHeaderText(const std::string& text);
    // A URL with the value of every "requestSecret=" parameter written as "****".
    static std::string MaskURLSecrets(const std::string& url);

    static constexpr const char* fBasicFlag = "--basic";
    static constexpr const char* fDigestFlag = "--digest";
    static constexpr const char* fNTLMFlag = "--ntlm";
    static constexpr const char* fNegotiateFlag = "--negotiate";
    static constexpr const char* fVerboseFlag = "--verbose";

private:
    CURL* CreatDefaultCURLHandle(const std::string& url);
    void SetupInternalFlags(std::string& url);
    void SetDefaultOptions(CURL* handle);
    void SetOptions(CURL* handle, const TBURLConnectionSettings& settings);
    CURLcode Perform(CURL* handle);
    void SetLastHTTPErrorCode(CURL* handle);
    static void CreateProgressBar(const PMString& url);
    static void DestroyProgressBar();
    void ReportError(CURLcode code, const char* buffer, PMString* error) const;
    // One easy handle of the parallel download; nullptr when libcurl cannot make one.
    CURL* CreateHTTPGetToFileMultiHandle(TBURLRequest& request, FILE* stream, const std::string& partPath);
    int32 ProcessMultiMessage(CURLcode result, CURL* handle);

    std::string fUserNamePasswordUTF8;
    std::string fProxyServerUTF8;
    std::string fProxyUserNamePasswordUTF8;
    char fErrorBuffer[CURL_ERROR_SIZE] = {};
    int32 fLastHTTPErrorCode = 0;
    bool16 fForceBasic = kFalse;
    bool16 fForceDigest = kFalse;
    bool16 fForceNTLM = kFalse;
    bool16 fForceNegotiate = kFalse;
    bool16 fVerbose = kFalse;
    // Header lists of running parallel transfers, freed with their handles.
    std::map<CURL*, curl_slist*> fPendingHeaderLists;
};

#pragma once
// The loopback listener of the OAuth authorisation-code wait: it accepts the browser's
// redirect on 127.0.0.1, keeps the first request whose request line carries "code=" or
// "error=" (the browser's own extra requests, a favicon, do not end the wait) and answers
// it with a "303 See Other" to the page the caller chose; any other request gets a 404.
// When the flow was started with a "state" parameter, only a request carrying the same
// state counts: a page elsewhere cannot plant a code of its own choosing.
// Everything runs on the calling thread, inside Poll.

#include "base/BaseTypes.h"

#include <chrono>
#include <memory>
#include <string>

class TBOAuthRedirectListener {
public:
    // Listens at once; throws boost::system::system_error when the port cannot be opened.
    // Port 0 lets the system choose (Port answers it).
    TBOAuthRedirectListener(uint16 port, const std::string& redirectURL, const std::string& expectedState = {});
    ~TBOAuthRedirectListener();
    TBOAuthRedirectListener(const TBOAuthRedirectListener&) = delete;
    TBOAuthRedirectListener& operator=(const TBOAuthRedirectListener&) = delete;

    uint16 Port() const;
    // The value of the parameter `name` in the query of a URL or a request line; empty when none.
    static std::string QueryParameter(const std::string& text, const std::string& name);
    // Serves connections for at most `limit`, returning as soon as a request was captured.
    void RunFor(std::chrono::milliseconds limit);
    bool HasRequest() const { return !fRequest->empty(); }
    // The bytes of the captured request (as much as its first read delivered, at most 1024).
    const std::string& Request() const { return *fRequest; }

private:
    struct Impl;
    std::shared_ptr<std::string> fRequest;
    std::unique_ptr<Impl> fImpl;
};

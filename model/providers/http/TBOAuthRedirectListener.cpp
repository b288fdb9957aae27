/*
 * Runs a small one-purpose HTTP server on the loopback address until a browser request with an
 * OAuth answer has come in. Impl accepts connections and gives each its own Session, which reads
 * once, compares the request line with the expected state, stores the first match in a string
 * shared with the listener object and writes a reply. The io_context has no thread of its own: its
 * handlers run while RunFor or the destructor drives it, so the shared string needs no lock.
 */
#include "TBOAuthRedirectListener.h"

// Asio's headers use std::exchange without including <utility> themselves.
#include <utility>

#include <boost/asio.hpp>

#include <array>

namespace {

using boost::asio::ip::tcp;

constexpr size_t kReadSize = 1024;

// The request line alone is examined, so a "code=" in a later header such as Referer does not
// count. With state "x", "GET /cb?code=1&state=x HTTP/1.1" passes and the same line with state=y
// does not; an empty state skips that comparison.
bool CarriesAnswer(const std::string& request, const std::string& state)
{
    const std::string line = request.substr(0, request.find("\r\n"));
    if (line.find("code=") == std::string::npos && line.find("error=") == std::string::npos) return false;
    return state.empty() || TBOAuthRedirectListener::QueryParameter(line, "state") == state;
}

// One accepted connection: one read, one answer, then it closes.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, std::shared_ptr<std::string> captured, const std::string& redirect,
            const std::string& state)
        : fSocket(std::move(socket)), fCaptured(std::move(captured)), fRedirect(redirect), fState(state)
    {
    }

    void Start()
    {
        // The captured pointer keeps the session alive until the read completes, as Accept holds
        // no other reference once Start returns.
        auto self = shared_from_this();
        fSocket.async_read_some(boost::asio::buffer(fBuffer), [self](boost::system::error_code error, size_t read) {
            if (error) return;
            self->Answer(std::string(self->fBuffer.data(), read));
        });
    }

private:
    void Answer(const std::string& request)
    {
        const bool first = fCaptured->empty() && CarriesAnswer(request, fState);
        if (first) *fCaptured = request;
        // The redirect must not be kept by the browser: a later flow on the same port
        // would otherwise never reach the listener.
        fResponse = first ? "HTTP/1.1 303 See Other\r\nLocation: " + fRedirect +
                                "\r\nCache-Control: no-store\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"
                          : std::string("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        // fResponse is a member because async_write needs the bytes until its handler has run.
        auto self = shared_from_this();
        boost::asio::async_write(fSocket, boost::asio::buffer(fResponse),
                                 [self](boost::system::error_code, size_t) {
                                     boost::system::error_code ignored;
                                     self->fSocket.shutdown(tcp::socket::shutdown_both, ignored);
                                 });
    }

    tcp::socket fSocket;
    std::shared_ptr<std::string> fCaptured;
    std::string fRedirect;
    std::string fState;
    std::array<char, kReadSize> fBuffer{};
    std::string fResponse;
};

// Header text may not break out of its line.
std::string OneLine(std::string text)
{
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    return text;
}

}  // namespace

struct TBOAuthRedirectListener::Impl {
    Impl(uint16 port, const std::string& redirect, const std::string& state, std::shared_ptr<std::string> captured)
        : fAcceptor(fContext), fRedirect(OneLine(redirect)), fState(state), fCaptured(std::move(captured))
    {
        // Binding to the loopback address keeps other machines from connecting.
        const tcp::endpoint endpoint(boost::asio::ip::address_v4::loopback(), port);
        fAcceptor.open(endpoint.protocol());
        fAcceptor.set_option(tcp::acceptor::reuse_address(true));
        fAcceptor.bind(endpoint);
        fAcceptor.listen();
        Accept();
    }

    void Accept()
    {
        // Accepting again from the handler lets a favicon request and the real redirect both be
        // served. Closing the acceptor ends the chain, since is_open is then false.
        fAcceptor.async_accept([this](boost::system::error_code error, tcp::socket socket) {
            if (!error) std::make_shared<Session>(std::move(socket), fCaptured, fRedirect, fState)->Start();
            if (fAcceptor.is_open()) Accept();
        });
    }

    boost::asio::io_context fContext;
    tcp::acceptor fAcceptor;
    std::string fRedirect;
    std::string fState;
    std::shared_ptr<std::string> fCaptured;
};

TBOAuthRedirectListener::TBOAuthRedirectListener(uint16 port, const std::string& redirectURL,
                                                 const std::string& expectedState)
    : fRequest(std::make_shared<std::string>()),
      fImpl(std::make_unique<Impl>(port, redirectURL, expectedState, fRequest))
{
}

// Works on raw text and returns the value undecoded. For "GET /cb?code=a1&state=x HTTP/1.1" and
// "state", the query is cut at the space to "code=a1&state=x", and the second pair gives "x".
// Comparing with the "=" included keeps "code" from matching "codes=1".
std::string TBOAuthRedirectListener::QueryParameter(const std::string& text, const std::string& name)
{
    const size_t query = text.find('?');
    if (query == std::string::npos) return std::string();
    const size_t end = text.find_first_of(" #", query);
    const std::string parameters = text.substr(query + 1, end == std::string::npos ? std::string::npos : end - query - 1);
    for (size_t at = 0; at <= parameters.size();) {
        size_t next = parameters.find('&', at);
        if (next == std::string::npos) next = parameters.size();
        const std::string pair = parameters.substr(at, next - at);
        if (pair.compare(0, name.size() + 1, name + "=") == 0) return pair.substr(name.size() + 1);
        at = next + 1;
    }
    return std::string();
}

TBOAuthRedirectListener::~TBOAuthRedirectListener()
{
    boost::system::error_code ignored;
    fImpl->fAcceptor.close(ignored);
    // Answers already under way are finished, so a browser is not left hanging.
    fImpl->fContext.restart();
    fImpl->fContext.poll();
}

uint16 TBOAuthRedirectListener::Port() const { return fImpl->fAcceptor.local_endpoint().port(); }

void TBOAuthRedirectListener::RunFor(std::chrono::milliseconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!HasRequest()) {
        // A context that has stopped runs no handlers until restart is called, so each slice
        // begins with it.
        fImpl->fContext.restart();
        // Short slices, so a captured request ends the wait at once.
        const auto now = std::chrono::steady_clock::now();
        if (now >= until) break;
        fImpl->fContext.run_for(std::min<std::chrono::steady_clock::duration>(until - now, std::chrono::milliseconds(50)));
    }
    // The answer to the captured request goes out before the caller moves on.
    fImpl->fContext.restart();
    fImpl->fContext.poll();
}

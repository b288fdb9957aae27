// The OAuth authorisation-code wait: a client of the test's own plays the browser that is
// redirected to the loopback listener.

#include "HeldLoopbackPort.h"
#include "ITBURLAccess.h"
#include "ModelHostTest.h"
#include "TBOAuthRedirectListener.h"

#include "objectmodel/Utils.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

// Sends one request to 127.0.0.1:`port` once something listens there (tries for up to 30
// seconds) and answers what came back; empty when nothing could connect.
std::string Ask(int port, const std::string& request)
{
    // A steady clock keeps the 30 seconds right even if the system time is changed meanwhile.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
        const int client = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        // The browser thread may get here before the listener is up, so a refusal only means
        // trying again. Each try takes a new socket, because the state of one whose connect failed
        // is not specified.
        if (connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(client);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        // Without MSG_NOSIGNAL a connection already closed by the other side would raise SIGPIPE
        // and end the whole test program.
        send(client, request.data(), request.size(), MSG_NOSIGNAL);
        std::string answer;
        char buffer[512];
        // Reads until the other side closes (0) or an error (-1), so Ask returns only once the
        // listener has ended the connection.
        for (ssize_t n; (n = recv(client, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<size_t>(n));
        close(client);
        return answer;
    }
    return std::string();
}

class TBOAuthWaitTest : public ModelHostTest {
protected:
    TBOAuthWaitTest() : ModelHostTest("oauth") {}
    void HostStarted() override { fAccess = Utils<ITBURLAccess>().get(); }
    // The utility service, borrowed: it lives as long as the host.
    ITBURLAccess* fAccess = nullptr;
};

}  // namespace

TEST_F(TBOAuthWaitTest, TheFirstRequestWithTheCodeEndsTheWaitAndIsRedirected)
{
    // The wait opens its own listener on this port, which a port held with the default sharing
    // would refuse.
    const HeldLoopbackPort reserved(HeldLoopbackPort::Sharing::kShareWithReusingListener);
    const int port = reserved.Port();
    ASSERT_NE(port, 0);
    // The wait blocks the test's thread, so the browser needs one of its own. Its requests go out
    // strictly in turn, since Ask returns only when the answer is complete: two that must not end
    // the wait, then the one that must.
    auto browser = std::async(std::launch::async, [port] {
        std::vector<std::string> answers;
        answers.push_back(Ask(port, "GET /favicon.ico HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
        // Carries a code, but its state differs from the s1 in the authorisation address.
        answers.push_back(Ask(port, "GET /?code=planted&state=other HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
        answers.push_back(Ask(port, "GET /?code=xyz&state=s1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
        return answers;
    });
    std::string received;
    // The redirect address holds a line break on purpose, to see whether it could add a header to
    // the answer.
    const int32 result = fAccess->oathgetauthrorizationcode("https://auth.example/authorize?client_id=c&state=s1", port,
                                                            {}, 30, received, "http://127.0.0.1/done\r\nX: y");
    const std::vector<std::string> answers = browser.get();
    EXPECT_EQ(result, 0);
    // Finding the text at position 0 with rfind(text, 0) means "starts with"; the checks on the
    // answers work the same way.
    EXPECT_EQ(received.rfind("GET /?code=xyz&state=s1 HTTP/1.1\r\n", 0), 0u) << received;
    EXPECT_EQ(answers[0].rfind("HTTP/1.1 404", 0), 0u) << answers[0];
    EXPECT_EQ(answers[1].rfind("HTTP/1.1 404", 0), 0u) << "a code of another flow is refused";
    // The line break is dropped, so "done", CR LF, "X: y" becomes "doneX: y" within the one
    // Location line, and no X header appears.
    EXPECT_EQ(answers[2].rfind("HTTP/1.1 303 See Other\r\nLocation: http://127.0.0.1/doneX: y\r\n", 0), 0u)
        << answers[2];
    EXPECT_NE(answers[2].find("\r\n\r\n"), std::string::npos);
    const auto opened = HeadlessUser::Get().GetRecord(UserEventKind::kExternal);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].fText.GetUTF8String(), "https://auth.example/authorize?client_id=c&state=s1");
    EXPECT_EQ(fAccess->GetLastHTTPErrorCode(), 200);
}

TEST_F(TBOAuthWaitTest, AWaitOfNothingCancellingAndABusyPortEndAtOnce)
{
    const HeldLoopbackPort reserved(HeldLoopbackPort::Sharing::kShareWithReusingListener);
    ASSERT_NE(reserved.Port(), 0);
    std::string received = "stale";
    // A limit of zero seconds returns 0 at once, and the "stale" text must be gone although no
    // request came.
    EXPECT_EQ(fAccess->oathgetauthrorizationcode("https://auth.example/a", reserved.Port(), {}, 0, received, "x"), 0);
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(HeadlessUser::Get().GetRecord(UserEventKind::kExternal).size(), 1u) << "the browser still opens";

    // Queued beforehand because the next call blocks. The cancel gives 1 long before the 60
    // seconds are over.
    HeadlessUser::Get().QueueProgressCancel(PMString("Waiting for authorisation"), 1);
    EXPECT_EQ(fAccess->oathgetauthrorizationcode("https://auth.example/a", reserved.Port(), {}, 60, received, "x"), 1);
    EXPECT_TRUE(received.empty());

    // Asked for port 0, the listener takes one the system chooses and reports it through Port().
    // It stays alive during the next call, which therefore finds the port taken and answers -1.
    TBOAuthRedirectListener holder(0, "x");
    EXPECT_EQ(fAccess->oathgetauthrorizationcode("https://auth.example/a", holder.Port(), {}, 5, received, "x"), -1);
    // The zero wait and the cancelled wait opened one browser each; the busy port added none.
    EXPECT_EQ(HeadlessUser::Get().GetRecord(UserEventKind::kExternal).size(), 2u) << "no browser without a listener";
}

// Downloads over HTTP from a server of the test's own on 127.0.0.1.

#include "LocalHTTPServer.h"
#include "TBHTTPClient.h"

#include "base/IDFile.h"
#include "base/PMString.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Binary mode and stream buffer iterators, which skip no whitespace, keep the exact bytes. A file
// that cannot be opened gives an empty string.
std::string ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Google Test builds a new fixture object per test, so each one downloads into its own empty
// folder and can look for leftovers beside the target file.
class TBHTTPClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One folder per test: CTest runs the tests of this program side by side.
        fFolder = std::filesystem::temp_directory_path() /
                  (std::string("tz-httpclient-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed never reached TearDown, so its folder may still be here.
        // remove_all does nothing when the path does not exist.
        std::filesystem::remove_all(fFolder);
        std::filesystem::create_directories(fFolder);
    }
    void TearDown() override { std::filesystem::remove_all(fFolder); }

    std::filesystem::path fFolder;
};

}  // namespace

TEST_F(TBHTTPClientTest, GetWritesTheWholeBodyToTheFile)
{
    std::string body("\x89PNG\r\n\x1a\n", 8);
    // The odd factor 7 runs through all 256 byte values in 256 steps. The first is zero, so code
    // that took the body for a C string would stop after 8 of the 100008 bytes.
    for (int i = 0; i < 100000; ++i) body.push_back(static_cast<char>(i * 7));
    // The first map gives bodies by path, the second complete responses. This Location has no
    // scheme or host, so the client has to resolve it against the address it asked.
    LocalHTTPServer server({{"/images/logo.png", body}},
                           {{"/logo.png",
                             "HTTP/1.1 301 Moved Permanently\r\nLocation: /images/logo.png\r\n"
                             "Content-Length: 0\r\nConnection: close\r\n\r\n"}});
    const auto file = fFolder / "logo.png";
    for (const char* path : {"/images/logo.png", "/logo.png"}) {
        // Without this the second pass could succeed on the file that the first one left.
        std::filesystem::remove(file);
        PMString error;
        ASSERT_TRUE(TBHTTPClient::GetToFile(PMString(server.URL(path).c_str()), IDFile(file), error))
            << path << ": " << error.GetUTF8String();
        EXPECT_EQ(ReadAll(file), body) << path;
        EXPECT_FALSE(std::filesystem::exists(fFolder / "logo.png.part")) << path;
    }
}

TEST_F(TBHTTPClientTest, FailuresGiveAnErrorTextAndLeaveTheFileAsItWas)
{
    // A port bound but not listening refuses connections for as long as we hold it, so no
    // other test can take it over meanwhile.
    const int reserved = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(reserved, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still 0 from the empty initializer, which asks the system for a free one.
    // getsockname then overwrites the address with the port that was chosen.
    ASSERT_EQ(bind(reserved, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(getsockname(reserved, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const int closedPort = ntohs(address.sin_port);
    // Closes the socket on each way out of the test from here on. It is declared before the server
    // and so destroyed after it, which keeps the port reserved through the last case.
    struct CloseAtEnd {
        int fd;
        ~CloseAtEnd() { close(fd); }
    } closeAtEnd{reserved};
    // The length is taken from the body, so the two agree. The head may carry further header
    // lines, such as Location, because the line break after it ends whichever comes last.
    const auto answer = [](const std::string& head, const std::string& body) {
        return "HTTP/1.1 " + head + "\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    };
    LocalHTTPServer server({}, {
                                   {"/moved.png", answer("302 Found\r\nLocation: file:///etc/hostname", "see there")},
                                   {"/nowhere.png", answer("302 Found", "<html>moved</html>")},
                                   {"/choices.png", answer("300 Multiple Choices", "<html>pick one</html>")},
                               });
    const std::string refused = "http://127.0.0.1:" + std::to_string(closedPort) + "/a.png";
    const struct {
        std::string url;
        const char* inError;
    } cases[] = {
        {server.URL("/missing.png"), "404"},
        // A redirect may lead to web addresses only.
        {server.URL("/moved.png"), "/moved.png"},
        // A redirect that cannot be followed is no image.
        {server.URL("/nowhere.png"), "302"},
        {server.URL("/choices.png"), "300"},
        {refused, "127.0.0.1"},
        {"file:///etc/hostname", "file:///etc/hostname"},
        {"", "no URL"},
    };
    const auto file = fFolder / "kept.png";
    for (const auto& c : cases) {
        // The temporary stream is destroyed at the end of this statement, so "old" is written and
        // the file closed before the download starts.
        std::ofstream(file, std::ios::binary) << "old";
        PMString error;
        EXPECT_FALSE(TBHTTPClient::GetToFile(PMString(c.url.c_str()), IDFile(file), error)) << c.url;
        EXPECT_NE(error.GetUTF8String().find(c.inError), std::string::npos) << c.url << ": " << error.GetUTF8String();
        EXPECT_EQ(ReadAll(file), "old") << c.url;
        EXPECT_FALSE(std::filesystem::exists(fFolder / "kept.png.part")) << c.url;
    }
}

// A download is cut at its size limit, whether the server announced the size or not, and at
// its time limit; the cut is reported and leaves no part of the body behind.
TEST_F(TBHTTPClientTest, DownloadsAreCutAtTheirSizeAndTimeLimits)
{
    const std::string body(3000, 'x');
    // Without a Content-Length, the size of /unannounced.tif shows only as the bytes arrive.
    // /endless.tif promises 5000 bytes but has 3000, and the last argument names it as the path
    // whose response stays unfinished.
    LocalHTTPServer server({{"/announced.tif", body}, {"/fits.tif", std::string(1000, 'y')}},
                           {{"/unannounced.tif", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body},
                            {"/endless.tif", "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + body}},
                           {"/endless.tif"});
    TBHTTPClient::Limits limits;
    limits.fMaxBytes = 1000;
    limits.fTimeoutSeconds = 1;
    const auto file = fFolder / "kept.tif";
    const struct {
        const char* path;
        const char* inError;
    } cases[] = {
        {"/announced.tif", "larger than the limit of 1000 bytes"},
        {"/unannounced.tif", "larger than the limit of 1000 bytes"},
    };
    for (const auto& c : cases) {
        std::ofstream(file, std::ios::binary) << "old";
        PMString error;
        EXPECT_FALSE(TBHTTPClient::GetToFile(PMString(server.URL(c.path).c_str()), IDFile(file), error, limits))
            << c.path;
        EXPECT_NE(error.GetUTF8String().find(c.inError), std::string::npos) << c.path << ": " << error.GetUTF8String();
        EXPECT_EQ(ReadAll(file), "old") << c.path;
        EXPECT_FALSE(std::filesystem::exists(fFolder / "kept.tif.part")) << c.path;
    }

    // The body is exactly 1000 bytes against a limit of 1000, so the limit itself is still
    // allowed. This success replaces the "old" content.
    PMString error;
    EXPECT_TRUE(TBHTTPClient::GetToFile(PMString(server.URL("/fits.tif").c_str()), IDFile(file), error, limits))
        << error.GetUTF8String();
    EXPECT_EQ(ReadAll(file), std::string(1000, 'y'));

    // The server sends part of the body and then nothing more, for as long as it runs.
    limits.fMaxBytes = 1000000;
    // The size limit now lies above the 5000 announced bytes, so the one-second limit is what ends
    // this download. The file must still hold the 1000 bytes of the previous one.
    EXPECT_FALSE(TBHTTPClient::GetToFile(PMString(server.URL("/endless.tif").c_str()), IDFile(file), error, limits));
    EXPECT_NE(error.GetUTF8String().find("took longer than the limit of 1 seconds"), std::string::npos)
        << error.GetUTF8String();
    EXPECT_EQ(ReadAll(file), std::string(1000, 'y'));
    EXPECT_FALSE(std::filesystem::exists(fFolder / "kept.tif.part"));
}

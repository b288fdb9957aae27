#pragma once
// A small HTTP server on 127.0.0.1 on a port of the system's choosing, serving fixed
// bodies by path (anything else is 404), one connection at a time, on a thread of its own.
// Paths of `raw` are answered with their text as it stands: status line, headers and body.
// Paths of `held` keep their connection open after the answer until the server stops, as a
// server that never finishes its body would.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <thread>

class LocalHTTPServer {
public:
    explicit LocalHTTPServer(std::map<std::string, std::string> bodies, std::map<std::string, std::string> raw = {},
                             std::set<std::string> held = {})
        : fBodies(std::move(bodies)), fRaw(std::move(raw)), fHeld(std::move(held))
    {
        fListener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        if (bind(fListener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return;
        if (listen(fListener, 8) != 0) return;
        socklen_t length = sizeof address;
        getsockname(fListener, reinterpret_cast<sockaddr*>(&address), &length);
        fPort = ntohs(address.sin_port);
        fThread = std::thread([this] { Serve(); });
    }

    ~LocalHTTPServer()
    {
        fStopping = true;
        shutdown(fListener, SHUT_RDWR);
        if (fThread.joinable()) fThread.join();
        close(fListener);
    }

    LocalHTTPServer(const LocalHTTPServer&) = delete;
    LocalHTTPServer& operator=(const LocalHTTPServer&) = delete;

    int Port() const { return fPort; }
    std::string URL(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(fPort) + path; }

private:
    void Serve()
    {
        while (!fStopping) {
            const int connection = accept(fListener, nullptr, nullptr);
            if (connection < 0) return;
            Answer(connection);
            close(connection);
        }
    }

    void Answer(int connection)
    {
        std::string request;
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t read = recv(connection, buffer, sizeof buffer, 0);
            if (read <= 0) return;
            request.append(buffer, static_cast<size_t>(read));
        }
        const size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        std::string answer;
        if (const auto raw = fRaw.find(path); raw != fRaw.end()) {
            answer = raw->second;
        } else {
            const auto found = fBodies.find(path);
            const std::string body = found != fBodies.end() ? found->second : std::string("not here");
            answer = found != fBodies.end() ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n";
            answer += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        }
        size_t sent = 0;
        while (sent < answer.size()) {
            const ssize_t wrote = send(connection, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
            if (wrote <= 0) return;
            sent += static_cast<size_t>(wrote);
        }
        if (fHeld.count(path) == 0) return;
        while (!fStopping) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    std::map<std::string, std::string> fBodies;
    std::map<std::string, std::string> fRaw;
    std::set<std::string> fHeld;
    int fListener = -1;
    int fPort = 0;
    std::atomic<bool> fStopping{false};
    std::thread fThread;
};

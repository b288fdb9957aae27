#pragma once
// A port on 127.0.0.1 chosen by the system and held, bound but never listening, for as long
// as the object lives: no other program is given it meanwhile, and connections to it are
// refused. Held shareable, a listener that binds with address reuse on may still take it,
// so code that opens its own listener can be handed a port nobody else can take first
// (probing a free port and letting it go leaves a gap in which another program can).

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

class HeldLoopbackPort {
public:
    enum class Sharing { kRefuseOthers, kShareWithReusingListener };

    explicit HeldLoopbackPort(Sharing sharing = Sharing::kRefuseOthers) : fSocket(socket(AF_INET, SOCK_STREAM, 0))
    {
        if (sharing == Sharing::kShareWithReusingListener) {
            const int on = 1;
            setsockopt(fSocket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(fSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            getsockname(fSocket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            fPort = ntohs(address.sin_port);
    }
    ~HeldLoopbackPort() { close(fSocket); }
    HeldLoopbackPort(const HeldLoopbackPort&) = delete;
    HeldLoopbackPort& operator=(const HeldLoopbackPort&) = delete;

    // 0 when no port could be held.
    int Port() const { return fPort; }

private:
    int fSocket;
    int fPort = 0;
};

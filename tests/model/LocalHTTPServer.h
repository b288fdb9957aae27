/*
 * Runs a small HTTP server inside the test process and answers from tables that the test fills in.
 * The constructor binds the port and starts the listening thread, and the pool's threads then pass
 * each routed request to Answer, which records it and tries the path's settings in a fixed order.
 * The tables, the record and the flags are shared between the test and those threads under one
 * mutex, while the two counters are atomic. Bodies that stream or hold are sent after Answer has
 * returned and take the mutex again only to wait. The destructor has to wake the waiting threads
 * before it can join.
 */
#pragma once
// An HTTP server of the test's own on 127.0.0.1, on a port the system chooses, serving on
// threads of its own until it goes out of scope (cpp-httplib). It answers:
// - `bodies`: GET and HEAD of a path with its body (200); any other path is 404;
// - `raw`: a path with the status line, headers and body written in the text (a header
//   block without Content-Length sends the body chunked, without an announced length);
// - `held`: paths whose answer stops after the body written and keeps the connection until
//   the server stops, as a server that never finishes its body would.
// Further behaviour is set per path before the first request: Last-Modified times, a
// refused HEAD (405), basic or digest (MD5, qop "auth") authentication, Set-Cookie, a
// status of its own, a delay, a gate that holds the first answers until enough requests
// are being answered at once.
// Every request is recorded (method, path, headers, body), and the most requests served at once
// are counted.

#include <httplib.h>
#include <openssl/evp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

class LocalHTTPServer {
public:
    using Bodies = std::map<std::string, std::string>;
    // A copy of what arrived, which stays valid after httplib has dropped the request.
    struct Request {
        std::string fMethod;
        std::string fPath;  // with the query
        std::multimap<std::string, std::string> fHeaders;
        std::string fBody;
        std::string Header(const std::string& name) const
        {
            // The multimap orders its keys with case, but header names ignore case, so the entries
            // are compared one by one. The first match wins, and an absent header reads the same
            // as an empty one.
            for (const auto& [key, value] : fHeaders)
                if (EqualsIgnoringCase(key, name)) return value;
            return std::string();
        }
    };

    explicit LocalHTTPServer(std::map<std::string, std::string> bodies, std::map<std::string, std::string> raw = {},
                             std::set<std::string> held = {}, int threads = 16)
        : fBodies(std::move(bodies)), fRaw(std::move(raw)), fHeld(std::move(held))
    {
        // A connection occupies one pool thread, so `threads` limits how many requests can be
        // answered at once. A gate set higher than that is passed only by its timeout.
        fServer.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
        const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
            Answer(request, response);
        };
        // httplib sends HEAD requests to the GET handlers too, so HEAD needs no line of its own.
        fServer.Get(".*", handler);
        fServer.Post(".*", handler);
        fServer.Put(".*", handler);
        fServer.Options(".*", handler);
        // Bound before the thread starts, so fPort is fixed by then and Port and URL can read it
        // without the lock.
        fPort = fServer.bind_to_any_port("127.0.0.1");
        fThread = std::thread([this] { fServer.listen_after_bind(); });
        // A stop before the accept loop runs would be lost, and the loop would then never
        // end: the server is ready only once it runs.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!fServer.is_running() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    }

    ~LocalHTTPServer()
    {
        {
            // The flag is set under the lock: a waiter that has just tested it but is not yet
            // asleep would otherwise miss the notification.
            std::lock_guard<std::mutex> lock(fLock);
            fStopping = true;
        }
        // Wakes held bodies and running delays; the next call wakes answers waiting at the gate.
        // Without these, pool threads would stay blocked and the join below would wait for them.
        fStopped.notify_all();
        fArrived.notify_all();
        fServer.stop();
        if (fThread.joinable()) fThread.join();
    }

    // The handlers and the listening thread keep a pointer to this object, so it must stay where
    // it was built.
    LocalHTTPServer(const LocalHTTPServer&) = delete;
    LocalHTTPServer& operator=(const LocalHTTPServer&) = delete;

    int Port() const { return fPort; }
    std::string URL(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(fPort) + path; }

    // Settings of a path; set them before requests come.
    void SetBody(const std::string& path, const std::string& body) { Locked([&] { fBodies[path] = body; }); }
    // Takes seconds since the epoch; HTTPDate turns them into the header's text.
    void SetLastModified(const std::string& path, time_t time) { Locked([&] { fLastModified[path] = time; }); }
    // Holds for all paths, as the delay and the gate do, and is checked before authentication.
    void RefuseHead(bool refuse) { Locked([&] { fRefuseHead = refuse; }); }
    void RequireBasic(const std::string& path, const std::string& user, const std::string& password)
    {
        Locked([&] { fBasic[path] = {user, password}; });
    }
    void RequireDigest(const std::string& path, const std::string& user, const std::string& password)
    {
        Locked([&] { fDigest[path] = {user, password}; });
    }
    // The text is sent as it stands as the header's value, attributes included.
    void SetCookie(const std::string& path, const std::string& cookie) { Locked([&] { fCookies[path] = cookie; }); }
    // A status set here takes precedence over the path's raw text and body, but comes after
    // authentication.
    void SetStatus(const std::string& path, int status, const std::string& body)
    {
        Locked([&] { fStatus[path] = {status, body}; });
    }
    // Every answer waits this long first.
    void SetDelay(std::chrono::milliseconds delay) { Locked([&] { fDelay = delay; }); }
    // Answers wait until `count` requests are being answered at once, then none waits
    // again: a client that runs transfers side by side is seen to, however slow the
    // machine. A client that never gets there is let through after 30 seconds, so its test
    // fails on what it counts instead of hanging.
    void HoldUntilAtOnce(int count) { Locked([&] { fGate = count; }); }

    // Returns a copy made under the lock, so a test may look while requests are still coming in.
    std::vector<Request> Requests() const
    {
        std::lock_guard<std::mutex> lock(fLock);
        return fRequests;
    }
    std::vector<std::string> Methods(const std::string& path) const
    {
        // The path is compared with the recorded target, query included: a request for "/a?x=1" is
        // not listed under "/a".
        std::vector<std::string> methods;
        for (const Request& request : Requests())
            if (request.fPath == path) methods.push_back(request.fMethod);
        return methods;
    }
    // The highest number of Answer calls running together since the start; it never goes down.
    // Time spent sending a streamed body afterwards is not counted.
    int MostAtOnce() const { return fMostAtOnce; }

    static std::string HTTPDate(time_t time)
    {
        char text[64];
        struct tm fields {};
        // gmtime_r fills a local struct, where gmtime would share one between the pool's threads.
        // Time 0 gives "Thu, 01 Jan 1970 00:00:00 GMT" in the C locale.
        gmtime_r(&time, &fields);
        std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &fields);
        return text;
    }

private:
    static bool EqualsIgnoringCase(const std::string& a, const std::string& b)
    {
        // The sizes are compared first because std::equal reads as many characters of b as a has.
        // The casts keep bytes above 127 from reaching tolower as negative values.
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    }

    // Encodes three bytes as four digits of six bits each. "a:b" is 0x613A62, which splits into
    // 24, 19, 41 and 34 and gives "YTpi". An empty input gives an empty text.
    static std::string Base64(const std::string& in)
    {
        static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string out;
        size_t i = 0;
        // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
        // bytes.
        for (; i + 2 < in.size(); i += 3) {
            const unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8 | (unsigned char)in[i + 2];
            out += {kDigits[v >> 18], kDigits[(v >> 12) & 63], kDigits[(v >> 6) & 63], kDigits[v & 63]};
        }
        // One byte left over gives two digits and "==", two give three digits and "=": "a" becomes
        // "YQ==" and "a:" becomes "YTo=". A length divisible by three gets no padding.
        if (i + 1 == in.size()) {
            const unsigned v = (unsigned char)in[i] << 16;
            out += {kDigits[v >> 18], kDigits[(v >> 12) & 63], '=', '='};
        } else if (i + 2 == in.size()) {
            const unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8;
            out += {kDigits[v >> 18], kDigits[(v >> 12) & 63], kDigits[(v >> 6) & 63], '='};
        }
        return out;
    }

    // Gives 32 lower-case hex digits. The case matters, because digest authentication hashes these
    // texts again and compares the results as text.
    static std::string MD5Hex(const std::string& in)
    {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_Digest(in.data(), in.size(), digest, &length, EVP_md5(), nullptr);
        static const char* kHex = "0123456789abcdef";
        std::string out;
        for (unsigned int i = 0; i < length; ++i) out += {kHex[digest[i] >> 4], kHex[digest[i] & 15]};
        return out;
    }

    // The name=value and name="value" pairs after "Digest "; an empty map when it is no digest.
    static std::map<std::string, std::string> DigestFields(const std::string& header)
    {
        std::map<std::string, std::string> fields;
        if (header.rfind("Digest ", 0) != 0) return fields;
        // 7 is the length of "Digest ", so reading starts at the first pair.
        size_t at = 7;
        while (at < header.size()) {
            at = header.find_first_not_of(" ,", at);
            if (at == std::string::npos) break;
            const size_t equals = header.find('=', at);
            if (equals == std::string::npos) break;
            const std::string name = header.substr(at, equals - at);
            std::string value;
            at = equals + 1;
            // A quoted value runs to the next quote and may contain commas, as a uri can. An
            // unquoted one, such as nc=00000001, ends at the comma or at the end of the header.
            if (at < header.size() && header[at] == '"') {
                const size_t close = header.find('"', at + 1);
                // Without a closing quote reading stops, and the pairs found so far are returned.
                if (close == std::string::npos) break;
                value = header.substr(at + 1, close - at - 1);
                at = close + 1;
            } else {
                const size_t comma = header.find(',', at);
                value = header.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
                at = comma == std::string::npos ? header.size() : comma;
            }
            fields[name] = value;
        }
        return fields;
    }

    bool DigestMatches(const std::string& method, const std::string& target, const std::string& header,
                       const std::pair<std::string, std::string>& credentials) const
    {
        // A copy that is not const, because operator[] adds an empty entry for a missing name. A
        // missing field then fails its comparison below without a check of its own.
        auto fields = DigestFields(header);
        // The uri must equal the request's target with its query, since the client's hash was made
        // over that text.
        if (fields["username"] != credentials.first || fields["realm"] != kDigestRealm || fields["nonce"] != fNonce ||
            fields["uri"] != target || fields["qop"] != "auth" || fields["nc"].empty() || fields["cnonce"].empty())
            return false;
        // Repeats the client's calculation for qop "auth": one hash over user, realm and password,
        // one over method and uri, and a last one joining both with the nonce, the count and the
        // client's nonce. A difference in any part changes the result.
        const std::string ha1 = MD5Hex(credentials.first + ":" + kDigestRealm + ":" + credentials.second);
        const std::string ha2 = MD5Hex(method + ":" + fields["uri"]);
        const std::string expected =
            MD5Hex(ha1 + ":" + fNonce + ":" + fields["nc"] + ":" + fields["cnonce"] + ":auth:" + ha2);
        return fields["response"] == expected;
    }

    static std::string NewNonce()
    {
        std::random_device random;
        // Hashing the random numbers gives hex digits only, which can stand inside the header's
        // quotes without escaping.
        return MD5Hex(std::to_string(random()) + ":" + std::to_string(random()));
    }

    template <class F>
    void Locked(F&& f)
    {
        // The mutex is not recursive, so f must not call a method that locks again.
        std::lock_guard<std::mutex> lock(fLock);
        f();
    }

    void Answer(const httplib::Request& request, httplib::Response& response)
    {
        // Counted before the lock is taken, so that requests queueing for it are part of the
        // number.
        const int now = ++fAtOnce;
        // Raises the maximum without a lock. If another thread changes it first, the failed
        // exchange loads the new value into `most`, and the loop ends once that is at least `now`:
        // with now 3 and most 2 it stores 3, but if a 4 got in first it leaves that alone.
        for (int most = fMostAtOnce; now > most && !fMostAtOnce.compare_exchange_weak(most, now);) {
        }
        // Lowers the count on whichever return is taken below.
        struct Leave {
            std::atomic<int>& fCount;
            ~Leave() { --fCount; }
        } leave{fAtOnce};

        Request seen;
        seen.fMethod = request.method;
        seen.fPath = request.target;
        for (const auto& header : request.headers) seen.fHeaders.insert(header);
        seen.fBody = request.body;
        std::unique_lock<std::mutex> lock(fLock);
        fRequests.push_back(seen);
        // Tells answers waiting at the gate to test the maximum again, which this request may just
        // have raised.
        fArrived.notify_all();
        if (fGate > 0) {
            // The wait releases the lock, without which no further request could get in. With a
            // gate of 3, two requests sleep here and the third raises the maximum to 3 and passes
            // straight through.
            fArrived.wait_for(lock, std::chrono::seconds(30), [this] { return fStopping || fMostAtOnce >= fGate; });
            // Opens the gate for good. The others' condition becomes maximum >= 0, which holds, so
            // they pass too, also when the first one left because of the timeout.
            fGate = 0;
            fArrived.notify_all();
        }
        // This wait releases the lock as well, so several delays run side by side, and a stopping
        // server cuts them short.
        if (fDelay.count() > 0) fStopped.wait_for(lock, fDelay, [this] { return fStopping; });
        // The path without the query, which is the key of the settings; the record above keeps the
        // full target.
        const std::string& path = request.path;

        if (request.method == "HEAD" && fRefuseHead) {
            response.status = 405;
            return;
        }
        // Authentication comes before the other settings, so a 401 carries neither the cookie nor
        // the Last-Modified time.
        if (const auto basic = fBasic.find(path); basic != fBasic.end()) {
            const std::string expected =
                "Basic " + Base64(basic->second.first + ":" + basic->second.second);
            if (request.get_header_value("Authorization") != expected) {
                response.status = 401;
                response.set_header("WWW-Authenticate", "Basic realm=\"test\"");
                response.set_content("who are you", "text/plain");
                return;
            }
        }
        if (const auto digest = fDigest.find(path); digest != fDigest.end()) {
            // A first request without credentials fails here and gets the nonce with the 401; the
            // client then repeats it with a digest. Such an exchange therefore leaves two requests
            // in the record.
            if (!DigestMatches(request.method, request.target, request.get_header_value("Authorization"),
                               digest->second)) {
                response.status = 401;
                response.set_header("WWW-Authenticate", std::string("Digest realm=\"") + kDigestRealm +
                                                            "\", nonce=\"" + fNonce +
                                                            "\", qop=\"auth\", algorithm=MD5");
                response.set_content("who are you", "text/plain");
                return;
            }
        }
        // The cookie and the modification time are set before the body is chosen, so they go out
        // with a set status, a raw text, a plain body or the 404 alike.
        if (const auto cookie = fCookies.find(path); cookie != fCookies.end())
            response.set_header("Set-Cookie", cookie->second);
        if (const auto modified = fLastModified.find(path); modified != fLastModified.end())
            response.set_header("Last-Modified", HTTPDate(modified->second));
        if (const auto status = fStatus.find(path); status != fStatus.end()) {
            response.status = status->second.first;
            response.set_content(status->second.second, "text/html");
            return;
        }
        if (const auto raw = fRaw.find(path); raw != fRaw.end()) {
            // fHeld is looked up only here, so a held path needs a raw text to have an effect.
            AnswerRaw(raw->second, fHeld.count(path) > 0, response);
            return;
        }
        const auto body = fBodies.find(path);
        if (body == fBodies.end()) {
            response.status = 404;
            response.set_content("not here", "text/plain");
            return;
        }
        response.set_content(body->second, "application/octet-stream");
    }

    void AnswerRaw(const std::string& text, bool held, httplib::Response& response)
    {
        // An empty line separates head and body. Without one, the whole text is the head and the
        // body is empty.
        const size_t headEnd = text.find("\r\n\r\n");
        const std::string head = text.substr(0, headEnd);
        const std::string body = headEnd == std::string::npos ? std::string() : text.substr(headEnd + 4);
        const size_t space = head.find(' ');
        // Reads the three characters after the first space: "HTTP/1.1 206 Partial Content" gives
        // 206. stoi throws when no number stands there.
        response.status = std::stoi(head.substr(space + 1, 3));
        long announced = -1;
        // `at` points to the line break before the header to be read. Starting at the first break
        // skips the status line, and a head without further lines ends the loop at once.
        for (size_t at = head.find("\r\n"); at != std::string::npos;) {
            const size_t next = head.find("\r\n", at + 2);
            const std::string line = head.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
            at = next;
            const size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            const std::string name = line.substr(0, colon);
            const std::string value = line.substr(line.find_first_not_of(' ', colon + 1));
            // Content-Length and Connection are not copied, because httplib writes these itself.
            // The length is remembered to choose the way of sending below.
            if (EqualsIgnoringCase(name, "Content-Length")) announced = std::stol(value);
            else if (!EqualsIgnoringCase(name, "Connection")) response.set_header(name, value);
        }
        // Called while the body is being sent, after this method has returned, so `held` is
        // captured by value. A held answer sleeps here until the destructor sets fStopping.
        const auto hold = [this, held]() {
            if (!held) return;
            std::unique_lock<std::mutex> lock(fLock);
            fStopped.wait(lock, [this] { return fStopping; });
        };
        // No announced length means a chunked body: it is written, held if asked for, and then
        // closed properly by done().
        if (announced < 0) {
            response.set_chunked_content_provider("application/octet-stream",
                                                  [body, hold](size_t, httplib::DataSink& sink) {
                                                      sink.write(body.data(), body.size());
                                                      hold();
                                                      sink.done();
                                                      return true;
                                                  });
            return;
        }
        // Here httplib announces the body's real size, so the number written in the text counts
        // only for held paths.
        if (!held) {
            response.set_content(body, "application/octet-stream");
            return;
        }
        // Announces the length from the text but writes just the body given: with Content-Length
        // 100 and ten bytes, the client gets ten and waits for ninety. Returning false after the
        // hold makes httplib give up the answer instead of asking for the rest.
        response.set_content_provider(static_cast<size_t>(announced), "application/octet-stream",
                                      [body, hold](size_t offset, size_t, httplib::DataSink& sink) {
                                          if (offset == 0) sink.write(body.data(), body.size());
                                          hold();
                                          return false;
                                      });
    }

    std::map<std::string, std::string> fBodies;
    std::map<std::string, std::string> fRaw;
    std::set<std::string> fHeld;
    std::map<std::string, time_t> fLastModified;
    std::map<std::string, std::pair<std::string, std::string>> fBasic;
    std::map<std::string, std::pair<std::string, std::string>> fDigest;
    static constexpr const char* kDigestRealm = "test";
    // One value for the server's whole life, so a digest made for another server object does not
    // match.
    const std::string fNonce = NewNonce();
    std::map<std::string, std::string> fCookies;
    std::map<std::string, std::pair<int, std::string>> fStatus;
    bool fRefuseHead = false;
    std::chrono::milliseconds fDelay{0};
    std::vector<Request> fRequests;
    std::atomic<int> fAtOnce{0};
    std::atomic<int> fMostAtOnce{0};
    // Mutable so that the const Requests can lock it. It guards the settings, the record, fGate
    // and fStopping.
    mutable std::mutex fLock;
    // Signalled only when the server stops; delays and held bodies wait on it.
    std::condition_variable fStopped;
    std::condition_variable fArrived;
    // 0 means that no gate is set or that it has been opened.
    int fGate = 0;
    bool fStopping = false;
    httplib::Server fServer;
    int fPort = 0;
    std::thread fThread;
};

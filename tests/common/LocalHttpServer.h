// A small HTTP server for tests: one thread with a listening socket on an
// ephemeral port of 127.0.0.1, answering one request per connection from a
// table of chosen replies. It stops after a bounded number of requests or a
// bounded time, and at the latest when the test destroys it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

struct HttpReply {
    int status = 200;
    std::string body;
    // Extra header lines, each "Name: value".
    std::vector<std::string> headers;
    // Content-Length to announce: -1 announces the body's true length, -2
    // sends none (the body then ends when the connection closes).
    long long contentLength = -1;
    // Bytes of the body actually sent before the connection is closed; -1
    // sends it all. Less than announced makes an early close.
    long long sendBytes = -1;
    // Chunked transfer; with sendBytes the final chunk is never sent.
    bool chunked = false;
    // Last-Modified header, sent when not empty.
    std::string lastModified;

    static HttpReply Of(int status, std::string body)
    {
        HttpReply reply;
        reply.status = status;
        reply.body = std::move(body);
        return reply;
    }
};

class LocalHttpServer {
public:
    explicit LocalHttpServer(int maxRequests = 64,
                             std::chrono::milliseconds lifetime = std::chrono::seconds(60))
        : m_maxRequests(maxRequests), m_deadline(std::chrono::steady_clock::now() + lifetime)
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        if (m_listen < 0)
            return;
        int yes = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(m_listen, 16) != 0) {
            ::close(m_listen);
            m_listen = -1;
            return;
        }
        socklen_t len = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { Run(); });
    }

    ~LocalHttpServer() { Stop(); }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    bool IsRunning() const { return m_listen >= 0; }
    int Port() const { return m_port; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    std::string Url(const std::string& path) const { return BaseUrl() + path; }

    // Unrouted paths answer 404.
    void Route(const std::string& path, const HttpReply& reply)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_routes[path] = reply;
    }

    int RequestCount() const { return m_requestCount.load(); }
    // The request texts (request line and headers) in the order they came.
    std::vector<std::string> Requests() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }

    void Stop()
    {
        m_stop.store(true);
        if (m_thread.joinable())
            m_thread.join();
        if (m_listen >= 0) {
            ::close(m_listen);
            m_listen = -1;
        }
    }

private:
    void Run()
    {
        while (!m_stop.load() && m_requestCount.load() < m_maxRequests &&
               std::chrono::steady_clock::now() < m_deadline) {
            pollfd pfd{m_listen, POLLIN, 0};
            if (::poll(&pfd, 1, 50) <= 0)
                continue;
            int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd < 0)
                continue;
            Serve(fd);
            ::close(fd);
        }
    }

    void Serve(int fd)
    {
        timeval tv{2, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        std::string request;
        char buf[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                return;
            request.append(buf, static_cast<size_t>(n));
        }
        ++m_requestCount;
        std::string path;
        size_t sp1 = request.find(' ');
        size_t sp2 = sp1 == std::string::npos ? sp1 : request.find(' ', sp1 + 1);
        if (sp2 != std::string::npos)
            path = request.substr(sp1 + 1, sp2 - sp1 - 1);

        HttpReply reply;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back(request.substr(0, request.find("\r\n\r\n")));
            auto it = m_routes.find(path);
            if (it != m_routes.end()) {
                reply = it->second;
            } else {
                reply.status = 404;
                reply.body = "Not Found";
            }
        }

        std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " +
                           Reason(reply.status) + "\r\nConnection: close\r\n";
        if (reply.chunked)
            head += "Transfer-Encoding: chunked\r\n";
        else if (reply.contentLength == -1)
            head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        else if (reply.contentLength >= 0)
            head += "Content-Length: " + std::to_string(reply.contentLength) + "\r\n";
        if (!reply.lastModified.empty())
            head += "Last-Modified: " + reply.lastModified + "\r\n";
        for (const std::string& h : reply.headers)
            head += h + "\r\n";
        head += "\r\n";

        std::string body = reply.body;
        const bool cut = reply.sendBytes >= 0 && reply.sendBytes < static_cast<long long>(body.size());
        if (cut)
            body.resize(static_cast<size_t>(reply.sendBytes));
        std::string out = head;
        if (reply.chunked) {
            // One chunk, and the closing chunk only when nothing was cut.
            if (!reply.body.empty()) {
                char size[32];
                std::snprintf(size, sizeof size, "%zx\r\n", reply.body.size());
                out += size + body;
                if (!cut)
                    out += "\r\n";
            }
            if (!cut)
                out += "0\r\n\r\n";
        } else {
            out += body;
        }
        SendAll(fd, out);
        ::shutdown(fd, SHUT_WR);
        // Let the client read everything before the socket goes away.
        while (::recv(fd, buf, sizeof buf, 0) > 0) {
        }
    }

    static void SendAll(int fd, const std::string& data)
    {
        size_t sent = 0;
        while (sent < data.size()) {
            ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            sent += static_cast<size_t>(n);
        }
    }

    static const char* Reason(int status)
    {
        switch (status) {
        case 200: return "OK";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 400: return "Bad Request";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
        }
    }

    int m_listen = -1;
    int m_port = 0;
    const int m_maxRequests;
    const std::chrono::steady_clock::time_point m_deadline;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requestCount{0};
    mutable std::mutex m_mutex;
    std::map<std::string, HttpReply> m_routes;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};

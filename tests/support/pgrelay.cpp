/*
 * Relays each connection accepted on a loopback port to the PostgreSQL server, with one copying
 * thread per direction, and can sever one connection at a COMMIT. The constructor binds the
 * listening socket and starts the accept thread. Each accepted client gets a Link with both
 * sockets, shared by its two threads and kept in m_links so the destructor can cut it.
 * cutNextCommit arms m_armed, which one client-to-server thread takes by exchanging it back to -1;
 * for AfterCommit the Link's commitSent flag passes the cut to the server-to-client thread.
 */
#include "pgrelay.h"

#include <QByteArray>

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// m_links and both threads hold each Link, so its sockets are closed only when the relay itself
// goes.
struct PgRelay::Link {
    int client = -1;
    int server = -1;
    std::atomic<bool> commitSent{false};
    // Shutdown rather than close wakes a thread blocked in recv or send on either socket with an
    // end of stream, while the descriptors stay valid until ~Link.
    void cut()
    {
        ::shutdown(client, SHUT_RDWR);
        ::shutdown(server, SHUT_RDWR);
    }
    ~Link()
    {
        ::close(client);
        ::close(server);
    }
};

namespace {

// Loops because send may take fewer bytes than asked; MSG_NOSIGNAL turns a vanished peer into a
// failed send instead of SIGPIPE.
bool sendAll(int fd, const char* data, qsizetype n)
{
    while (n > 0) {
        const ssize_t put = ::send(fd, data, size_t(n), MSG_NOSIGNAL);
        if (put <= 0)
            return false;
        data += put;
        n -= put;
    }
    return true;
}

// Reads exactly n bytes; false at the end of the stream.
bool readExactly(int fd, char* data, qsizetype n)
{
    while (n > 0) {
        const ssize_t got = ::recv(fd, data, size_t(n), 0);
        if (got <= 0)
            return false;
        data += got;
        n -= got;
    }
    return true;
}

// Protocol lengths and codes are four bytes in network order; memcpy avoids an unaligned read.
quint32 bigEndian(const char* p)
{
    quint32 v;
    std::memcpy(&v, p, 4);
    return ntohl(v);
}

int connectTo(const QString& host, int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    ::inet_pton(AF_INET, host.toLatin1().constData(), &a.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

// Port 0 lets the kernel pick a loopback port, read back with getsockname; if any step fails
// m_port stays 0 and the accept loop ends at its first failed accept.
PgRelay::PgRelay(const QString& host, int port) : m_host(host == "localhost" ? "127.0.0.1" : host), m_serverPort(port)
{
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(m_listen, 8) == 0
        && ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        m_port = ntohs(a.sin_port);
    m_acceptor = std::thread([this] { acceptLoop(); });
}

// m_stopping is set before the shutdown wakes accept, so the loop ends; after the acceptor is
// joined no thread is added, so m_threads can be walked unlocked.
PgRelay::~PgRelay()
{
    m_stopping = true;
    ::shutdown(m_listen, SHUT_RDWR);
    {
        std::lock_guard lock(m_lock);
        for (const auto& link : m_links)
            link->cut();
    }
    m_acceptor.join();
    for (std::thread& t : m_threads)
        t.join();
    ::close(m_listen);
}

// Cleared before arming so cutHappened reports only this cut.
void PgRelay::cutNextCommit(Cut how)
{
    m_cutDone = false;
    m_armed = int(how);
}

void PgRelay::acceptLoop()
{
    while (!m_stopping) {
        const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return;
        // A client accepted while refusing, or when the server cannot be reached, is closed at
        // once.
        const int server = m_refusing ? -1 : connectTo(m_host, m_serverPort);
        if (server < 0) {
            ::close(client);
            continue;
        }
        auto link = std::make_shared<Link>();
        link->client = client;
        link->server = server;
        std::lock_guard lock(m_lock);
        m_links.push_back(link);
        m_threads.emplace_back([this, link] { clientToServer(link); });
        m_threads.emplace_back([this, link] { serverToClient(link); });
    }
}

// The client's messages, whole: the first ones (SSL or GSS requests, then the start-up message)
// carry no type byte, every later one does. A simple query "COMMIT" is where the cut happens.
void PgRelay::clientToServer(const std::shared_ptr<Link>& link)
{
    // False during start-up, while messages carry no type byte.
    bool typed = false;
    for (;;) {
        QByteArray message(typed ? 5 : 4, '\0');
        if (!readExactly(link->client, message.data(), message.size()))
            break;
        // The length counts itself but not the type byte: for a 'Q' message of length 12, the head
        // is 5 bytes and 8 more are read, 13 in all.
        const quint32 length = bigEndian(message.constData() + (typed ? 1 : 0));
        const qsizetype head = message.size();
        message.resize(head + qsizetype(length) - 4);
        if (!readExactly(link->client, message.data() + head, message.size() - head))
            break;
        if (!typed) {
            const quint32 code = bigEndian(message.constData() + 4);
            // Either request is followed by another untyped message, so only the start-up message
            // ends this phase.
            typed = code != 80877103 && code != 80877104;   // SSLRequest, GSSENCRequest
        } else if (message.at(0) == 'Q' && m_armed >= 0
                   && message.mid(5).trimmed().toUpper().startsWith("COMMIT")) {
            // The exchange lets only one connection take the armed cut, even if several send
            // COMMIT at once.
            const Cut how = Cut(m_armed.exchange(-1));
            if (how == Cut::BeforeCommit) {
                m_cutDone = true;
                link->cut();
                break;
            }
            // For AfterCommit the COMMIT is forwarded below and the first reply ends the
            // connection.
            link->commitSent = true;
            if (how == Cut::WhileCommitting) {
                // Sent whole before the cut: the server reads the COMMIT, then finds its client gone.
                sendAll(link->server, message.constData(), message.size());
                m_cutDone = true;
                link->cut();
                break;
            }
        }
        if (!sendAll(link->server, message.constData(), message.size()))
            break;
    }
    ::shutdown(link->server, SHUT_WR);
}

void PgRelay::serverToClient(const std::shared_ptr<Link>& link)
{
    char buffer[16384];
    for (;;) {
        // Any bytes from the server after commitSent count as the COMMIT's answer and are not
        // forwarded.
        const ssize_t got = ::recv(link->server, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        if (link->commitSent) {
            // The server has answered the COMMIT: the answer is lost with the connection.
            m_cutDone = true;
            link->cut();
            break;
        }
        if (!sendAll(link->client, buffer, got))
            break;
    }
    ::shutdown(link->client, SHUT_WR);
}

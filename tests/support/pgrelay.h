#pragma once
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A relay between the program and the test's PostgreSQL server, on a loopback port of its own,
// that cuts the connection at a chosen moment of the next COMMIT: as a network that drops does,
// the server commits (or not) and the program never hears its answer.
class PgRelay {
public:
    enum class Cut {
        BeforeCommit,   // the COMMIT never reaches the server
        AfterCommit,    // the server commits; its answer is dropped
        WhileCommitting,   // the COMMIT reaches the server, the connection drops before it is done
    };

    PgRelay(const QString& host, int port);
    ~PgRelay();
    PgRelay(const PgRelay&) = delete;
    PgRelay& operator=(const PgRelay&) = delete;

    int port() const { return m_port; }
    // Arms the cut for the next COMMIT of any connection.
    void cutNextCommit(Cut how);
    bool cutHappened() const { return m_cutDone; }
    // While refusing, new connections are closed at once (the server stays away).
    void refuseConnections(bool refuse) { m_refusing = refuse; }

private:
    struct Link;
    void acceptLoop();
    void clientToServer(const std::shared_ptr<Link>& link);
    void serverToClient(const std::shared_ptr<Link>& link);

    QString m_host;
    int m_serverPort = 0;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_refusing{false};
    std::atomic<int> m_armed{-1};
    std::atomic<bool> m_cutDone{false};
    std::mutex m_lock;
    std::vector<std::shared_ptr<Link>> m_links;
    std::vector<std::thread> m_threads;
    std::thread m_acceptor;
};

#pragma once
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

// A scan file read once, front to back, into memory, for every decoder of the page at the same
// time: the whole page and the reduced first view beside it take their bytes from here, so a scan
// on the archive share crosses the network once. The next part is read by whichever decoder
// first needs it; a decoder behind reads what is already there without waiting.
class ScanBytes {
public:
    // Throws AppError (with the reason for the user) when the file cannot be opened.
    explicit ScanBytes(const QString& path);
    ~ScanBytes();
    ScanBytes(const ScanBytes&) = delete;
    ScanBytes& operator=(const ScanBytes&) = delete;

    const QString& path() const { return m_path; }
    // Reads on until at least end bytes are in, or the file ends (or fails to read, which is
    // taken as its end, as a stream reader would); returns how many bytes are in. Thread-safe.
    qint64 ensure(qint64 end);
    // The bytes read so far; the first ensure() results of them never change.
    const unsigned char* data() const { return m_data.get(); }
    // Bytes taken from the file so far (the whole file once every decoder is through).
    qint64 bytesRead() const { return m_available.load(std::memory_order_acquire); }

private:
    QString m_path;
    int m_fd = -1;
    qint64 m_size = 0;
    std::unique_ptr<unsigned char[]> m_data;
    std::atomic<qint64> m_available{0};
    std::mutex m_reading;
    bool m_ended = false;
    // Each part read is progress of the bounded work that made the scan (BoundedIo).
    std::function<void()> m_progress;
};

#include "platform/boundedio.h"
#include "platform/filemove.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The time limit of file operations counts from the last progress, not from the start: a copy
// from a share that is slow but keeps moving takes as long as it takes; one that stops moving is
// given up on.
class TestBoundedIo : public QObject {
    Q_OBJECT

    static constexpr int kLimitMs = 300;
    static constexpr int kBlock = 16 * 1024;

    // A slow source: a pipe that a writer feeds a block at a time, a pause between blocks.
    class SlowSource {
    public:
        SlowSource(const QString& path, int blocks, std::chrono::milliseconds pause, bool stopsAfter)
            : m_path(path)
        {
            ::mkfifo(QFile::encodeName(path).constData(), 0600);
            m_writer = std::thread([this, blocks, pause, stopsAfter, released = m_release.get_future()] {
                const int out = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CLOEXEC);
                const QByteArray block(kBlock, 'p');
                for (int i = 0; i < blocks; ++i) {
                    if (i > 0)
                        std::this_thread::sleep_for(pause);
                    (void)::write(out, block.constData(), size_t(block.size()));
                }
                if (stopsAfter)
                    released.wait();   // silent, as a server that stopped, until the test lets go
                ::close(out);
            });
        }
        ~SlowSource()
        {
            release();
            m_writer.join();
        }
        void release()
        {
            if (!m_released.exchange(true))
                m_release.set_value();
        }

    private:
        QString m_path;
        std::promise<void> m_release;
        std::atomic<bool> m_released{false};
        std::thread m_writer;
    };

private slots:
    void cleanup() { BoundedIo::setTimeLimit(BoundedIo::kDefaultLimitMs); }

    void copyIsGivenUpOnlyWhenItStopsMoving_data()
    {
        QTest::addColumn<bool>("stops");
        QTest::addColumn<bool>("fromWindowThread");
        // 25 blocks 40 ms apart: a second in all, three times the limit.
        QTest::newRow("keeps moving, window waits") << false << true;
        QTest::newRow("keeps moving, a thread waits") << false << false;
        QTest::newRow("stops moving") << true << true;
    }

    void copyIsGivenUpOnlyWhenItStopsMoving()
    {
        QFETCH(bool, stops);
        QFETCH(bool, fromWindowThread);
        QTemporaryDir dir;
        const QString source = dir.filePath("scan.jpg");
        const QString target = dir.filePath("copy/scan.jpg");
        const int blocks = stops ? 3 : 25;
        SlowSource slow(source, blocks, std::chrono::milliseconds(40), stops);
        BoundedIo::setTimeLimit(kLimitMs);

        const auto copy = [source, target] {
            return BoundedIo::call<FileMove::Result>([source, target] { return FileMove::copyReplacing(source, target); },
                                                     "응답 없음");
        };
        QString said;
        FileMove::Result result = FileMove::Result::Failed;
        try {
            if (fromWindowThread)
                result = copy();
            else
                result = std::async(std::launch::async, copy).get();
        } catch (const BoundedIo::Stalled& e) {
            said = e.message();
        }
        if (stops) {
            QCOMPARE(said, QString("응답 없음"));
            slow.release();
            QVERIFY(BoundedIo::waitForStalled(5000));
        } else {
            QCOMPARE(said, QString());
            QVERIFY(result == FileMove::Result::Done);
            QCOMPARE(QFileInfo(target).size(), qint64(blocks) * kBlock);
        }
    }
};

QTEST_MAIN(TestBoundedIo)
#include "tst_boundedio.moc"

/*
 * Runs work on a new QThread, blocking until it ends and rethrowing its exception; on the
 * application's thread, a local event loop that finished quits does the waiting.
 */
#include "platform/offthread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <exception>
#include <memory>

void runOffThisThread(const std::function<void()>& work)
{
    std::exception_ptr failure;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) {
        QEventLoop loop;
        QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
        worker->start();
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    } else {
        worker->start();
    }
    // finished is emitted from the worker thread itself, so wait makes sure it has stopped before
    // the unique_ptr deletes it.
    worker->wait();
    if (failure)
        std::rethrow_exception(failure);
}

#pragma once
#include "platform/boundedio.h"

#include <QString>

#include <functional>

// Every read of a stored page (its open, its header, its bytes: the viewer, prints, exports, the
// CAD link) runs through here: off the window's thread under BoundedIo's limit, so that a file
// server that stops answering ends the read with the server's message instead of freezing the
// window and then calling the file missing. Reads made inside work that is bounded already (a
// page decoded in the background) run in place.
namespace StoredRead {

// "파일 서버가 응답하지 않습니다 (…). …" for a read of path that got no answer in time.
QString notAnswering(const QString& path);

template <class R>
R call(const QString& path, std::function<R()> work)
{
    if (BoundedIo::insideWork())
        return work();
    return BoundedIo::call<R>(std::move(work), notAnswering(path));
}

} // namespace StoredRead

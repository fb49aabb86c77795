#include "viewer/storedread.h"

#include "platform/archiveroot.h"

namespace StoredRead {

QString notAnswering(const QString& path)
{
    // Its first line: the rest speaks of files being moved, and a read moves none.
    return ArchiveRoot::notAnsweringMessage(path).section('\n', 0, 0);
}

} // namespace StoredRead

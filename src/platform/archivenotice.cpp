/*
 * A single process-wide ArchiveNotice is created on first use.
 */
#include "platform/archivenotice.h"

ArchiveNotice& ArchiveNotice::instance()
{
    static ArchiveNotice notice;
    return notice;
}

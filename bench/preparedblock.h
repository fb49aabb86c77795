#pragma once
// The page block as the program has it once its window has been up a while: made for the page
// of this file and written through.
#include "viewer/pageblock.h"
#include "viewer/pagebuild.h"
#include "viewer/pagedecoder.h"

#include <QElapsedTimer>
#include <QString>

#include <chrono>
#include <thread>

namespace BenchKit {

inline void prepareBlockFor(const QString& path, const QString& appDir)
{
    const PageDecoder::Header header = PageDecoder::readHeader(path);
    const QImage::Format format = isPageFormat(header.format) ? header.format : QImage::Format_RGB32;
    PageBlock::remember(appDir, PageBuild::storageFor(header.size, format));
    PageBlock::prepare(appDir);
    QElapsedTimer waited;
    waited.start();
    while ((PageBlock::size() == 0 || PageBlock::readyBytes() < PageBlock::size()) && waited.elapsed() < 300000)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

} // namespace BenchKit

#include "viewer/printpicture.h"

#include "platform/dberror.h"
#include "shell/printlayout.h"
#include "viewer/pagedecoder.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

struct JpegErrors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// A damaged but readable picture prints as far as it goes, as Qt's reader shows it; the
// decoder's warnings are not the user's business.
void quiet(j_common_ptr) {}

void jumpOut(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    errors->base.format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Decodes at 1/reduction straight into grey or 32-bit RGB; false with the decoder's reason when
// it cannot (a CMYK JPEG is left to Qt's reader).
bool decodeJpeg(const QByteArray& data, int reduction, QImage* out, QString* reason)
{
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jumpOut;
    errors.base.output_message = quiet;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        *out = QImage();
        *reason = QString::fromLocal8Bit(errors.message);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
    if (!grey && info.jpeg_color_space != JCS_YCbCr && info.jpeg_color_space != JCS_RGB) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.scale_num = 1;
    info.scale_denom = static_cast<unsigned int>(reduction);
    info.out_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGRX;
    info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&info);
    *out = QImage(int(info.output_width), int(info.output_height),
                  grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    if (out->isNull()) {
        jpeg_destroy_decompress(&info);
        *reason = QStringLiteral("메모리가 부족합니다.");
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out->scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

AppError unreadable(const QString& path, const QString& reason)
{
    return AppError(QString("이미지 파일을 읽을 수 없습니다: %1\n%2").arg(path, reason));
}

} // namespace

int PrintPicture::reductionFor(QSize ownSize, QSize needed)
{
    for (int r : {8, 4, 2})
        if ((ownSize.width() + r - 1) / r >= needed.width() && (ownSize.height() + r - 1) / r >= needed.height())
            return r;
    return 1;
}

PrintPicture PrintPicture::load(const QString& path, int dpi, bool stretched, int scalePercent, QSize laidOutAs)
{
    const PageDecoder::Header header = PageDecoder::readHeader(path);
    PrintPicture out;
    out.ownSize = header.size;
    const QSize page = laidOutAs.isValid() ? laidOutAs : header.size;
    const int reduction =
        header.type == "jpeg" && header.size.isValid() && stretched
            ? reductionFor(header.size, PrintLayout::pixelsForPaper(header.size, page.width() > page.height(),
                                                                    PrintLayout::printedDpi(dpi), scalePercent))
            : 1;
    if (reduction > 1) {
        PageDecoder::ensureAllocationLimit(header.size, path);
        QFile file(path);
        QString reason;
        if (!file.open(QIODevice::ReadOnly))
            throw unreadable(path, file.errorString());
        if (decodeJpeg(file.readAll(), reduction, &out.image, &reason))
            return out;
        if (!reason.isEmpty())
            throw unreadable(path, reason);
    }
    out.image = PageDecoder::decodeImage(path);
    out.ownSize = out.image.size();
    return out;
}

#include "shell/ui/picturepreview.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QSize kPreviewBox(200, 200);

void showPreview(QLabel* picture, QLabel* size, const QString& file)
{
    picture->clear();
    size->clear();
    if (!QFileInfo(file).isFile())
        return;
    QImageReader reader(file);
    const QSize full = reader.size();
    if (!full.isValid())
        return;
    // Decoded at the shown size: scans run to thousands of pixels and the clerk steps through a
    // folder of them.
    reader.setScaledSize(full.scaled(kPreviewBox, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    const QImage image = reader.read();
    if (image.isNull())
        return;
    picture->setPixmap(QPixmap::fromImage(image));
    size->setText(QString("(%1 x %2)").arg(full.width()).arg(full.height()));
}

} // namespace

void addPicturePreview(QFileDialog* dialog)
{
    auto* panel = new QWidget(dialog);
    auto* column = new QVBoxLayout(panel);
    auto* size = new QLabel(panel);
    size->setObjectName("pictureSize");
    size->setAlignment(Qt::AlignCenter);
    auto* picture = new QLabel(panel);
    picture->setObjectName("picturePreview");
    picture->setAccessibleName("미리보기");
    picture->setAlignment(Qt::AlignCenter);
    picture->setFixedSize(kPreviewBox);
    picture->setFrameShape(QFrame::StyledPanel);
    column->addWidget(size);
    column->addWidget(picture);
    column->addStretch(1);
    // Qt's own dialog lays its parts out on a grid: the preview takes a new column at its right.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout()))
        grid->addWidget(panel, 0, grid->columnCount(), grid->rowCount(), 1);
    QObject::connect(dialog, &QFileDialog::currentChanged, panel,
                     [picture, size](const QString& file) { showPreview(picture, size, file); });
}

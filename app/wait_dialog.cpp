#include "app/wait_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace zembrask::app {

TWaitDialog::TWaitDialog(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("frmAnimate");
    setWindowTitle("Please wait...");
    setFixedSize(553, 131);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(6);

    auto* animation = new QLabel(this);
    animation->setObjectName("ImageAnimate");
    animation->setAlignment(Qt::AlignCenter);
    movie_ = new QMovie(":/wait_animation.gif", {}, this);
    animation->setMovie(movie_);
    layout->addWidget(animation, 1);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(12, 0, 12, 0);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    bar_ = new QProgressBar(this);
    bar_->setRange(0, 0); // busy until the first image starts
    bar_->setTextVisible(false);
    status_ = new QLabel("Preparing...", this);
    status_->setObjectName("lblProgress");
    column->addWidget(status_);
    column->addWidget(bar_);
    row->addLayout(column, 1);
    cancel_ = new QPushButton("Cancel", this);
    cancel_->setAutoDefault(false);
    row->addWidget(cancel_, 0, Qt::AlignBottom);
    layout->addLayout(row);

    connect(cancel_, &QPushButton::clicked, this, [this] {
        cancel_->setEnabled(false);
        status_->setText("Cancelling after the current image...");
        emit CancelRequested();
    });
    movie_->start();
}

void TWaitDialog::ShowProgress(int imagesStarted, int imageCount, int document, int page) {
    if (imageCount > 0) {
        bar_->setRange(0, imageCount);
        bar_->setValue(imagesStarted);
    }
    if (!cancel_->isEnabled())
        return;
    QString text = QString("Image %1 of %2").arg(imagesStarted).arg(imageCount);
    if (page > 0)
        text += QString(", document %1, page %2").arg(document).arg(page);
    status_->setText(text);
}

void TWaitDialog::ShowRecognition(int image, int imageCount) {
    if (cancel_->isEnabled())
        status_->setText(tr("Recognising text in image %1 of %2").arg(image).arg(imageCount));
}

void TWaitDialog::reject() {}

} // namespace zembrask::app

#pragma once
// "Please wait...": the animation, progress of the conversion and its Cancel button. The user
// cannot close it; it closes when the conversion ends.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace zembrask::app {

class TWaitDialog : public QDialog {
    Q_OBJECT
public:
    explicit TWaitDialog(QWidget* parent);

    void ShowProgress(int imagesStarted, int imageCount, int document, int page);
    // "Recognising text in image 3 of 20".
    void ShowRecognition(int image, int imageCount);
    QPushButton* CancelButton() const { return cancel_; }

signals:
    void CancelRequested();

public slots:
    void reject() override; // Escape and the window manager do not close it

private:
    QProgressBar* bar_;
    QLabel* status_;
    QPushButton* cancel_;
};

} // namespace zembrask::app

#pragma once
// The wait window's looping animation, drawn at any scale: a photo travels from the stack on
// the left onto the page on the right, in 15 frames.

#include <QTimer>
#include <QWidget>

namespace zembrask::app {

class TWaitAnimation : public QWidget {
    Q_OBJECT
public:
    explicit TWaitAnimation(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer timer_;
    int frame_ = 0;
};

} // namespace zembrask::app

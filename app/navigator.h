#pragma once
// The navigator beside the notebook: one link per settings page, the current one in bold.

#include <QFrame>
#include <map>

class QPushButton;

namespace zembrask::app {

// Notebook page indexes; the link of a page carries its index.
enum TPageIndex {
    piWelcome = 0,
    piGeneral = 1,
    piPage = 2,
    piImages = 3,
    piLayout = 4,
    piWatermark = 5,
    piSecurity = 6,
    piRecognition = 7,
    piPageCount = 8
};

class TNavigator : public QFrame {
    Q_OBJECT
public:
    explicit TNavigator(QWidget* parent);

    // The link of a visible page; none for Welcome and Add Images.
    QPushButton* Link(int page) const;
    // Makes the link of `page` bold and the previous one normal; -1 for none.
    void MarkCurrent(int page);
    int Current() const { return current_; }
    void SetLinksEnabled(bool on);

signals:
    void PageChosen(int page);

private:
    std::map<int, QPushButton*> links_;
    int current_ = -1;
};

} // namespace zembrask::app

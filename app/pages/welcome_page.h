#pragma once
// The first page: a greeting, the profile commands and the colour-scheme swatches.

#include "app/color_schemes.h"

#include <QFrame>
#include <QWidget>
#include <array>

class QAction;

namespace zembrask::app {

// A square of a scheme's colour; pressing it chooses the scheme.
class TColorSwatch : public QFrame {
    Q_OBJECT
public:
    TColorSwatch(TColorScheme scheme, QWidget* parent);
    TColorScheme Scheme() const { return scheme_; }
    // A 2-pixel border in `accent` when selected, else a grey 1-pixel border.
    void ShowSelected(bool selected, const QColor& accent);

signals:
    void Chosen(zembrask::app::TColorScheme scheme);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    TColorScheme scheme_;
};

class TWelcomePage : public QWidget {
    Q_OBJECT
public:
    TWelcomePage(QAction* newProfile, QAction* openProfile, QWidget* parent);
    void ShowScheme(TColorScheme scheme);

signals:
    void SchemeChosen(zembrask::app::TColorScheme scheme);

private:
    std::array<TColorSwatch*, 3> swatches_{};
};

} // namespace zembrask::app

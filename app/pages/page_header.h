#pragma once
// The panel at the top of a wizard page: a bold title and a line of text.

#include <QFrame>

class QString;

namespace zembrask::app {

QFrame* MakePageHeader(const QString& title, const QString& text, QWidget* parent);

} // namespace zembrask::app

#pragma once
// A wizard page that so far shows only its header.

#include <QWidget>

namespace zembrask::app {

QWidget* MakePlainPage(const QString& title, const QString& text, QWidget* parent);

} // namespace zembrask::app

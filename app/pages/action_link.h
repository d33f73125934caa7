#pragma once
// A flat button that runs an action under a caption of its own and follows its enabled state
// (a tool button would take the action's caption and drop a trailing "...").

class QAction;
class QPushButton;
class QString;
class QWidget;

namespace zembrask::app {

QPushButton* ActionLink(QAction* action, const QString& caption, QWidget* parent);

} // namespace zembrask::app

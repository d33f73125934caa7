/*
 * Creates a flat button with the action's icon but its own caption. Clicking it triggers the
 * action, and it starts with the action's enabled state and follows each later change.
 */
#include "app/pages/action_link.h"

#include <QAction>
#include <QPushButton>

namespace zembrask::app {

QPushButton* ActionLink(QAction* action, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(action->icon(), caption, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setEnabled(action->isEnabled());
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::enabledChanged, button, &QPushButton::setEnabled);
    return button;
}

} // namespace zembrask::app

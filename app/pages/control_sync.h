#pragma once
// Showing model values in controls without firing their change signals, and only when the
// shown value differs, so a control being edited keeps its cursor.

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <string>

namespace zembrask::app {

inline void ShowText(QLineEdit* edit, const std::string& utf8) {
    const QString text = QString::fromStdString(utf8);
    if (edit->text() != text) {
        QSignalBlocker block(edit);
        edit->setText(text);
    }
}

inline void ShowChecked(QAbstractButton* button, bool on) {
    QSignalBlocker block(button);
    button->setChecked(on);
}

inline void ShowValue(QDoubleSpinBox* box, double value) {
    // Setting even the same value formats the text again, which breaks "2.5" typed after "2".
    if (box->value() == value)
        return;
    QSignalBlocker block(box);
    box->setValue(value);
}

inline void ShowValue(QSpinBox* box, int value) {
    if (box->value() == value)
        return;
    QSignalBlocker block(box);
    box->setValue(value);
}

inline void ShowIndex(QComboBox* box, int index) {
    QSignalBlocker block(box);
    box->setCurrentIndex(index);
}

// Checks the button of `id`; -1 leaves every button of the group unchecked.
inline void ShowSelected(QButtonGroup* group, int id) {
    if (group->checkedId() == id)
        return;
    QSignalBlocker block(group);
    if (QAbstractButton* button = group->button(id)) {
        ShowChecked(button, true);
        return;
    }
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
        ShowChecked(b, false);
    group->setExclusive(true);
}

inline std::string Utf8(const QString& text) {
    return text.toStdString();
}

} // namespace zembrask::app

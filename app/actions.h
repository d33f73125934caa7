#pragma once
// Every command of the window: caption, shortcut and icon in one place.

#include "app/action_rules.h"

#include <QObject>

class QAction;
class QActionGroup;

namespace zembrask::app {

struct TActions {
    QAction* newProfile;
    QAction* openProfile;
    QAction* saveProfile;
    QAction* saveProfileAs;
    QAction* exit;
    QAction* addImages;
    QAction* remove;
    QAction* clear;
    QAction* moveUp;
    QAction* moveDown;
    QAction* listView;
    QAction* thumbView;
    QAction* colorBlue;
    QAction* colorSilver;
    QAction* colorBlack;
    QActionGroup* colorGroup;
    QAction* showImages;
    QAction* showSettings;
    QActionGroup* viewGroup;
    QActionGroup* displayGroup; // the image list as a grid or as thumbnails
    QAction* savePdfPath;
    QAction* convert;
    QAction* website;
    QAction* online;
    QAction* about;
};

// The actions, owned by `parent`.
TActions CreateActions(QObject* parent);

void ApplyEnabling(const TActions& a, const TCommandEnabling& e);

} // namespace zembrask::app
